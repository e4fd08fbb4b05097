// Turns the pointer's positions in the window (in the 640 x 480 logical pixels the screen is
// drawn at) into the PC mouse's motion in mickeys: a text cell of movement (8 logical pixels
// across, 480 / 25 down) is the driver's ratio of mickeys per 8 pixels, as on a PC, where one
// cell is 8 driver pixels. Parts of a mickey are kept for the next move.
#pragma once

namespace marshwick::frontends {

inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;

struct Mickeys {
  int x = 0;
  int y = 0;
};

class MickeyScaler {
 public:
  // The pointer is at (x, y); the first position only says where it is.
  Mickeys MoveTo(int x, int y, int mickeysPerCellX, int mickeysPerCellY);
  // Forgets the position, e.g. when the pointer left the window.
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  int x_ = 0;
  int y_ = 0;
  long long restX_ = 0;  // in 1/8 mickey
  long long restY_ = 0;  // in 1/480 mickey (25 rows in 480 pixels)
};

}  // namespace marshwick::frontends
