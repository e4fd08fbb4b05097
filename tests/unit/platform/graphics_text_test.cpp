/*
 * Checks how Graphics measures and draws text: the bitmap font pixel by pixel, the stroked fonts
 * by scaling, write mode and character substitution, then placement, justification, direction and
 * refused styles. The tests set a style, measure with TextWidth and TextHeight or draw with
 * OutTextXY, and judge the picture through single pixels, the whole pixel vector or the bounds of
 * the ink. StrokedFonts and Justification reuse the opened device of GraphicsText, while
 * ChartTexts opens its own because the adapter varies by case. Drawings add up on one device, so a
 * test that compares pictures clears or repaints it in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_fonts.h"
#include "platform/graphics_test_support.h"

namespace marshwick::platform {
namespace {

using testing::Bounds;
using testing::Box;
using testing::OpenWithEverything;
using testing::SetPixels;

// gtest builds a new fixture object for each test, so the style, colour, write mode and pixels of
// one g_ do not reach the next test.
class GraphicsText : public ::testing::Test {
 protected:
  void SetUp() override { OpenWithEverything(g_, GraphicsAdapter::kVga); }
  // Sets a horizontal style and requires that it was accepted. The ASSERT leaves only this helper:
  // after a failure the calling test goes on with whatever style is in force.
  void Style(int font, int size) {
    g_.SetTextStyle(font, gfx::kHorizontalDirection, size);
    ASSERT_EQ(g_.Result(), gfx::kOk);
  }
  Graphics g_;
};

// ---- The 8 x 8 bitmap font ----

TEST_F(GraphicsText, BitmapTextIsEightPixelsASizeHighAndWidePerCharacter) {
  // The sizes are exact because the cell is 8 x 8 and scales by whole numbers: at size 3 "Best" is
  // 4 * 8 * 3 = 96 wide and 24 high.
  for (int size : {1, 2, 3}) {
    Style(gfx::kDefaultFont, size);
    EXPECT_EQ(g_.TextHeight("H"), 8 * size);
    EXPECT_EQ(g_.TextWidth("Best"), 4 * 8 * size);
    EXPECT_EQ(g_.TextWidth(""), 0);
  }
  Style(gfx::kDefaultFont, 0);  // the user scale is for stroked fonts: size 0 draws as 1
  // A threefold scale would make the height 24 if the bitmap font obeyed it.
  g_.SetUserCharSize(3, 1, 3, 1);
  EXPECT_EQ(g_.TextHeight("H"), 8);
}

TEST_F(GraphicsText, BitmapGlyphsAreDrawnPixelForPixelAndScaledAsBlocks) {
  // The expected picture is read from the font table itself, so a changed glyph shape does not
  // break this test, only a wrong drawing of it.
  const fonts::BitmapGlyph& glyph = fonts::kBitmap8x8['H'];
  Style(gfx::kDefaultFont, 1);
  g_.SetColour(10);
  g_.OutTextXY(100, 50, "H");
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The top bit of a row byte is the leftmost pixel: column 0 shifts by 7, column 7 by 0.
      const bool on = ((glyph[row] >> (7 - column)) & 1) != 0;
      EXPECT_EQ(g_.GetPixel(100 + column, 50 + row), on ? 10 : 0) << column << "," << row;
    }
  }
  // The larger H starts at the same point, so pixels left from the first one would be taken for
  // its own.
  g_.ClearDevice();
  Style(gfx::kDefaultFont, 2);
  g_.OutTextXY(100, 50, "H");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // At size 2 each glyph bit becomes a 2 x 2 block: x = 5 belongs to column 2, which is a
      // shift by 5.
      const bool on = ((glyph[y / 2] >> (7 - x / 2)) & 1) != 0;
      EXPECT_EQ(g_.GetPixel(100 + x, 50 + y) != 0, on) << x << "," << y;
    }
  }
}

// Under XOR the second drawing would cancel the first and leave the screen empty, so remaining
// pixels show that bitmap text ignores the write mode.
TEST_F(GraphicsText, BitmapTextSetsItsPixelsWhateverTheWriteMode) {
  g_.SetWriteMode(gfx::kXorPut);
  g_.OutTextXY(0, 0, "MOON");
  g_.OutTextXY(0, 0, "MOON");
  EXPECT_FALSE(SetPixels(g_).empty());
}

TEST(BitmapFont, MapsCodePage437BytesToTheirGlyphs) {
  const auto& font = fonts::kBitmap8x8;
  // Counts the set bits of a glyph, from 0 for a blank cell to 64 for a full one.
  auto pixels = [](const fonts::BitmapGlyph& glyph) {
    int n = 0;
    for (auto row : glyph) n += __builtin_popcount(row);
    return n;
  };
  EXPECT_EQ(pixels(font[' ']), 0);
  EXPECT_EQ(pixels(font[0]), 0);
  EXPECT_EQ(pixels(font[0xDB]), 64) << "full block";
  // 0xDF: upper half block.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(font[0xDF][row], row < 4 ? 0xFF : 0x00) << row;
  // 0xB3, the single vertical line of the moon summary: the same columns on every row.
  for (int row = 1; row < 8; ++row) EXPECT_EQ(font[0xB3][row], font[0xB3][0]);
  // Eight blank rows would also be equal to one another, so the line must have some ink.
  EXPECT_NE(font[0xB3][0], 0);
  // 0xC4, the single horizontal line: one row (or two) and nothing else.
  int rows = 0;
  // A full row counts 1 and a blank one 0. A partly filled row adds 100, so a single one pushes
  // the sum past the limit of 2 below.
  for (auto row : font[0xC4]) rows += row == 0xFF ? 1 : (row == 0 ? 0 : 100);
  EXPECT_GE(rows, 1);
  EXPECT_LE(rows, 2);
  // Letters are all different from one another, and the accented ones from their bases.
  for (int a = 'A'; a <= 'z'; ++a) {
    // The range also takes in the six signs between 'Z' and 'a', which makes 58 characters, each
    // compared once with every later one.
    for (int b = a + 1; b <= 'z'; ++b) EXPECT_NE(font[a], font[b]) << char(a) << char(b);
  }
  EXPECT_NE(font[0x82], font['e']);   // e acute
  EXPECT_NE(font[0x9E], font[0x3F]);  // the peseta sign has a glyph of its own
}

// ---- Stroked fonts ----

struct FontCase {
  // Becomes the suffix of the gtest name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  int font;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }
};

// Takes WithParamInterface instead of TestWithParam because GraphicsText already derives from
// ::testing::Test, and a second Test base would be ambiguous.
class StrokedFonts : public GraphicsText, public ::testing::WithParamInterface<FontCase> {};

// Size 4 is the reference, and sizes 8 and 2 must give double and half of it.
TEST_P(StrokedFonts, ScaleLinearlyWithTheSize) {
  const int font = GetParam().font;
  const std::string text = "Marshwick Prediction";
  Style(font, 4);
  const int height4 = g_.TextHeight("H");
  const int width4 = g_.TextWidth(text);
  EXPECT_GT(height4, 0);
  EXPECT_GT(width4, 0);
  Style(font, 8);
  // Measures are whole pixels, and doubling a rounded one doubles its error: 10.4 taken as 10
  // gives 20, while 20.8 is taken as 21. Hence the tolerance of 1.
  EXPECT_NEAR(g_.TextHeight("H"), 2 * height4, 1);
  EXPECT_NEAR(g_.TextWidth(text), 2 * width4, 1);
  Style(font, 2);
  // Dividing by 2.0 keeps the half pixel: a height of 25 gives 12.5, and both 12 and 13 pass.
  EXPECT_NEAR(g_.TextHeight("H"), height4 / 2.0, 1);
  EXPECT_NEAR(g_.TextWidth(text), width4 / 2.0, 1);
  // What is drawn has the size measured: at size 8 the capital H is twice as tall as at 4.
  Style(font, 4);
  g_.OutTextXY(10, 10, "H");
  const Box box4 = Bounds(g_);
  g_.ClearDevice();
  Style(font, 8);
  g_.OutTextXY(10, 10, "H");
  const Box box8 = Bounds(g_);
  // Both boxes have rounded edges and the smaller one's error is doubled, so this allows 2 pixels
  // where the measured sizes allow 1.
  EXPECT_NEAR(box8.bottom - box8.top, 2 * (box4.bottom - box4.top), 2);
  EXPECT_NEAR(box8.bottom - box8.top, g_.TextHeight("H"), 1);
}

TEST_P(StrokedFonts, UserScaleAppliesItsRatiosToTheDesignSize) {
  const int font = GetParam().font;
  const std::string text = "am Mon Jan 03 pm";
  Style(font, 4);
  const int height = g_.TextHeight(text);
  const int width = g_.TextWidth(text);
  // With kUserCharSize the ratios decide the size. At 1:1 both ways the text must measure exactly
  // as at size 4, which makes size 4 the design size.
  Style(font, gfx::kUserCharSize);
  g_.SetUserCharSize(1, 1, 1, 1);
  EXPECT_EQ(g_.TextHeight(text), height);
  EXPECT_EQ(g_.TextWidth(text), width);
  // The arguments are multiplier and divisor across, then multiplier and divisor down: double
  // width and three quarters of the height, so 20 rows become 15.
  g_.SetUserCharSize(2, 1, 3, 4);
  EXPECT_NEAR(g_.TextWidth(text), 2 * width, 1);
  EXPECT_NEAR(g_.TextHeight(text), height * 3 / 4.0, 1);
  g_.SetUserCharSize(1, 1, 1, 4);
  EXPECT_NEAR(g_.TextWidth(text), width, 1);
  EXPECT_NEAR(g_.TextHeight(text), height / 4.0, 1);
  g_.SetUserCharSize(0, 1, 1, 1);  // refused: the scale stays
  EXPECT_EQ(g_.Result(), gfx::kError);
  // The refused call had a valid vertical ratio of 1:1. The height is still a quarter, so no part
  // of that call was applied.
  EXPECT_NEAR(g_.TextHeight(text), height / 4.0, 1);
}

TEST_P(StrokedFonts, AreDrawnAsLinesThroughTheWriteModeInTheColour) {
  Style(GetParam().font, 4);
  // The bar gives the text a ground of colour 1, so that an XOR drawing can be told from a plain
  // one.
  g_.SetFillStyle(gfx::kSolidFill, 1);
  g_.Bar(0, 0, 639, 100);
  // The bar without text, kept as the reference for both XOR comparisons below.
  const std::vector<std::uint8_t> before = g_.Pixels();
  g_.SetColour(12);
  g_.OutTextXY(20, 20, "Rise 6:15 Set");
  bool red = false;
  for (auto p : g_.Pixels()) red = red || p == 12;
  EXPECT_TRUE(red);

  // Painting the bar again covers the text just drawn and brings back the reference picture. Text
  // reaching below row 100 would survive and fail the last comparison.
  g_.Bar(0, 0, 639, 100);
  g_.SetWriteMode(gfx::kXorPut);
  g_.OutTextXY(20, 20, "Rise 6:15 Set");
  EXPECT_NE(g_.Pixels(), before);
  bool inverted = false;
  // XOR of the text colour 12 with the ground 1 gives 13, a colour that neither the bar nor plain
  // text has.
  for (auto p : g_.Pixels()) inverted = inverted || p == (1 ^ 12);
  EXPECT_TRUE(inverted);
  // Crossing strokes do not matter here: the second drawing flips the same pixels equally often,
  // so each one returns to its first value.
  g_.OutTextXY(20, 20, "Rise 6:15 Set");
  EXPECT_EQ(g_.Pixels(), before) << "XOR text twice restores the picture";
}

TEST_P(StrokedFonts, ShowOtherCodePage437BytesAsTheirNearestAsciiOrAQuestionMark) {
  Style(GetParam().font, 4);
  EXPECT_EQ(g_.TextWidth("\xB3"), g_.TextWidth("|"));
  // The t also ends the hex escape. A hex digit in its place would be read as part of the number.
  EXPECT_EQ(g_.TextWidth("\x82t\x82"), g_.TextWidth("ete"));
  EXPECT_EQ(g_.TextWidth("\x01"), g_.TextWidth("?"));
  EXPECT_EQ(g_.TextWidth("\xB0"), g_.TextWidth("?"));
  // Equal widths could be chance, so for the vertical line the pictures are compared too.
  g_.OutTextXY(10, 10, "\xB3");
  const auto bar = g_.Pixels();
  g_.ClearDevice();
  g_.OutTextXY(10, 10, "|");
  EXPECT_EQ(g_.Pixels(), bar);
}

// The last argument names each instance after its font, as in
// Fonts/StrokedFonts.ScaleLinearlyWithTheSize/triplex.
INSTANTIATE_TEST_SUITE_P(Fonts, StrokedFonts,
                         ::testing::Values(FontCase{"triplex", gfx::kTriplexFont},
                                           FontCase{"sans_serif", gfx::kSansSerifFont},
                                           FontCase{"small", gfx::kSmallFont}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GraphicsText, EachStrokedFontHasItsOwnShapesAndSizes) {
  std::vector<std::vector<std::uint8_t>> pictures;
  for (int font : {gfx::kTriplexFont, gfx::kSansSerifFont, gfx::kSmallFont}) {
    g_.ClearDevice();
    Style(font, 4);
    g_.OutTextXY(10, 10, "Best");
    pictures.push_back(g_.Pixels());
  }
  // All three pairs are needed: the first and third could be equal though both differ from the
  // second.
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  EXPECT_NE(pictures[0], pictures[2]);
}

// ---- Where the chart puts its texts ----

struct LayoutCase {
  const char* name;
  GraphicsAdapter adapter;
  int font;
  int size;
  // Ratios for SetUserCharSize, applied only when size is kUserCharSize. Cases with a fixed size
  // carry ones to fill the places.
  int multX, divX, multY, divY;
  int justify;  // horizontal; the vertical justification is top
  // The point given to OutTextXY. With kCentreText x is the middle of the text, not its left edge.
  int x, y;
  const char* text;
  // Rows and columns the text must stay within.
  int top, bottom, left, right;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

// Does not derive from GraphicsText, whose SetUp would open the VGA adapter for every case.
class ChartTexts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChartTexts, FitTheirPlaceOnTheChart) {
  const LayoutCase c = GetParam();
  Graphics g;
  OpenWithEverything(g, c.adapter);
  g.SetTextStyle(c.font, gfx::kHorizontalDirection, c.size);
  if (c.size == gfx::kUserCharSize) g.SetUserCharSize(c.multX, c.divX, c.multY, c.divY);
  g.SetTextJustify(c.justify, gfx::kTopText);
  g.OutTextXY(c.x, c.y, c.text);
  const Box box = Bounds(g);
  // Must come before the limits: without ink the edges mean nothing, and the ASSERT ends the test
  // there.
  ASSERT_FALSE(box.Empty());
  // The limits are inclusive, so ink may touch the named rows and columns.
  EXPECT_GE(box.top, c.top);
  EXPECT_LE(box.bottom, c.bottom);
  EXPECT_GE(box.left, c.left);
  EXPECT_LE(box.right, c.right);
}

// The literals join into one string, with byte B3 as the bar between the two halves. The space
// after it ends the hex escape.
constexpr const char* kLongestSummary =
    "Moon is FULL and farthest and 99% illuminated   \xB3   Moon is NEW and nearest and 99% "
    "illuminated";

// The values are matched to the fields of LayoutCase by position, and most are plain integers, so
// reordering fields would shift them without an error from the compiler. The last four are top,
// bottom, left and right: caption_480 starts at column 115 and may fill rows 56 to 74 up to column
// 319.
INSTANTIATE_TEST_SUITE_P(
    Layout, ChartTexts,
    ::testing::Values(
        // The title, between the top of the frame and the status line.
        LayoutCase{"title_480", GraphicsAdapter::kVga, gfx::kTriplexFont, 4, 1, 1, 1, 1,
                   gfx::kCentreText, 319, 16, "Marshwick Prediction", 11, 48, 1, 638},
        LayoutCase{"title_350", GraphicsAdapter::kEga, gfx::kTriplexFont, 3, 1, 1, 1, 1,
                   gfx::kCentreText, 319, 16, "Marshwick Prediction", 11, 40, 1, 638},
        LayoutCase{"title_200", GraphicsAdapter::kCga, gfx::kTriplexFont, 0, 1, 1, 1, 4,
                   gfx::kCentreText, 319, 9, "Marshwick Prediction", 9, 17, 1, 638},
        // Day captions, between the status line and the tide marks, within a day's width.
        LayoutCase{"caption_480", GraphicsAdapter::kVga, gfx::kSansSerifFont, 1, 1, 1, 1, 1,
                   gfx::kLeftText, 115, 56, "am Wed Sep 28 pm", 56, 74, 115, 319},
        LayoutCase{"caption_350", GraphicsAdapter::kEga, gfx::kSansSerifFont, 1, 1, 1, 1, 1,
                   gfx::kLeftText, 115, 48, "am Wed Sep 28 pm", 48, 66, 115, 319},
        LayoutCase{"caption_200", GraphicsAdapter::kCga, gfx::kSmallFont, 0, 2, 1, 3, 4,
                   gfx::kLeftText, 115, 25, "am Wed Sep 28 pm", 25, 35, 115, 319},
        // The 200-line label style: the status line, and the widest moon summary, whose
        // vertical bar rises a little above the capitals.
        LayoutCase{"status_200", GraphicsAdapter::kCga, gfx::kSmallFont, 0, 1, 1, 3, 4,
                   gfx::kCentreText, 319, 18, "Computing and Smoothing Fishing Prediction Curve",
                   18, 27, 1, 638},
        LayoutCase{"summary_200", GraphicsAdapter::kCga, gfx::kSmallFont, 0, 3, 2, 3, 4,
                   gfx::kCentreText, 319, 192, kLongestSummary, 190, 199, 0, 639}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ChartLabels, TheSmallLabelFontIsAboutSixPixelsHigh) {
  Graphics g;
  OpenWithEverything(g, GraphicsAdapter::kCga);
  g.SetTextStyle(gfx::kSmallFont, gfx::kHorizontalDirection, gfx::kUserCharSize);
  // The same ratios as in the status_200 case above: full width, three quarters of the height.
  g.SetUserCharSize(1, 1, 3, 4);
  EXPECT_GE(g.TextHeight("H"), 6);
  EXPECT_LE(g.TextHeight("H"), 7);
  // The species list leaves room for the leaders of all ten species.
  EXPECT_LT(g.TextWidth("Spanish Mackerel"), 200);
}

// ---- Justification ----

struct JustifyCase {
  const char* name;
  int font;
  int horizontal;
  int vertical;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const JustifyCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the parameter to the GraphicsText fixture in the same way as StrokedFonts.
class Justification : public GraphicsText, public ::testing::WithParamInterface<JustifyCase> {};

TEST_P(Justification, PlacesTheTextAroundThePoint) {
  const JustifyCase c = GetParam();
  // Size 2 makes the bitmap text 16 rows high. The stroked font is taken at its design size.
  Style(c.font, c.font == gfx::kDefaultFont ? 2 : 4);
  g_.SetTextJustify(c.horizontal, c.vertical);
  // Near the middle of the 640 x 480 screen, so the text has room on every side of the point
  // whatever the justification.
  const int x = 320;
  const int y = 240;
  // The capitals at both ends are the same and reach from top to foot, so the ink shows the text's
  // edges well.
  g_.OutTextXY(x, y, "HIH");
  const Box box = Bounds(g_);
  const int width = g_.TextWidth("HIH");
  const int height = g_.TextHeight("HIH");
  // Horizontally the text's advance runs from its start; the ink lies inside it.
  const int start = c.horizontal == gfx::kLeftText     ? x
                    : c.horizontal == gfx::kCentreText ? x - width / 2
                                                       : x - width;
  // With a width of 48 the text starts at 320 when left justified, at 296 when centred and at 272
  // when right justified.
  EXPECT_GE(box.left, start);
  EXPECT_LE(box.right, start + width);
  // The slack is a sixth of three characters, which is half a character: 8 pixels for the bitmap
  // font, whose text is 48 wide.
  EXPECT_LE(box.left - start, width / 6) << "the ink starts near the start";
  EXPECT_LE(start + width - box.right, width / 6) << "and ends near the end";
  // Vertically: top puts the capitals' top at y, bottom their foot, centre their middle.
  const int tolerance = c.font == gfx::kDefaultFont ? 2 : 1;
  if (c.vertical == gfx::kTopText) {
    EXPECT_EQ(box.top, y);
  } else if (c.vertical == gfx::kBottomText) {
    EXPECT_NEAR(box.bottom, y, tolerance);
  } else {
    // The division by 2.0 keeps a middle that falls between two rows: ink from 230 to 249 has its
    // middle at 239.5.
    EXPECT_NEAR(box.top + (box.bottom - box.top) / 2.0, y, tolerance);
  }
  // Top and bottom are both inked rows, so the number of rows is their difference plus 1.
  EXPECT_NEAR(box.bottom - box.top + 1, height, c.font == gfx::kDefaultFont ? 2 : 1);
}

// Builds the 18 cases, two fonts by three horizontal by three vertical settings. The loops count
// from the first to the last constant, so they rely on the centre values lying in between.
std::vector<JustifyCase> AllJustifications() {
  std::vector<JustifyCase> cases;
  static const char* kNames[] = {
      "bitmap_left_bottom",    "bitmap_left_centre",    "bitmap_left_top",
      "bitmap_centre_bottom",  "bitmap_centre_centre",  "bitmap_centre_top",
      "bitmap_right_bottom",   "bitmap_right_centre",   "bitmap_right_top",
      "triplex_left_bottom",   "triplex_left_centre",   "triplex_left_top",
      "triplex_centre_bottom", "triplex_centre_centre", "triplex_centre_top",
      "triplex_right_bottom",  "triplex_right_centre",  "triplex_right_top"};
  // Walks kNames in step with the loops, the vertical setting changing fastest: index 4 is
  // bitmap_centre_centre. Another font needs nine more names in the same order, or the index runs
  // past the array.
  int n = 0;
  for (int font : {gfx::kDefaultFont, gfx::kTriplexFont}) {
    for (int h = gfx::kLeftText; h <= gfx::kRightText; ++h) {
      for (int v = gfx::kBottomText; v <= gfx::kTopText; ++v)
        cases.push_back({kNames[n++], font, h, v});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Offsets, Justification, ::testing::ValuesIn(AllJustifications()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GraphicsText, VerticalTextReadsUpwards) {
  for (int font : {gfx::kDefaultFont, gfx::kSansSerifFont}) {
    g_.ClearDevice();
    // Set directly, because Style always asks for the horizontal direction.
    g_.SetTextStyle(font, gfx::kVerticalDirection, 2);
    g_.SetTextJustify(gfx::kLeftText, gfx::kTopText);
    g_.OutTextXY(300, 400, "Best");
    const Box box = Bounds(g_);
    EXPECT_GT(box.bottom - box.top, 2 * (box.right - box.left)) << font;
    EXPECT_LE(box.bottom, 400) << font;
    EXPECT_GE(box.left, 300) << font;
    // TextWidth is compared with the vertical extent, since it measures along the text. For the
    // bitmap font it is 4 * 8 * 2 = 64, so the ink must span 54 to 64.
    const int length = g_.TextWidth("Best");
    EXPECT_LE(box.bottom - box.top, length) << font;
    EXPECT_GE(box.bottom - box.top, length - length / 6) << font;
  }
}

// ---- Styles that cannot be set ----

TEST_F(GraphicsText, AnUnknownOrUnregisteredFontLeavesThePendingErrorAndTheStyle) {
  // A style unlike the default, so that keeping it can be told from falling back to the bitmap
  // font.
  Style(gfx::kSansSerifFont, 2);
  const int height = g_.TextHeight("H");
  // The refused call also asks for size 4, so the height would change if only its size were taken
  // over.
  g_.SetTextStyle(7, gfx::kHorizontalDirection, 4);
  EXPECT_EQ(g_.Result(), gfx::kInvalidFontNum);
  // Reading the result clears it: the error is reported once, then kOk.
  EXPECT_EQ(g_.Result(), gfx::kOk);
  EXPECT_EQ(g_.TextHeight("H"), height);

  // A second device with only the small font registered, where the triplex number is known but
  // cannot be used.
  Graphics fresh;
  fresh.RegisterDriver(gfx::kEgaVgaDriver);
  fresh.RegisterFont(gfx::kSmallFont);
  fresh.Open();
  fresh.SetTextStyle(gfx::kTriplexFont, gfx::kHorizontalDirection, 4);
  EXPECT_EQ(fresh.Result(), gfx::kInvalidFontNum);
  EXPECT_EQ(fresh.TextHeight("H"), 8) << "still the bitmap font";
  fresh.SetTextStyle(gfx::kSmallFont, gfx::kHorizontalDirection, 4);
  EXPECT_EQ(fresh.Result(), gfx::kOk);
  fresh.SetTextStyle(gfx::kDefaultFont, gfx::kHorizontalDirection, 1);
  EXPECT_EQ(fresh.Result(), gfx::kOk) << "the bitmap font needs no registration";
}

}  // namespace
}  // namespace marshwick::platform
