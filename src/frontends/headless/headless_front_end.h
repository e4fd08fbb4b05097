// The headless front end: no display. Input comes from a script, and `snap NAME` writes the
// screen to NAME.txt (25 rows as UTF-8) and NAME.attr (25 rows of 80 hexadecimal attributes)
// in the output folder, or in graphics mode the picture to NAME.png and its texts to NAME.txt
// (see PictureTexts). Delays take no real
// time. When the script runs out the program is asked to end as on Quit. SIGTERM and SIGHUP
// ask it to end in order, and so does SIGINT, as in every front end
// (the script's Ctrl+C key is the break request).
//
// Script: tokens separated by blanks or line ends; '#' starts a comment.
//   Enter Esc Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del
//   Ctrl+Left Ctrl+Right Alt+X Alt+D Alt+Q Alt+E Alt+H F1..F10 Ctrl+C
//   "text"            typed character by character (\" and \\ inside)
//   x                 a single character is typed as it is
//   x                 a single character is typed as it is
//   mouse DX DY       mouse movement in mickeys (each -32768..32767, the driver's registers)
//   click left|right|middle   a button press and release
//   snap NAME         the screen as it is when the program next waits for input
#pragma once

#include <signal.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/machine.h"
#include "platform/signal_handlers.h"

namespace marshwick::frontends {

struct ScriptStep {
  enum class Kind { kPlainKey, kExtendedKey, kBreak, kMouseMove, kClick, kSnap };
  Kind kind = Kind::kPlainKey;
  int code = 0;  // key code, or button (0 left, 1 right, 2 middle)
  int dx = 0;
  int dy = 0;
  std::string name;  // snap name
};

// The most a script file may hold.
inline constexpr std::size_t kScriptSizeLimit = 1024 * 1024;

// Reads a script file: a regular file of at most kScriptSizeLimit bytes, read without
// blocking. False with the reason in error otherwise.
[[nodiscard]] bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// Parses a script; on error returns false with "line N: ..." in error.
[[nodiscard]] bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps,
                               std::string& error);
// The code of a key name: {code, extended}; code -1 for an unknown name, -2 for Ctrl+C.
std::pair<int, bool> KeyFromName(const std::string& name);

// The screen's text rows as UTF-8 and its attributes as hexadecimal rows.
std::string ScreenText(const platform::TextVideo& video);
std::string ScreenAttributes(const platform::TextVideo& video);
// The texts on the graphics picture, one a line in the order they were drawn, after a header
// line: x, y, the box (left, top, right, bottom), colour, font, size, direction,
// justification (horizontal,vertical) and the text in UTF-8, separated by tabs.
std::string PictureTexts(const platform::Graphics& graphics);

class HeadlessFrontEnd : public platform::FrontEnd {
 public:
  HeadlessFrontEnd(platform::Machine& pc, std::vector<ScriptStep> steps,
                   std::filesystem::path outputFolder);
  ~HeadlessFrontEnd() override;
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  void Pump(bool wait) override;
  void Sleep(int milliseconds) override;
  void Tone(int hertz) override;

  // A snapshot that could not be written, if any ("" when all went well).
  const std::string& Failure() const { return failure_; }
  // Takes the signals that came since the last call into the machine's requests.
  void TakeSignals();
  int Tones() const { return tones_; }

 private:
  void Snap(const std::string& name);

  platform::Machine& pc_;
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::filesystem::path outputFolder_;
  std::string failure_;
  int tones_ = 0;
  platform::SignalHandlers signals_;
};

}  // namespace marshwick::frontends
