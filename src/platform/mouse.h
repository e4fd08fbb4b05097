// The mouse driver: reset, an event handler called with the driver's registers for the
// events of its mask, motion counters in mickeys, the mickey-to-pixel ratio and the
// pointer's range. Front ends feed it movement (in mickeys) and button changes.
#pragma once

#include <cstdint>
#include <functional>

namespace marshwick::platform {

// Condition mask bits of the driver's events.
namespace mouse_event {
inline constexpr int kMoved = 1;
inline constexpr int kLeftPressed = 2;
inline constexpr int kLeftReleased = 4;
inline constexpr int kRightPressed = 8;
inline constexpr int kRightReleased = 16;
inline constexpr int kMiddlePressed = 32;
inline constexpr int kMiddleReleased = 64;
}  // namespace mouse_event

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

struct MouseRegisters {
  std::uint16_t condition = 0;
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

class MouseDriver {
 public:
  using Handler = std::function<void(const MouseRegisters&)>;

  // Whether a mouse is attached; front ends say so when they start.
  void SetPresent(bool present) { present_ = present; }
  bool Present() const { return present_; }

  // Resets the driver: no handler, counters cleared, ratio 8 x 16, range 0..639 x 0..199,
  // pointer in the centre. Returns true when a mouse is present.
  bool Reset();
  void SetEventHandler(int mask, Handler handler);
  // The motion counters since the last read, in mickeys; reading clears them.
  void ReadMotionCounters(int& dx, int& dy);
  void SetMickeyRatio(int horizontal, int vertical);
  int MickeysPerEightPixelsX() const { return ratioX_; }
  int MickeysPerEightPixelsY() const { return ratioY_; }
  void SetRange(int xMin, int xMax, int yMin, int yMax);
  int X() const { return x_; }
  int Y() const { return y_; }
  int XMin() const { return xMin_; }
  int XMax() const { return xMax_; }
  int YMin() const { return yMin_; }
  int YMax() const { return yMax_; }

  // Physical events, from the front end.
  void Move(int dxMickeys, int dyMickeys);
  void Press(MouseButton button);
  void Release(MouseButton button);

 private:
  void Notify(int condition);

  bool present_ = false;
  int mask_ = 0;
  Handler handler_;
  int counterX_ = 0;
  int counterY_ = 0;
  int ratioX_ = 8;
  int ratioY_ = 16;
  int xMin_ = 0, xMax_ = 639, yMin_ = 0, yMax_ = 199;
  int x_ = 320, y_ = 100;
  int restX_ = 0, restY_ = 0;  // mickeys not yet turned into pixels
  int buttons_ = 0;
};

}  // namespace marshwick::platform
