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
    // maxX and maxY are the last valid indices, not counts. In the 16-colour modes a line's bytes
    // are those of one plane: 640 / 8 = 80 for mode 16. Mode 4 packs four pixels in a byte: 320 /
    // 4 = 80.
    int maxX, maxY, colours, bytesPerLine;
  };
  const Case cases[] = {
      {6, true, 639, 199, 2, 80},   {16, true, 639, 349, 16, 80}, {18, true, 639, 479, 16, 80},
      {13, true, 319, 199, 16, 40}, {9, true, 719, 347, 2, 90},   {4, true, 319, 199, 4, 80},
      {3, false, 0, 0, 0, 0},       {12, false, 0, 0, 0, 0},      {19, false, 0, 0, 0, 0},
  };
  // One description for all: a mode without a layout leaves nothing of the mode before.
  ScreenClass s;
  for (const Case& c : cases) {
    EXPECT_EQ(SetScreenMode(s, c.mode), c.known) << c.mode;
    // The mode number is recorded even when the mode is refused.
    EXPECT_EQ(s.videoMode, c.mode);
    EXPECT_EQ(s.maxX, c.maxX) << c.mode;
    EXPECT_EQ(s.maxY, c.maxY) << c.mode;
    EXPECT_EQ(s.colours, c.colours) << c.mode;
    EXPECT_EQ(s.bytesPerLine, c.bytesPerLine) << c.mode;
  }
}

TEST(PixelReader, ReadsTheFramebufferInTheModesColours) {
  // The machine is shared by the whole process, so pixels from earlier tests must go first.
  platform::ResetPc();
  platform::Pc().graphics.PutPixel(7, 0, 9);
  ScreenClass screen;
  EXPECT_TRUE(SetScreenMode(screen, 16));
  EXPECT_EQ(ReadScreenPixel(screen, 7, 0), 9);
  EXPECT_EQ(ReadScreenPixel(screen, 6, 0), 0);
  EXPECT_EQ(ReadScreenPixel(screen, -1, 0), 0);
  EXPECT_TRUE(SetScreenMode(screen, 6));
  // The pixel is still the 9 written above. Only the description changed, and both this mode and
  // mode 4 report it as 1.
  EXPECT_EQ(ReadScreenPixel(screen, 7, 0), 1);
  EXPECT_TRUE(SetScreenMode(screen, 4));
  EXPECT_EQ(ReadScreenPixel(screen, 7, 0), 1);
}

TEST(PixelReader, FindsTheRightmostPixelOfAColour) {
  platform::ResetPc();
  platform::Graphics& g = platform::Pc().graphics;
  g.PutPixel(3, 5, 12);
  g.PutPixel(100, 5, 12);
  g.PutPixel(200, 5, 4);
  ScreenClass screen;
  EXPECT_TRUE(SetScreenMode(screen, 18));
  // The search goes left from the given column, which is itself included, and passes over the
  // other colour at 200.
  EXPECT_EQ(FindLastPixelOfColour(screen, 639, 5, 12), 100);
  EXPECT_EQ(FindLastPixelOfColour(screen, 100, 5, 12), 100);
  EXPECT_EQ(FindLastPixelOfColour(screen, 99, 5, 12), 3);
  EXPECT_EQ(FindLastPixelOfColour(screen, 2, 5, 12), -1);
  EXPECT_EQ(FindLastPixelOfColour(screen, 639, 6, 12), -1);
  // Colour 0 is the untouched background, so the starting column matches at once.
  EXPECT_EQ(FindLastPixelOfColour(screen, 639, 5, 0), 639);
}

}  // namespace
}  // namespace marshwick
