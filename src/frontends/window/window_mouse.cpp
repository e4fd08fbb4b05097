/*
 * Turns pointer positions in the window into relative mickeys, carrying fractions over so that
 * slow movement is not lost.
 */
#include "frontends/window/window_mouse.h"

namespace marshwick::frontends {

namespace {

// Whole mickeys of rest / unit, towards zero; the remainder stays in rest.
int TakeWhole(long long& rest, long long unit) {
  const long long whole = rest / unit;
  rest -= whole * unit;
  return static_cast<int>(whole);
}

}  // namespace

Mickeys MickeyScaler::MoveTo(int x, int y, DriverCell cell, int mickeysPerCellX,
                             int mickeysPerCellY) {
  // The rests are counted in parts of a cell, so a new cell size starts afresh and reports no
  // movement.
  if (!known_ || cell.width != cell_.width || cell.height != cell_.height) {
    known_ = true;
    x_ = x;
    y_ = y;
    restX_ = 0;
    restY_ = 0;
    cell_ = cell;
    return {};
  }
  // At 8 mickeys per 16-wide cell, moving 3 adds 24: one mickey goes out, 8 stays.
  restX_ += static_cast<long long>(x - x_) * mickeysPerCellX;
  restY_ += static_cast<long long>(y - y_) * mickeysPerCellY;
  x_ = x;
  y_ = y;
  return {TakeWhole(restX_, cell.width), TakeWhole(restY_, cell.height)};
}

}  // namespace marshwick::frontends
