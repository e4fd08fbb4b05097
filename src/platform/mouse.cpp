#include "platform/mouse.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace marshwick::platform {

bool MouseDriver::Reset() {
  mask_ = 0;
  handler_ = nullptr;
  counterX_ = counterY_ = 0;
  ratioX_ = 8;
  ratioY_ = 16;
  xMin_ = 0;
  xMax_ = 639;
  yMin_ = 0;
  yMax_ = 199;
  x_ = 320;
  y_ = 100;
  restX_ = restY_ = 0;
  buttons_ = 0;
  return present_;
}

void MouseDriver::SetEventHandler(int mask, Handler handler) {
  mask_ = mask;
  handler_ = std::move(handler);
}

void MouseDriver::ReadMotionCounters(int& dx, int& dy) {
  dx = counterX_;
  dy = counterY_;
  counterX_ = counterY_ = 0;
}

void MouseDriver::SetMickeyRatio(int horizontal, int vertical) {
  ratioX_ = std::max(horizontal, 1);
  ratioY_ = std::max(vertical, 1);
}

void MouseDriver::SetRange(int xMin, int xMax, int yMin, int yMax) {
  xMin_ = std::min(xMin, xMax);
  xMax_ = std::max(xMin, xMax);
  yMin_ = std::min(yMin, yMax);
  yMax_ = std::max(yMin, yMax);
  x_ = std::clamp(x_, xMin_, xMax_);
  y_ = std::clamp(y_, yMin_, yMax_);
}

namespace {

// a + b, held at the ends of int's range instead of overflowing.
int SaturatingAdd(int a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}

// Moves a pointer coordinate by mickeys at ratio mickeys per 8 pixels, keeping the remainder
// in rest; wide arithmetic, so that no move can overflow.
int MoveAxis(int position, int mickeys, int ratio, int& rest, int low, int high) {
  const std::int64_t eighths = static_cast<std::int64_t>(rest) + std::int64_t{mickeys} * 8;
  const std::int64_t moved =
      std::clamp<std::int64_t>(std::int64_t{position} + eighths / ratio, low, high);
  rest = static_cast<int>(eighths % ratio);
  return static_cast<int>(moved);
}

}  // namespace

void MouseDriver::Move(int dxMickeys, int dyMickeys) {
  if (!present_ || (dxMickeys == 0 && dyMickeys == 0)) return;
  // The counters stop at the ends of their range, as the pointer stops at its edges.
  counterX_ = SaturatingAdd(counterX_, dxMickeys);
  counterY_ = SaturatingAdd(counterY_, dyMickeys);
  // ratio mickeys move the pointer 8 pixels; remainders carry over to the next move
  x_ = MoveAxis(x_, dxMickeys, ratioX_, restX_, xMin_, xMax_);
  y_ = MoveAxis(y_, dyMickeys, ratioY_, restY_, yMin_, yMax_);
  Notify(mouse_event::kMoved);
}

void MouseDriver::Press(MouseButton button) {
  if (!present_) return;
  const int b = static_cast<int>(button);
  buttons_ |= 1 << b;
  static constexpr int kConditions[] = {mouse_event::kLeftPressed, mouse_event::kRightPressed,
                                        mouse_event::kMiddlePressed};
  Notify(kConditions[b]);
}

void MouseDriver::Release(MouseButton button) {
  if (!present_) return;
  const int b = static_cast<int>(button);
  buttons_ &= ~(1 << b);
  static constexpr int kConditions[] = {mouse_event::kLeftReleased, mouse_event::kRightReleased,
                                        mouse_event::kMiddleReleased};
  Notify(kConditions[b]);
}

void MouseDriver::Notify(int condition) {
  if (!handler_ || (mask_ & condition) == 0) return;
  MouseRegisters r;
  r.condition = static_cast<std::uint16_t>(condition);
  r.buttons = static_cast<std::uint16_t>(buttons_);
  r.x = static_cast<std::uint16_t>(x_);
  r.y = static_cast<std::uint16_t>(y_);
  handler_(r);
}

}  // namespace marshwick::platform
