// The list of texts the graphics library keeps beside its pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/graphics_test_support.h"

namespace marshwick::platform {
namespace {

using testing::Bounds;
using testing::Box;
using testing::OpenWithEverything;

class GraphicsTextRuns : public ::testing::Test {
 protected:
  void SetUp() override { OpenWithEverything(g_, GraphicsAdapter::kVga); }
  Graphics g_;
};

// The box a run gives is where its letters are: for the bitmap font every pixel of "WM" (whose
// letters reach the cell's sides) lies inside it and it is 8 pixels a letter, whatever the
// justification; a stroked text's ink lies within its width, from its top.
TEST_F(GraphicsTextRuns, TheBoxIsWhereTheLettersAre) {
  struct Case {
    int font, size, horizontal, vertical;
  };
  const Case cases[] = {
      {gfx::kDefaultFont, 1, gfx::kLeftText, gfx::kTopText},
      {gfx::kDefaultFont, 1, gfx::kCentreText, gfx::kTopText},
      {gfx::kDefaultFont, 2, gfx::kRightText, gfx::kBottomText},
      {gfx::kDefaultFont, 1, gfx::kCentreText, gfx::kCentreText},
      {gfx::kTriplexFont, 4, gfx::kCentreText, gfx::kTopText},
      {gfx::kSansSerifFont, 1, gfx::kLeftText, gfx::kTopText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("font " + std::to_string(c.font) + " size " + std::to_string(c.size));
    g_.ClearDevice();
    g_.SetTextStyle(c.font, gfx::kHorizontalDirection, c.size);
    g_.SetTextJustify(c.horizontal, c.vertical);
    g_.SetColour(gfx::kYellow);
    g_.OutTextXY(300, 200, "WM");
    ASSERT_EQ(g_.TextRuns().size(), 1u);
    const TextRun& run = g_.TextRuns()[0];
    EXPECT_EQ(run.text, "WM");
    EXPECT_EQ(run.x, 300);
    EXPECT_EQ(run.y, 200);
    EXPECT_EQ(run.colour, gfx::kYellow);
    EXPECT_EQ(run.font, c.font);
    EXPECT_EQ(run.size, c.size);
    EXPECT_EQ(run.horizontal, c.horizontal);
    EXPECT_EQ(run.vertical, c.vertical);
    // Its ink is every pixel it set, which was black before.
    ASSERT_EQ(run.ink.size(), testing::SetPixels(g_).size());
    for (const InkPixel& pixel : run.ink) {
      EXPECT_EQ(pixel.before, 0);
      EXPECT_EQ(pixel.after, gfx::kYellow);
      EXPECT_EQ(g_.Pixels()[pixel.offset], gfx::kYellow);
    }
    EXPECT_EQ(run.right - run.left + 1, g_.TextWidth("WM"));
    EXPECT_EQ(run.bottom - run.top + 1, g_.TextHeight("WM"));
    const Box ink = Bounds(g_);
    ASSERT_FALSE(ink.Empty());
    if (c.font == gfx::kDefaultFont) {
      EXPECT_GE(ink.left, run.left);
      EXPECT_LE(ink.right, run.right);
      EXPECT_GE(ink.top, run.top);
      EXPECT_LE(ink.bottom, run.bottom);
    } else {
      EXPECT_GE(ink.left, run.left - 1);
      EXPECT_LE(ink.right, run.right + 1);
      EXPECT_EQ(ink.top, run.top);
    }
  }
}

// Clearing forgets every text; a bar forgets the texts whose middle it covers, as the
// status line and the readout are cleared, but not a text it only touches (the day
// captions start on the status line's last row); lines leave texts alone.
TEST_F(GraphicsTextRuns, ClearingAndBarsForgetTheTextsTheyCover) {
  g_.SetTextJustify(gfx::kCentreText, gfx::kTopText);
  g_.OutTextXY(319, 49, "Calculating Predictions ...");
  g_.SetTextJustify(gfx::kLeftText, gfx::kTopText);
  g_.OutTextXY(115, 56, "am Tue Jun 21 pm");
  g_.SetTextJustify(gfx::kCentreText, gfx::kTopText);
  g_.OutTextXY(605, 18, "Working");
  ASSERT_EQ(g_.TextRuns().size(), 3u);

  g_.SetFillStyle(gfx::kEmptyFill, 0);
  g_.Bar(1, 49, 638, 56);
  ASSERT_EQ(g_.TextRuns().size(), 2u);
  EXPECT_EQ(g_.TextRuns()[0].text, "am Tue Jun 21 pm");
  g_.Line(0, 20, 639, 20);
  g_.Bar(600, 10, 639, 20);  // over the readout's corner only
  EXPECT_EQ(g_.TextRuns().size(), 2u);
  g_.Bar(573, 18, 637, 25);
  ASSERT_EQ(g_.TextRuns().size(), 1u);

  g_.ClearDevice();
  EXPECT_TRUE(g_.TextRuns().empty());
  g_.OutTextXY(10, 10, "again");
  g_.Close();
  g_.Open();
  EXPECT_TRUE(g_.TextRuns().empty()) << "opening graphics starts an empty picture";
}

// The same text drawn again at its place is kept once, and moves to the end of the order;
// another text over it is a text of its own.
TEST_F(GraphicsTextRuns, TheSameTextAtTheSamePlaceIsOneText) {
  g_.OutTextXY(100, 100, "MOON");
  g_.OutTextXY(200, 100, "SUN");
  g_.SetColour(gfx::kLightRed);
  g_.OutTextXY(100, 100, "MOON");
  g_.OutTextXY(100, 100, "NOON");
  ASSERT_EQ(g_.TextRuns().size(), 3u);
  EXPECT_EQ(g_.TextRuns()[0].text, "SUN");
  EXPECT_EQ(g_.TextRuns()[1].text, "MOON");
  EXPECT_EQ(g_.TextRuns()[1].colour, gfx::kLightRed);
  EXPECT_EQ(g_.TextRuns()[2].text, "NOON");
  // The second MOON changed its letters' colour; what the first one covered is kept with it.
  const std::vector<InkPixel>& moon = g_.TextRuns()[1].ink;
  ASSERT_FALSE(moon.empty());
  EXPECT_EQ(moon.front().before, 0);
  EXPECT_EQ(moon.back().after, gfx::kLightRed);
  // Drawn without end and never cleared, the list keeps a bounded number of the latest.
  for (int i = 0; i < 5000; ++i) g_.OutTextXY(i % 640, i / 640, "x");
  EXPECT_LE(g_.TextRuns().size(), 1024u);
  EXPECT_EQ(g_.TextRuns().back().x, 4999 % 640);
}

// On the two-colour adapter a text's colour is the pixel value it sets.
TEST(GraphicsTextRunsCga, TheColourIsThePixelValue) {
  Graphics g;
  OpenWithEverything(g, GraphicsAdapter::kCga);
  g.SetColour(gfx::kLightMagenta);
  g.OutTextXY(0, 0, "Moon");
  ASSERT_EQ(g.TextRuns().size(), 1u);
  EXPECT_EQ(g.TextRuns()[0].colour, 1);
}

}  // namespace
}  // namespace marshwick::platform
