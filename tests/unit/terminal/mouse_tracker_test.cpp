/*
 * Feeds hand-made mouse reports to a tracker and checks the motion it returns: the cells moved
 * since the previous report, and the button changes in the order they happened. The tracker
 * remembers the last position and button state, so the order of the Track calls matters.
 */
#include "frontends/terminal/mouse_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace marshwick::frontends {
namespace {

MouseReport At(int column, int row) {
  MouseReport report;
  report.column = column;
  report.row = row;
  return report;
}

TEST(MouseTracker, MovesByCellsSinceTheLastReport) {
  MouseTracker tracker;
  MouseMotion m = tracker.Track(At(10, 5));
  EXPECT_EQ(m.columns, 0);  // the first report only places the pointer
  EXPECT_EQ(m.rows, 0);
  m = tracker.Track(At(13, 4));
  EXPECT_EQ(m.columns, 3);
  EXPECT_EQ(m.rows, -1);
  tracker.Reset();
  // Without the reset, going from (13, 4) to (0, 0) would give -13 and -4.
  m = tracker.Track(At(0, 0));
  EXPECT_EQ(m.columns, 0);
  EXPECT_EQ(m.rows, 0);
}

TEST(MouseTracker, ButtonsPressOnceAndRelease) {
  using platform::MouseButton;
  MouseTracker tracker;
  MouseReport press = At(1, 1);
  press.pressed[1] = true;  // right
  EXPECT_EQ(tracker.Track(press).buttons,
            (std::vector<MouseButtonChange>{{MouseButton::kRight, true}}));
  press.column = 2;  // dragged: reported pressed again
  const MouseMotion drag = tracker.Track(press);
  EXPECT_EQ(drag.columns, 1);
  EXPECT_TRUE(drag.buttons.empty());
  MouseReport release = At(2, 1);
  release.released[1] = true;
  EXPECT_EQ(tracker.Track(release).buttons,
            (std::vector<MouseButtonChange>{{MouseButton::kRight, false}}));
  MouseReport click = At(2, 1);
  click.clicked[2] = true;  // middle
  // A click arrives as one flag in one report, so that single call must return both changes, the
  // press first.
  EXPECT_EQ(tracker.Track(click).buttons,
            (std::vector<MouseButtonChange>{{MouseButton::kMiddle, true},
                                            {MouseButton::kMiddle, false}}));
}

}  // namespace
}  // namespace marshwick::frontends
