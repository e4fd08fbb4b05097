/*
 * Checks what the drawing calls leave in the pixel buffer, then how adapters, result codes and
 * colours behave. Many tests turn the screen into the set of its non-zero pixels: the size catches
 * extra or lost pixels, and a few members catch a shifted shape. Pixels of colour 0 do not appear
 * in that set. Colour, write mode and line style last from call to call, and ClearDevice between
 * two drawings empties the picture but keeps the style.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_test_support.h"
#include "platform/text_video.h"

namespace marshwick::platform {
namespace {

using testing::Bounds;
using testing::OpenWithEverything;
using testing::PixelSet;
using testing::SetPixels;

// Each test gets its own library, opened before its body runs, so no colour, style or pixel
// carries over from one test to the next.
class GraphicsDrawing : public ::testing::Test {
 protected:
  void SetUp() override { OpenWithEverything(g_, GraphicsAdapter::kVga); }
  Graphics g_;
};

// ---- Lines ----

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// Uses WithParamInterface because the fixture already brings in ::testing::Test; TestWithParam
// would bring in a second one.
class LineEndpoints : public GraphicsDrawing, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEndpoints, CoverBothEndsWithOnePixelPerStepEitherWay) {
  const LineCase c = GetParam();
  g_.Line(c.x1, c.y1, c.x2, c.y2);
  const PixelSet forward = SetPixels(g_);
  EXPECT_TRUE(forward.count({c.x1, c.y1})) << "start";
  EXPECT_TRUE(forward.count({c.x2, c.y2})) << "end";
  // The longer axis sets the number of steps, with one pixel for each and one for the start. The
  // shallow case runs 353 across and 37 down, so it must set 354 pixels; the point case has 0
  // steps and sets 1.
  const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
  EXPECT_EQ(forward.size(), static_cast<std::size_t>(steps + 1));
  EXPECT_EQ(g_.GetPixel(c.x1, c.y1), 15);  // the colour after opening is the highest one

  // Without this clear, the forward line's pixels would hide any that the reverse line misses.
  // Rounding on the shorter axis has to agree from both ends, or a sloped line drawn back would
  // pick neighbouring pixels.
  g_.ClearDevice();
  g_.Line(c.x2, c.y2, c.x1, c.y1);
  EXPECT_EQ(SetPixels(g_), forward) << "the same pixels drawn the other way round";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineEndpoints,
    ::testing::Values(LineCase{"point", 5, 5, 5, 5}, LineCase{"horizontal", 1, 263, 638, 263},
                      LineCase{"vertical", 320, 99, 320, 446}, LineCase{"diagonal", 10, 10, 60, 60},
                      LineCase{"shallow", 80, 100, 433, 137}, LineCase{"steep", 600, 40, 586, 300},
                      LineCase{"rising", 10, 400, 300, 390}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GraphicsDrawing, XorLinesInvertWhatTheyCrossAndTwiceRestoreIt) {
  g_.SetFillStyle(gfx::kSolidFill, 9);
  g_.Bar(100, 100, 200, 200);
  // The whole buffer is kept, not just the set of non-zero pixels, because over the bar a wrong
  // colour would still count as set.
  const std::vector<std::uint8_t> before = g_.Pixels();
  g_.SetWriteMode(gfx::kXorPut);
  g_.SetColour(15);
  g_.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
  g_.Line(50, 150, 250, 170);
  // The line's midpoint lies over the bar, where 9 ^ 15 gives 6; its start lies on black, where 0
  // ^ 15 gives 15.
  EXPECT_EQ(g_.GetPixel(150, 160), 9 ^ 15);
  EXPECT_EQ(g_.GetPixel(50, 150), 15);
  g_.Line(50, 150, 250, 170);
  EXPECT_EQ(g_.Pixels(), before);

  // One round ends at (120, 190), so the second needs its own MoveTo to begin where the first did.
  // Two equal rounds toggle each pixel an even number of times, even the joint at (180, 190) that
  // two segments share.
  g_.MoveTo(120, 110);
  g_.LineTo(180, 190);
  g_.LineRel(-60, 0);
  g_.MoveTo(120, 110);
  g_.LineTo(180, 190);
  g_.LineRel(-60, 0);
  EXPECT_EQ(g_.Pixels(), before);
}

TEST_F(GraphicsDrawing, CopyLinesPaintTheColour) {
  g_.SetFillStyle(gfx::kSolidFill, 9);
  g_.Bar(0, 0, 50, 50);
  g_.SetColour(14);
  g_.Line(0, 20, 50, 20);
  EXPECT_EQ(g_.GetPixel(25, 20), 14);
  EXPECT_EQ(g_.GetPixel(25, 21), 9);
}

TEST_F(GraphicsDrawing, ThickLinesAreThreePixelsAcrossTheirMainDirection) {
  g_.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
  g_.Line(100, 50, 140, 60);  // mostly horizontal: thickened up and down
  PixelSet pixels = SetPixels(g_);
  // Columns 100 to 140 are 41, each 3 pixels high. The thickness adds nothing beyond the ends, so
  // (99, 50) stays clear.
  EXPECT_EQ(pixels.size(), 41u * 3);
  EXPECT_TRUE(pixels.count({100, 49}) && pixels.count({100, 51}));
  EXPECT_FALSE(pixels.count({99, 50}));

  g_.ClearDevice();
  g_.Line(320, 99, 320, 446);  // vertical: thickened left and right
  pixels = SetPixels(g_);
  EXPECT_EQ(pixels.size(), 348u * 3);
  EXPECT_TRUE(pixels.count({319, 200}) && pixels.count({321, 200}));
  EXPECT_FALSE(pixels.count({320, 98}));

  g_.SetLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
  g_.ClearDevice();
  g_.Line(320, 99, 320, 446);
  EXPECT_EQ(SetPixels(g_).size(), 348u);
}

struct StyleCase {
  const char* name;
  int style;
  // Passed to SetLineStyle for the built-in styles as well, which must draw their own pattern in
  // spite of the 0.
  unsigned userPattern;
  unsigned expectedPattern;  // what the pixels along the line show, first pixel in the top bit
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }
};

class LineStyles : public GraphicsDrawing, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(LineStyles, RepeatTheirSixteenBitPatternFromTheFirstPoint) {
  const StyleCase c = GetParam();
  g_.SetLineStyle(c.style, c.userPattern, gfx::kNormalWidth);
  g_.Line(10, 20, 57, 20);    // 48 pixels: three rounds of the pattern
  g_.Line(589, 30, 542, 30);  // drawn right to left: the pattern starts at the right
  // The shift starts at the top bit and wraps after 16 pixels. With 0xCCCC, i = 0 tests bit 15 and
  // is on, i = 2 tests bit 13 and is off, and i = 16 is back at bit 15.
  for (int i = 0; i < 48; ++i) {
    const bool on = ((c.expectedPattern >> (15 - i % 16)) & 1) != 0;
    EXPECT_EQ(g_.GetPixel(10 + i, 20) != 0, on) << "left to right, pixel " << i;
    EXPECT_EQ(g_.GetPixel(589 - i, 30) != 0, on) << "right to left, pixel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Patterns, LineStyles,
                         ::testing::Values(StyleCase{"solid", gfx::kSolidLine, 0, 0xFFFF},
                                           StyleCase{"dotted", gfx::kDottedLine, 0, 0xCCCC},
                                           StyleCase{"centre", gfx::kCentreLine, 0, 0xFF18},
                                           StyleCase{"dashed", gfx::kDashedLine, 0, 0xF8F8},
                                           StyleCase{"user", gfx::kUserBitLine, 0x8001, 0x8001},
                                           StyleCase{"user_high_bits_ignored", gfx::kUserBitLine,
                                                     0x1F0F0, 0xF0F0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GraphicsDrawing, TheDashedStyleAppliesAcrossThickLinesToo) {
  g_.SetLineStyle(gfx::kDashedLine, 0, gfx::kThickWidth);
  g_.Line(10, 20, 25, 20);
  // 0xF8F8 begins with five set bits and three clear ones, so x = 10 to 14 is drawn and 15 starts
  // the gap. All three rows share that phase, so the gap cuts straight across the line.
  for (int y = 19; y <= 21; ++y) {
    EXPECT_NE(g_.GetPixel(14, y), 0);
    EXPECT_EQ(g_.GetPixel(15, y), 0);
  }
}

TEST_F(GraphicsDrawing, InvalidLineStylesAreRefusedAndKeepTheOldStyle) {
  g_.SetLineStyle(gfx::kDashedLine, 0, gfx::kNormalWidth);
  g_.SetLineStyle(7, 0, gfx::kNormalWidth);
  EXPECT_EQ(g_.Result(), gfx::kError);
  // The style is valid here and only the thickness is not, yet neither may be taken over: the gap
  // at x = 15 below would be filled if the solid style had been. Reading Result clears it, so this
  // second kError must come from this call.
  g_.SetLineStyle(gfx::kSolidLine, 0, 2);
  EXPECT_EQ(g_.Result(), gfx::kError);
  g_.Line(10, 20, 25, 20);
  EXPECT_EQ(g_.GetPixel(15, 20), 0) << "still dashed";
}

// ---- Clipping ----

TEST_F(GraphicsDrawing, LinesAreClippedToTheScreen) {
  g_.Line(-100, 240, 700, 240);
  PixelSet pixels = SetPixels(g_);
  EXPECT_EQ(pixels.size(), 640u);
  EXPECT_TRUE(pixels.count({0, 240}) && pixels.count({639, 240}));

  g_.ClearDevice();
  g_.Line(-50, -50, -1, 600);  // wholly to the left
  g_.Line(0, 480, 639, 900);   // wholly below
  EXPECT_TRUE(SetPixels(g_).empty());

  g_.ClearDevice();
  g_.SetLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
  g_.Line(-10, -1, 10, -1);  // off by one row: its thick edge shows
  pixels = SetPixels(g_);
  // The thick line covers rows -2 to 0, and of columns -10 to 10 only 0 to 10 are on the screen.
  // Clipping must therefore judge the thickened rows, not the centre line alone.
  EXPECT_EQ(pixels.size(), 11u);
  EXPECT_TRUE(pixels.count({0, 0}));
}

TEST_F(GraphicsDrawing, FarOffEndpointsStillDrawTheVisiblePart) {
  // Neither length fits in an int: the vertical line alone spans 4000000000 rows. Plain int
  // subtraction would overflow, and walking through the off-screen pixels would take billions of
  // steps.
  g_.Line(INT_MIN, 100, INT_MAX, 100);
  g_.Line(320, -2000000000, 320, 2000000000);
  const PixelSet pixels = SetPixels(g_);
  // The lines cross at (320, 100), which the set holds once, hence the minus 1.
  EXPECT_EQ(pixels.size(), 640u + 480u - 1u);
  EXPECT_TRUE(pixels.count({0, 100}) && pixels.count({639, 100}));
  EXPECT_TRUE(pixels.count({320, 0}) && pixels.count({320, 479}));
}

TEST_F(GraphicsDrawing, OffScreenPixelsAreIgnoredAndReadAsZero) {
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {640, 0}, {0, 480}}) {
    g_.PutPixel(x, y, 15);
    EXPECT_EQ(g_.GetPixel(x, y), 0) << x << "," << y;
  }
  // Reading the same point back cannot reveal a write that wrapped into another row, so the whole
  // picture is checked.
  EXPECT_TRUE(SetPixels(g_).empty());
  g_.PutPixel(639, 479, 12);
  EXPECT_EQ(g_.GetPixel(639, 479), 12);
}

// ---- Pixels, rectangles, bars ----

TEST_F(GraphicsDrawing, PutPixelSetsTheColourWhateverTheWriteMode) {
  g_.PutPixel(10, 10, 9);
  g_.SetWriteMode(gfx::kXorPut);
  // XOR would give 9 ^ 12 = 5 here and would turn the repeat into 12 ^ 12 = 0; both must read 12.
  g_.PutPixel(10, 10, 12);
  EXPECT_EQ(g_.GetPixel(10, 10), 12);
  g_.PutPixel(10, 10, 12);
  EXPECT_EQ(g_.GetPixel(10, 10), 12);
}

TEST_F(GraphicsDrawing, RectangleDrawsItsOutlineOnly) {
  g_.Rectangle(0, 10, 639, 479);
  const PixelSet pixels = SetPixels(g_);
  // Top and bottom give 640 pixels each. Rows 10 to 479 are 470, and each side adds the 468
  // between the corners.
  EXPECT_EQ(pixels.size(), 2u * 640 + 2u * 468);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 10}, {639, 10}, {0, 479}, {639, 479}}) {
    EXPECT_TRUE(pixels.count({x, y})) << x << "," << y;
  }
  EXPECT_FALSE(pixels.count({1, 11}));
  EXPECT_FALSE(pixels.count({0, 9}));
}

TEST_F(GraphicsDrawing, AnXorRectangleIsClosedAndTwiceLeavesNothing) {
  g_.SetWriteMode(gfx::kXorPut);
  g_.Rectangle(20, 30, 40, 50);
  // The outline of a 21 by 21 box has 80 pixels. Under XOR a corner drawn by two sides would
  // cancel itself and leave a hole.
  EXPECT_EQ(SetPixels(g_).size(), 2u * 21 + 2u * 19);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{20, 30}, {40, 30}, {20, 50}, {40, 50}}) {
    EXPECT_NE(g_.GetPixel(x, y), 0) << "corner " << x << "," << y;
  }
  g_.Rectangle(40, 50, 20, 30);  // given by the other two corners
  EXPECT_TRUE(SetPixels(g_).empty());
}

TEST_F(GraphicsDrawing, RectanglesFollowTheLineStyle) {
  g_.SetLineStyle(gfx::kDottedLine, 0, gfx::kNormalWidth);
  g_.Rectangle(100, 100, 131, 120);
  // The dotted pattern starts at the corner with two pixels on and two off, so x = 101 is drawn
  // and 102 is not.
  EXPECT_NE(g_.GetPixel(101, 100), 0);
  EXPECT_EQ(g_.GetPixel(102, 100), 0);
}

TEST_F(GraphicsDrawing, BarFillsInclusivelyWithTheFillAndIgnoresTheWriteMode) {
  g_.SetFillStyle(gfx::kSolidFill, 10);
  g_.SetWriteMode(gfx::kXorPut);
  g_.Bar(573, 18, 637, 25);
  // Under XOR this repeat would erase the first bar. Columns 573 to 637 are 65 and rows 18 to 25
  // are 8, so 520 pixels must remain.
  g_.Bar(573, 18, 637, 25);
  EXPECT_EQ(SetPixels(g_).size(), 65u * 8);
  EXPECT_EQ(g_.GetPixel(573, 18), 10);
  EXPECT_EQ(g_.GetPixel(637, 25), 10);
  EXPECT_EQ(g_.GetPixel(638, 25), 0);
}

TEST_F(GraphicsDrawing, AnEmptyFillClearsToBlackWhateverItsColour) {
  g_.SetFillStyle(gfx::kSolidFill, 14);
  g_.Bar(0, 0, 639, 479);
  g_.SetFillStyle(gfx::kEmptyFill, 12);
  g_.Bar(638, 56, 1, 49);  // corners in either order
  EXPECT_EQ(g_.GetPixel(1, 49), 0);
  EXPECT_EQ(g_.GetPixel(638, 56), 0);
  // This point and the next lie one pixel outside the bar and must keep 14, so swapped corners
  // neither widen nor shift it.
  EXPECT_EQ(g_.GetPixel(0, 49), 14);
  EXPECT_EQ(g_.GetPixel(1, 57), 14);
}

TEST_F(GraphicsDrawing, BarsAreClippedToTheScreen) {
  g_.SetFillStyle(gfx::kSolidFill, 15);
  // Only columns 0 to 3 and rows 470 to 479 are on the screen. The next bar lies wholly to the
  // right, so the count stays at 40.
  g_.Bar(-5, 470, 3, 490);
  EXPECT_EQ(SetPixels(g_).size(), 4u * 10);
  g_.Bar(700, 0, 800, 10);
  EXPECT_EQ(SetPixels(g_).size(), 4u * 10);
}

TEST_F(GraphicsDrawing, GenerationGrowsWithEveryDrawing) {
  std::uint64_t last = g_.Generation();
  // Moves last forward on each call, so a check measures only what happened since the one before.
  // It asks for growth, not for a step of exactly one.
  auto grew = [&] {
    const bool more = g_.Generation() > last;
    last = g_.Generation();
    return more;
  };
  g_.Line(0, 0, 5, 5);
  EXPECT_TRUE(grew());
  g_.PutPixel(1, 1, 3);
  EXPECT_TRUE(grew());
  g_.SetFillStyle(gfx::kSolidFill, 1);
  g_.Bar(0, 0, 3, 3);
  EXPECT_TRUE(grew());
  g_.OutTextXY(10, 10, "x");
  EXPECT_TRUE(grew());
  g_.ClearDevice();
  EXPECT_TRUE(grew());
}

// ---- Adapters and colours ----

struct AdapterCase {
  const char* name;
  GraphicsAdapter adapter;
  int mode;
  int maxY;
  int maxColour;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }
};

// Not built on GraphicsDrawing, because each case must connect its own TextVideo before the
// library is opened.
class Adapters : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(Adapters, OpenSwitchesToTheGraphicsModeAndCloseRestoresTheTextMode) {
  const AdapterCase c = GetParam();
  // Two text modes show that Close goes back to the one in use before Open, not to a fixed
  // default.
  for (int textMode : {kModeColourText, kModeMonoText}) {
    TextVideo video;
    video.SetMode(textMode);
    Graphics graphics(&video);
    OpenWithEverything(graphics, c.adapter);
    EXPECT_EQ(graphics.Result(), gfx::kOk);
    EXPECT_TRUE(graphics.IsOpen());
    EXPECT_EQ(video.Mode(), c.mode);
    EXPECT_TRUE(video.GraphicsMode());
    EXPECT_EQ(graphics.MaxX(), 639);
    EXPECT_EQ(graphics.MaxY(), c.maxY);
    EXPECT_EQ(graphics.MaxColour(), c.maxColour);
    EXPECT_EQ(graphics.Colour(), c.maxColour);
    // The buffer holds one byte for each pixel even with two colours: 640 * 200 = 128000 for CGA.
    EXPECT_EQ(graphics.Pixels().size(), static_cast<std::size_t>(640 * (c.maxY + 1)));
    // The current mode is the graphics one by now; saving it here would make Close return to
    // graphics.
    graphics.Open();  // opening again keeps the text mode to go back to
    graphics.Close();
    EXPECT_FALSE(graphics.IsOpen());
    EXPECT_EQ(video.Mode(), textMode);
    graphics.Close();
    EXPECT_EQ(video.Mode(), textMode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Adapters,
    ::testing::Values(AdapterCase{"vga", GraphicsAdapter::kVga, kModeVga, 479, 15},
                      AdapterCase{"ega", GraphicsAdapter::kEga, kModeEga, 349, 15},
                      AdapterCase{"cga", GraphicsAdapter::kCga, kModeCga, 199, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GraphicsOpen, ClearsThePictureAndResetsTheDrawingState) {
  Graphics g;
  OpenWithEverything(g, GraphicsAdapter::kVga);
  // These settings are moved off their defaults so that one left over after the second Open shows
  // in the checks below.
  g.SetColour(3);
  g.SetWriteMode(gfx::kXorPut);
  g.SetLineStyle(gfx::kDashedLine, 0, gfx::kThickWidth);
  g.SetTextStyle(gfx::kTriplexFont, gfx::kHorizontalDirection, 4);
  g.SetTextJustify(gfx::kCentreText, gfx::kBottomText);
  g.MoveTo(100, 100);
  g.Line(0, 0, 639, 479);
  g.Close();
  EXPECT_FALSE(SetPixels(g).empty()) << "closing keeps the picture";
  g.Open();
  EXPECT_TRUE(SetPixels(g).empty());
  EXPECT_EQ(g.Colour(), 15);
  EXPECT_EQ(g.TextHeight("H"), 8);
  g.LineRel(20, 0);  // from the origin, solid, thin, COPY
  g.LineRel(-20, 0);
  // Leftover XOR would make the second line cancel the first, a thick width would add row 1, and
  // dashes would leave gaps. The 21 pixels, x = 0 to 20, rule out all three.
  EXPECT_EQ(SetPixels(g).size(), 21u);
  EXPECT_NE(g.GetPixel(0, 0), 0);
}

TEST(GraphicsOpen, NeedsTheAdaptersDriverRegistered) {
  TextVideo video;
  Graphics g(&video);
  g.SetAdapter(GraphicsAdapter::kCga);
  // Registration succeeds and answers with the driver's own number, but CGA needs the other
  // driver, so Open fails and leaves the text mode as it was.
  EXPECT_EQ(g.RegisterDriver(gfx::kEgaVgaDriver), gfx::kEgaVgaDriver);
  g.Open();
  EXPECT_EQ(g.Result(), gfx::kFileNotFound);
  EXPECT_FALSE(g.IsOpen());
  EXPECT_EQ(video.Mode(), kModeColourText);
  // A failed Open is not final: the same object opens once the right driver is registered.
  EXPECT_GE(g.RegisterDriver(gfx::kCgaDriver), 0);
  g.Open();
  EXPECT_EQ(g.Result(), gfx::kOk);
  EXPECT_EQ(video.Mode(), kModeCga);
}

TEST(GraphicsResults, RegistrationAnswersUnknownDriversAndFontsWithANegativeCode) {
  Graphics g;
  EXPECT_GE(g.RegisterDriver(gfx::kEgaVgaDriver), 0);
  EXPECT_GE(g.RegisterDriver(gfx::kCgaDriver), 0);
  for (int font : {gfx::kTriplexFont, gfx::kSmallFont, gfx::kSansSerifFont}) {
    EXPECT_GE(g.RegisterFont(font), 0) << font;
  }
  EXPECT_EQ(g.Result(), gfx::kOk);
  EXPECT_EQ(g.RegisterDriver(9), gfx::kInvalidDriver);
  EXPECT_EQ(g.Result(), gfx::kInvalidDriver);
  EXPECT_LT(g.RegisterFont(11), 0);
  // This read hands over the code and resets it, so a caller that needs the code twice must keep a
  // copy.
  EXPECT_LT(g.Result(), 0);
  EXPECT_EQ(g.Result(), gfx::kOk) << "reading the result clears it";
}

TEST(GraphicsResults, EveryCodeHasItsOwnMessage) {
  const int codes[] = {gfx::kOk,           gfx::kNoInitGraph,   gfx::kNotDetected,
                       gfx::kFileNotFound, gfx::kInvalidDriver, gfx::kNoLoadMem,
                       gfx::kError,        gfx::kInvalidMode,   gfx::kFontNotFound,
                       gfx::kNoFontMem,    gfx::kInvalidFont,   gfx::kInvalidFontNum};
  // Two codes with the same text would collapse into one entry and leave the set smaller than the
  // array.
  std::set<std::string> messages;
  for (int code : codes) {
    const std::string message = Graphics::ErrorMessage(code);
    EXPECT_FALSE(message.empty()) << code;
    messages.insert(message);
  }
  EXPECT_EQ(messages.size(), std::size(codes));
  EXPECT_EQ(Graphics::ErrorMessage(gfx::kOk), "No error");
  EXPECT_EQ(Graphics::ErrorMessage(gfx::kNotDetected), "Graphics hardware not detected");
  EXPECT_EQ(Graphics::ErrorMessage(gfx::kInvalidFontNum), "Invalid font number");
  EXPECT_NE(Graphics::ErrorMessage(-99).find("-99"), std::string::npos);
}

TEST(GraphicsColours, CgaStoresEveryNonZeroColourAsItsForegroundAndShowsItWhite) {
  Graphics g;
  OpenWithEverything(g, GraphicsAdapter::kCga);
  // Each colour has its own column, and PutPixel, Line and Bar have a row each, so a failure names
  // both the colour and the call.
  for (int colour = 0; colour < 16; ++colour) {
    g.PutPixel(colour, 0, colour);
    g.SetColour(colour);
    g.Line(colour, 1, colour, 1);
    g.SetFillStyle(gfx::kSolidFill, colour);
    g.Bar(colour, 2, colour, 2);
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(g.GetPixel(colour, y), colour == 0 ? 0 : 1) << "colour " << colour << " row " << y;
    }
  }
  EXPECT_EQ(g.ShownColour(0), 0x000000u);
  EXPECT_EQ(g.ShownColour(1), 0xFFFFFFu);
  // XOR with a folded colour toggles the one bit plane.
  g.SetWriteMode(gfx::kXorPut);
  // 14 folds to 1, so column 0 goes from 0 to 1 and column 5 from 1 to 0.
  g.SetColour(14);
  g.Line(0, 0, 15, 0);
  EXPECT_EQ(g.GetPixel(0, 0), 1);
  EXPECT_EQ(g.GetPixel(5, 0), 0);
}

TEST(GraphicsColours, VgaShowsThePcPalette) {
  Graphics g;
  OpenWithEverything(g, GraphicsAdapter::kVga);
  EXPECT_EQ(g.ShownColour(0), 0x000000u);
  EXPECT_EQ(g.ShownColour(9), 0x5555FFu);
  EXPECT_EQ(g.ShownColour(14), 0xFFFF55u);
  // Colour 6 is the exception in the PC palette: brown, with its green at half strength, not the
  // dark yellow 0xAAAA00.
  EXPECT_EQ(g.ShownColour(6), 0xAA5500u);
  g.PutPixel(0, 0, 13);
  EXPECT_EQ(g.GetPixel(0, 0), 13);
}

}  // namespace
}  // namespace marshwick::platform
