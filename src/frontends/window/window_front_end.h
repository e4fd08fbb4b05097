// The window front end: shows the PC's screen in an SDL window (the text mode's cells in the
// VGA font, the graphics framebuffer, both scaled by whole numbers within a 4:3 area) and
// turns the window's keys, pointer and buttons into PC keys and mouse-driver events. Closing
// the window, SIGINT, SIGTERM and SIGHUP ask the program to end in order; the speaker's tone
// is a short beep. The title names the place and the date.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

struct SDL_Window;

namespace marshwick::frontends {

struct WindowOptions {
  // The SDL video drivers to try, in order. Only drivers that show a window on a display are
  // right for the program; the tests choose SDL's offscreen driver.
  std::vector<std::string> videoDrivers{"x11", "wayland"};
};

class WindowFrontEnd final : public platform::FrontEnd {
 public:
  // Opens the window and attaches itself to pc, which must outlive it. On failure (no
  // usable display, SDL cannot start) returns null and says why in error. One window at a
  // time.
  static std::unique_ptr<WindowFrontEnd> Open(platform::Machine& pc, std::string& error,
                                              const WindowOptions& options = {});
  // Closes the window and shuts SDL down.
  ~WindowFrontEnd() override;

  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Shows what changed at most once per display frame; before it waits for input it shows
  // the screen as it is.
  void Pump(bool wait) override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz) override;
  void SetTitle(std::string_view cp437Title) override;

  // The window, for reading back what it shows.
  SDL_Window* Window() const;
  // How many pictures were presented so far.
  long long Presents() const;
  // The time between two presents: one display frame.
  std::chrono::milliseconds FrameInterval() const;

  // The SDL side of the front end, known only to its implementation.
  struct State;

 private:
  explicit WindowFrontEnd(platform::Machine& pc);

  platform::Machine& pc_;
  std::unique_ptr<State> state_;
};

}  // namespace marshwick::frontends
