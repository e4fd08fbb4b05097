// What a front end's input means to the PC, shared by the terminal and the window: a plain
// code, an extended code (sent as 0 followed by the code), the break request, and the
// terminal's own events; and the scan code that Alt gives with a letter.
#pragma once

namespace marshwick::frontends {

struct KeyAction {
  enum class Kind {
    kPlain,     // PC code 1..255
    kExtended,  // the code after the 0
    kBreak,     // Ctrl-C
    kSuspend,   // Ctrl-Z: the terminal's suspend key (in raw mode it reaches us as a byte)
    kMouse,     // a mouse report is waiting (curses KEY_MOUSE)
    kResize,    // the terminal changed size (curses KEY_RESIZE)
  };
  Kind kind;
  int code = 0;

  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// The PC scan code that Alt gives with a letter, or 0 for anything but a letter.
int AltScanCode(char32_t letter);

}  // namespace marshwick::frontends
