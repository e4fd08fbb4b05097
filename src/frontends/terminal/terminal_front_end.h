// The terminal front end: shows the PC's text screen in a terminal through curses (wide
// characters, PC colours) and turns the terminal's keys and mouse reports into PC keys and
// mouse-driver events; while the PC is in a graphics mode it shows the framebuffer instead.
// While it is open the terminal is in screen mode on the alternate screen; closing it, or any
// way the process ends, gives the terminal back as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "frontends/terminal/graphics_mode.h"
#include "platform/machine.h"

namespace marshwick::frontends {

class TerminalFrontEnd final : public platform::FrontEnd {
 public:
  // Takes over the terminal (standard input and output when both are terminals, otherwise
  // /dev/tty) and attaches itself to pc, which must outlive it. On failure returns null and
  // says why in error. One front end at a time can hold the terminal. pixels says how the
  // graphics modes are shown: kAuto takes sixel or kitty images where the terminal's
  // description has them, and Unicode symbols otherwise.
  static std::unique_ptr<TerminalFrontEnd> Open(platform::Machine& pc, std::string& error,
                                                PixelMode pixels = PixelMode::kAuto);
  // Gives the terminal back, then prints the console text held back meanwhile.
  ~TerminalFrontEnd() override;

  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  // Whether the terminal shows colours; on one that does not, the program's monochrome
  // display is the one whose highlight can be seen.
  bool ShowsColour() const;

  void Pump(bool wait) override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz) override;
  void WriteConsole(std::string_view text) override;

  // The curses side of the front end, known only to its implementation.
  struct State;

 private:
  explicit TerminalFrontEnd(platform::Machine& pc);

  // Ends screen mode; safe to call more than once (the destructor and the exit hook).
  void Restore();
  static void RestoreAtExit();

  platform::Machine& pc_;
  std::unique_ptr<State> state_;
};

}  // namespace marshwick::frontends
