#include "frontends/window/window_mouse.h"

#include "platform/text_video.h"

namespace marshwick::frontends {

namespace {

constexpr long long kCellWidth = kLogicalWidth / platform::kTextColumns;  // 8

// Whole mickeys of rest / unit, towards zero; the remainder stays in rest.
int TakeWhole(long long& rest, long long unit) {
  const long long whole = rest / unit;
  rest -= whole * unit;
  return static_cast<int>(whole);
}

}  // namespace

Mickeys MickeyScaler::MoveTo(int x, int y, int mickeysPerCellX, int mickeysPerCellY) {
  if (!known_) {
    known_ = true;
    x_ = x;
    y_ = y;
    return {};
  }
  restX_ += static_cast<long long>(x - x_) * mickeysPerCellX;
  restY_ += static_cast<long long>(y - y_) * mickeysPerCellY * platform::kTextRows;
  x_ = x;
  y_ = y;
  return {TakeWhole(restX_, kCellWidth), TakeWhole(restY_, kLogicalHeight)};
}

}  // namespace marshwick::frontends
