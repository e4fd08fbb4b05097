// The window front end: shows the PC's screen in an SDL window (the text mode's cells in the
// VGA font, the graphics framebuffer stretched to 4:3) and turns the window's keys, pointer
// and buttons into PC keys and mouse-driver events. Closing the window asks the program to
// end in order; the speaker's tone is a short beep.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

struct SDL_Window;

namespace marshwick::frontends {

class WindowFrontEnd final : public platform::FrontEnd {
 public:
  // Opens the window and attaches itself to pc, which must outlive it. On failure (no
  // display, SDL cannot start) returns null and says why in error. One window at a time.
  static std::unique_ptr<WindowFrontEnd> Open(platform::Machine& pc, std::string& error);
  // Closes the window and shuts SDL down.
  ~WindowFrontEnd() override;

  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void Pump(bool wait) override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz) override;

  // The window, for reading back what it shows.
  SDL_Window* Window() const;

  // The SDL side of the front end, known only to its implementation.
  struct State;

 private:
  explicit WindowFrontEnd(platform::Machine& pc);

  platform::Machine& pc_;
  std::unique_ptr<State> state_;
};

}  // namespace marshwick::frontends
