// Reading the chart's pixels back for a dump.
#include "printing/pixel_reader.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace marshwick {
namespace {

TEST(PixelReader, ModesGiveTheirScreenSize) {
  struct Case {
    int mode;
    bool known;
    int maxX, maxY, colours, bytesPerLine;
  };
  const Case cases[] = {
      {6, true, 639, 199, 2, 80},   {16, true, 639, 349, 16, 80}, {18, true, 639, 479, 16, 80},
      {13, true, 319, 199, 16, 40}, {9, true, 719, 347, 2, 90},   {4, true, 319, 199, 4, 80},
      {3, false, 0, 0, 0, 0},       {12, false, 0, 0, 0, 0},      {19, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetScreenMode(c.mode), c.known) << c.mode;
    const ScreenClass& s = CurrentScreenClass();
    EXPECT_EQ(s.videoMode, c.mode);
    EXPECT_EQ(s.maxX, c.maxX) << c.mode;
    EXPECT_EQ(s.maxY, c.maxY) << c.mode;
    EXPECT_EQ(s.colours, c.colours) << c.mode;
    EXPECT_EQ(s.bytesPerLine, c.bytesPerLine) << c.mode;
  }
}

TEST(PixelReader, ReadsTheFramebufferInTheModesColours) {
  platform::ResetPc();
  platform::Pc().graphics.PutPixel(7, 0, 9);
  EXPECT_TRUE(SetScreenMode(16));
  EXPECT_EQ(ReadScreenPixel(7, 0), 9);
  EXPECT_EQ(ReadScreenPixel(6, 0), 0);
  EXPECT_EQ(ReadScreenPixel(-1, 0), 0);
  EXPECT_TRUE(SetScreenMode(6));
  EXPECT_EQ(ReadScreenPixel(7, 0), 1);
  EXPECT_TRUE(SetScreenMode(4));
  EXPECT_EQ(ReadScreenPixel(7, 0), 1);
}

TEST(PixelReader, FindsTheRightmostPixelOfAColour) {
  platform::ResetPc();
  platform::Graphics& g = platform::Pc().graphics;
  g.PutPixel(3, 5, 12);
  g.PutPixel(100, 5, 12);
  g.PutPixel(200, 5, 4);
  EXPECT_TRUE(SetScreenMode(18));
  EXPECT_EQ(FindLastPixelOfColour(639, 5, 12), 100);
  EXPECT_EQ(FindLastPixelOfColour(100, 5, 12), 100);
  EXPECT_EQ(FindLastPixelOfColour(99, 5, 12), 3);
  EXPECT_EQ(FindLastPixelOfColour(2, 5, 12), -1);
  EXPECT_EQ(FindLastPixelOfColour(639, 6, 12), -1);
  EXPECT_EQ(FindLastPixelOfColour(639, 5, 0), 639);
}

}  // namespace
}  // namespace marshwick
