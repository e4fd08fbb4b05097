// Turns the terminal's mouse reports (the pointer's cell and button changes) into what the
// PC mouse driver is fed: motion in cells since the last report, and presses and releases.
#pragma once

#include <array>
#include <vector>

#include "platform/mouse.h"

namespace marshwick::frontends {

struct MouseReport {
  int column = 0;
  int row = 0;
  std::array<bool, 3> pressed{};  // by platform::MouseButton: left, right, middle
  std::array<bool, 3> released{};
  std::array<bool, 3> clicked{};  // pressed and released in one report
};

struct MouseButtonChange {
  platform::MouseButton button;
  bool pressed;

  friend bool operator==(const MouseButtonChange&, const MouseButtonChange&) = default;
};

struct MouseMotion {
  int columns = 0;
  int rows = 0;
  std::vector<MouseButtonChange> buttons;
};

class MouseTracker {
 public:
  // The first report only tells where the pointer is; later ones move it by the difference.
  // A press of a button already held (a drag reported again) is not a new press.
  MouseMotion Track(const MouseReport& report);
  // Forgets the position and buttons, e.g. after the terminal was resized.
  void Reset() { *this = MouseTracker(); }

 private:
  bool known_ = false;
  int column_ = 0;
  int row_ = 0;
  std::array<bool, 3> down_{};
};

}  // namespace marshwick::frontends
