// Turns the pointer's positions over the picture (in the picture's own pixels) into the PC
// mouse's motion in mickeys. As on a PC, a text cell is 8 driver pixels each way, and in
// graphics modes a driver pixel is a pixel of the picture; one cell of movement is the
// driver's ratio of mickeys per 8 pixels. Parts of a mickey are kept for the next move.
#pragma once

namespace marshwick::frontends {

struct Mickeys {
  int x = 0;
  int y = 0;
};

// The size of 8 driver pixels in the picture's pixels: a text cell of the 640 x 400 text
// picture, or 8 pixels of the framebuffer.
struct DriverCell {
  int width = 8;
  int height = 8;
};
inline constexpr DriverCell kTextDriverCell{8, 16};
inline constexpr DriverCell kGraphicsDriverCell{8, 8};

class MickeyScaler {
 public:
  // The pointer is at (x, y); the first position only says where it is.
  Mickeys MoveTo(int x, int y, DriverCell cell, int mickeysPerCellX, int mickeysPerCellY);
  // Forgets the position, e.g. when the pointer left the window or the picture changed size.
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  int x_ = 0;
  int y_ = 0;
  long long restX_ = 0;  // in 1/cell.width mickey
  long long restY_ = 0;  // in 1/cell.height mickey
  DriverCell cell_{};
};

}  // namespace marshwick::frontends
