/*
 * Checks that scrolling and cell writing in TextVideo stay within their rectangle or screen and
 * blank what they free.
 */
#include "platform/text_video.h"

#include <gtest/gtest.h>

namespace marshwick::platform {
namespace {

TEST(TextVideo, ScrollUpMovesRowsAndBlanksTheFreedOnes) {
  TextVideo video;
  video.SetCursorPosition(1, 0);
  video.WriteCells('A', 0x1E, 3);
  // Corners are inclusive, row before column: rows 0 to 2, columns 0 to 1. Freed cells take
  // attribute 0x70.
  video.ScrollUp(1, 0x70, 0, 0, 2, 1);
  EXPECT_EQ(video.CharAt(0, 0), 'A');
  EXPECT_EQ(video.CharAt(0, 1), 'A');
  EXPECT_EQ(video.CharAt(0, 2), ' ');  // outside the rectangle: not moved
  EXPECT_EQ(video.CharAt(1, 2), 'A');
  EXPECT_EQ(video.CharAt(2, 0), ' ');
  EXPECT_EQ(video.AttrAt(2, 0), 0x70);
}

TEST(TextVideo, ZeroLinesBlanksTheWholeRectangle) {
  TextVideo video;
  video.SetCursorPosition(0, 0);
  video.WriteCells('x', 0x07, 160);
  video.ScrollDown(0, 0x1F, 0, 0, 1, 79);
  EXPECT_EQ(video.CharAt(0, 5), ' ');
  EXPECT_EQ(video.AttrAt(1, 79), 0x1F);
}

TEST(TextVideo, WriteCellsStopsAtTheEndOfTheScreen) {
  TextVideo video;
  video.SetCursorPosition(24, 78);
  // Only columns 78 and 79 remain, and writing leaves the cursor where it was.
  video.WriteCells('z', 0x07, 10);
  EXPECT_EQ(video.CharAt(24, 79), 'z');
  EXPECT_EQ(video.CursorColumn(), 78);
}

}  // namespace
}  // namespace marshwick::platform
