#include "frontends/terminal/picture_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marshwick::frontends {
namespace {

using platform::TextRun;
namespace gfx = platform::gfx;

// A text of the 8 x 8 font drawn at (left, top), left and top justified.
TextRun Text(int left, int top, const std::string& text, int colour = gfx::kWhite) {
  TextRun run;
  run.x = left;
  run.y = top;
  run.left = left;
  run.top = top;
  run.right = left + 8 * static_cast<int>(text.size()) - 1;
  run.bottom = top + 7;
  run.colour = colour;
  run.text = text;
  return run;
}

const PlacedText* Find(const PictureTextLayout& layout, const std::string& text) {
  for (const PlacedText& placed : layout.texts) {
    if (placed.text == text) return &placed;
  }
  return nullptr;
}

TEST(FitTextScreen, TheScreenOfTheMenusScaledEvenlyAndCentred) {
  struct Case {
    int columns, rows;
    CellBox box;
  };
  const Case cases[] = {
      {80, 25, {0, 0, 80, 25}},
      {120, 40, {0, 1, 120, 37}},  // one and a half times
      {100, 30, {2, 0, 96, 30}},
      {200, 25, {60, 0, 80, 25}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitTextScreen(c.columns, c.rows), c.box) << c.columns << " x " << c.rows;
  }
}

// The bottom of the chart at 80 x 25: the moon's band, the sun's band and the summary are
// about 10 pixels apart, half a row, and still each get a row of their own, in order, the
// last at the bottom; the texts of one line share its row.
TEST(PictureTextLayout, LinesCloserThanARowGetRowsOfTheirOwn) {
  const std::vector<TextRun> runs = {
      Text(300, 0, "Chart"),
      Text(40, 449, "Rise"),
      Text(80, 449, "17:57"),
      Text(40, 459, "Rise"),
      Text(80, 459, "4:58"),
      Text(200, 470, "Moon is 85%"),
      Text(496, 449, "Set", gfx::kYellow),
  };
  const CellBox box{0, 0, 80, 25};
  const PictureTextLayout layout = LayOutPictureText(runs, 640, 480, box);
  ASSERT_EQ(layout.texts.size(), runs.size());
  // In the order drawn, letters only, 8 pixels a column at 80 columns.
  EXPECT_EQ(layout.texts[1], (PlacedText{22, 5, "Rise", gfx::kWhite}));
  EXPECT_EQ(layout.texts[2], (PlacedText{22, 10, "17:57", gfx::kWhite}));
  EXPECT_EQ(layout.texts[3], (PlacedText{23, 5, "Rise", gfx::kWhite}));
  EXPECT_EQ(layout.texts[5].row, 24);
  EXPECT_EQ(layout.texts[6], (PlacedText{22, 62, "Set", gfx::kYellow}));
  EXPECT_EQ(layout.texts[0].row, 0);

  // The picture's rows follow, so that each line's middle lies in its own row.
  ASSERT_EQ(layout.rowEdges.size(), 26u);
  EXPECT_EQ(layout.rowEdges.front(), 0.0);
  EXPECT_EQ(layout.rowEdges.back(), 480.0);
  for (std::size_t r = 1; r < layout.rowEdges.size(); ++r) {
    EXPECT_GT(layout.rowEdges[r], layout.rowEdges[r - 1]) << r;
  }
  for (const auto& [row, middle] : {std::pair{22, 453.0}, {23, 463.0}, {24, 474.0}, {0, 4.0}}) {
    EXPECT_LE(layout.rowEdges[static_cast<std::size_t>(row)], middle) << row;
    EXPECT_GT(layout.rowEdges[static_cast<std::size_t>(row) + 1], middle) << row;
  }
}

// A title much taller than a row is one line with the small text beside it, and so is a
// text whose middle lies within another's height; a line that only touches another is a
// line of its own.
TEST(PictureTextLayout, TextsAreOnOneLineWhenAMiddleLiesInTheOther) {
  TextRun title = Text(200, 16, "Marshwick Prediction");
  title.bottom = 44;
  title.font = gfx::kTriplexFont;
  const std::vector<TextRun> runs = {title, Text(585, 18, "7:24"), Text(100, 49, "Status"),
                                     Text(115, 56, "am Tue Jun 21 pm")};
  const PictureTextLayout layout = LayOutPictureText(runs, 640, 480, {0, 0, 80, 25});
  ASSERT_EQ(layout.texts.size(), 4u);
  EXPECT_EQ(layout.texts[0].row, layout.texts[1].row);
  EXPECT_LT(layout.texts[1].row, layout.texts[2].row);
  EXPECT_LT(layout.texts[2].row, layout.texts[3].row);
}

// More lines than rows: neighbours whose texts do not meet share a row (the hour letters
// and digits), nearest first; lines whose texts would meet keep rows of their own.
TEST(PictureTextLayout, WithTooFewRowsLinesThatDoNotMeetShareARow) {
  const std::vector<TextRun> runs = {
      Text(0, 0, "top"),    Text(72, 89, "M"),    Text(32, 94, "8"),
      Text(0, 200, "AAAA"), Text(8, 206, "BBBB"), Text(0, 400, "bottom"),
  };
  const PictureTextLayout layout = LayOutPictureText(runs, 640, 480, {0, 0, 80, 5});
  ASSERT_EQ(layout.texts.size(), runs.size());
  EXPECT_EQ(layout.texts[1].row, layout.texts[2].row) << "M and 8 share a row";
  EXPECT_EQ(layout.texts[1].column, 9);
  EXPECT_EQ(layout.texts[2].column, 4);
  EXPECT_NE(layout.texts[3].row, layout.texts[4].row) << "AAAA and BBBB would meet";
  for (std::size_t i = 1; i < runs.size(); ++i) {
    EXPECT_GE(layout.texts[i].row, layout.texts[i - 1].row) << i;
  }
  EXPECT_EQ(layout.texts.back().row, 4);
}

// Sideways: texts apart on the picture keep a blank between them even where their nearest
// cells would meet (a narrow box has fewer columns per letter than the picture); texts that
// overlap on the picture keep their own cells; none goes past the box's edges.
TEST(PictureTextLayout, TextsApartStayApartAndOverlappingOnesOverlap) {
  const std::vector<TextRun> runs = {
      Text(100, 449, "Rise"), Text(134, 449, "19:06"),   // 2 pixels apart
      Text(300, 449, "Ris"),  Text(308, 449, "17:57"),   // overlapping
      Text(600, 449, "Set"),  Text(0, 470, "Far left"),  // at the edges
  };
  const PictureTextLayout layout = LayOutPictureText(runs, 640, 480, {2, 0, 60, 25});
  const PlacedText* rise = Find(layout, "Rise");
  const PlacedText* time = Find(layout, "19:06");
  ASSERT_TRUE(rise && time);
  EXPECT_EQ(rise->row, time->row);
  EXPECT_GE(time->column, rise->column + 5);
  const PlacedText* ris = Find(layout, "Ris");
  const PlacedText* over = Find(layout, "17:57");
  ASSERT_TRUE(ris && over);
  EXPECT_LT(over->column, ris->column + 3) << "they overlap on the picture too";
  const PlacedText* set = Find(layout, "Set");
  ASSERT_TRUE(set);
  EXPECT_LE(set->column + 3, 62);
  const PlacedText* left = Find(layout, "Far left");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->column, 2);
  EXPECT_GT(set->column, time->column);
}

// Blanks at a text's ends are no letters: the clock's " 4:58" stands at its digits; a text
// of blanks, and vertical text, are not written as characters.
TEST(PictureTextLayout, BlanksAtTheEndsAndVerticalTextsAreLeftOut) {
  TextRun vertical = Text(10, 100, "Up");
  vertical.direction = gfx::kVerticalDirection;
  const std::vector<TextRun> runs = {Text(160, 449, " 4:58"), Text(0, 49, " "), vertical};
  const PictureTextLayout layout = LayOutPictureText(runs, 640, 480, {0, 0, 80, 25});
  ASSERT_EQ(layout.texts.size(), 1u);
  EXPECT_EQ(layout.texts[0].text, "4:58");
  EXPECT_EQ(layout.texts[0].column, 21);
}

// Without texts the picture's rows are shared evenly.
TEST(PictureTextLayout, WithoutTextsTheRowsAreEven) {
  const PictureTextLayout layout = LayOutPictureText({}, 640, 480, {0, 0, 80, 24});
  ASSERT_EQ(layout.rowEdges.size(), 25u);
  for (std::size_t r = 0; r < layout.rowEdges.size(); ++r) {
    EXPECT_DOUBLE_EQ(layout.rowEdges[r], 20.0 * static_cast<double>(r));
  }
}

// The letters are taken out of the picture: every pixel a text changed is back as it was
// (the band under a black time, the black under a white word, an earlier text under a later
// one), unless something was drawn over it since; vertical texts stay.
TEST(PictureForText, TheLettersAreTakenOutOfThePicture) {
  platform::Graphics g;
  g.RegisterDriver(gfx::kEgaVgaDriver);
  g.RegisterFont(gfx::kTriplexFont);
  g.Open();
  g.SetFillStyle(gfx::kSolidFill, gfx::kYellow);
  g.Bar(100, 448, 300, 457);
  const std::vector<std::uint8_t> bare = g.Pixels();
  g.SetColour(gfx::kBlack);
  g.OutTextXY(120, 449, "17:57");
  g.SetColour(gfx::kYellow);
  g.OutTextXY(96, 449, "Rise");  // over the time's first digits
  g.SetColour(gfx::kWhite);
  g.OutTextXY(400, 449, "Set");
  g.SetTextStyle(gfx::kTriplexFont, gfx::kHorizontalDirection, 4);
  g.SetTextJustify(gfx::kCentreText, gfx::kTopText);
  g.OutTextXY(319, 16, "Marshwick Prediction");
  std::vector<double> edges;
  for (int r = 0; r <= 480; ++r) edges.push_back(r);
  EXPECT_EQ(PictureForText(g.Pixels(), 640, 480, g.TextRuns(), edges, 1), bare);

  // A line over a text keeps its pixels; a vertical text is left in the picture.
  g.SetColour(gfx::kLightGreen);
  g.Line(100, 452, 500, 452);
  g.SetTextStyle(gfx::kDefaultFont, gfx::kVerticalDirection, 1);
  g.OutTextXY(600, 300, "Up");
  const std::vector<std::uint8_t> clean =
      PictureForText(g.Pixels(), 640, 480, g.TextRuns(), edges, 1);
  for (int x = 100; x <= 500; ++x) EXPECT_EQ(clean[452 * 640 + x], gfx::kLightGreen) << x;
  int vertical = 0;
  for (int y = 280; y <= 310; ++y) {
    for (int x = 595; x <= 610; ++x) vertical += clean[y * 640 + x] == gfx::kLightGreen;
  }
  EXPECT_GT(vertical, 5);
}

// Rows made of several picture rows take the value other than the background that most of
// those have, so that a line one pixel thin stays; the paper is the most common value.
TEST(PictureForText, RowsKeepThinLinesAndThePaperIsTheMostCommonValue) {
  constexpr int kWidth = 4, kHeight = 8;
  std::vector<std::uint8_t> pixels(kWidth * kHeight, 0);
  for (int x = 0; x < kWidth; ++x) pixels[5 * kWidth + x] = gfx::kLightGreen;
  pixels[1 * kWidth + 0] = pixels[2 * kWidth + 0] = gfx::kYellow;
  pixels[3 * kWidth + 0] = gfx::kWhite;
  const std::vector<std::uint8_t> rows = PictureForText(pixels, kWidth, kHeight, {}, {0.0, 8.0}, 2);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kWidth * 2));
  EXPECT_EQ(rows[0], gfx::kYellow);  // picture rows 0-3 of column 0: two yellow, one white
  EXPECT_EQ(rows[1], 0);
  for (int x = 0; x < kWidth; ++x) EXPECT_EQ(rows[kWidth + x], gfx::kLightGreen) << x;
  EXPECT_EQ(PaperUnder(pixels, kWidth, 0, 4, 0, 8), 0);
  EXPECT_EQ(PaperUnder(pixels, kWidth, 0, 1, 1, 4), gfx::kYellow);
  EXPECT_EQ(PaperUnder(pixels, kWidth, 0, 4, 5, 6), gfx::kLightGreen);
}

}  // namespace
}  // namespace marshwick::frontends
