/*
 * Turns absolute pointer cells into steps by remembering the last reported cell and which buttons
 * are held.
 */
#include "frontends/terminal/mouse_tracker.h"

namespace marshwick::frontends {

MouseMotion MouseTracker::Track(const MouseReport& report) {
  MouseMotion motion;
  if (known_) {
    motion.columns = report.column - column_;
    motion.rows = report.row - row_;
  }
  known_ = true;
  column_ = report.column;
  row_ = report.row;
  for (int b = 0; b < 3; ++b) {
    const auto button = static_cast<platform::MouseButton>(b);
    if ((report.pressed[b] || report.clicked[b]) && !down_[b]) {
      motion.buttons.push_back({button, true});
      down_[b] = true;
    }
    // A click passes both tests, giving a press and then a release; a release is reported even if
    // no press was seen.
    if (report.released[b] || report.clicked[b]) {
      motion.buttons.push_back({button, false});
      down_[b] = false;
    }
  }
  return motion;
}

}  // namespace marshwick::frontends
