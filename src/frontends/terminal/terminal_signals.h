// The process's signals while the terminal is in screen mode. SIGTERM and SIGHUP ask the
// program to end in order, and so does SIGINT (the front end takes it; the keyboard's Ctrl-C
// is a key, not a signal, in raw mode); the handlers only set flags, which the front end takes
// while pumping. SIGTSTP (kill -TSTP, or Ctrl-Z where the terminal sends it as a signal) asks the
// front end to suspend the program, which it does by StopProcess once the terminal is given back;
// SIGCONT, after any stop, asks it to draw the screen again. A fatal signal (a crash, abort, or a
// second SIGTERM/SIGHUP before the first was taken) puts the terminal back at once with
// async-signal-safe calls and is then delivered as it would have been.
#pragma once

#include <termios.h>

#include <string_view>

namespace marshwick::frontends::terminal_signals {

// Installs the handlers. modes are the terminal's settings to put back on fd in an
// emergency. Call before curses starts, so that it keeps its hands off these signals.
void Install(int fd, const termios& modes);
// The bytes that end screen mode (mouse reports off, attributes, cursor, keypad, main
// screen), written in an emergency before the settings are put back.
void SetRestoreSequence(std::string_view bytes);
// Puts the previous handlers back.
void Uninstall();

// Whether SIGTERM/SIGHUP came since the last call (the request is taken).
bool TakeShutdownRequest();
// Whether SIGINT came since the last call.
bool TakeBreakRequest();
// Whether SIGTSTP came since the last call.
bool TakeSuspendRequest();
// Whether SIGCONT came since the last call.
bool TakeContinued();
// Stops the process as the default SIGTSTP would, and returns when it is continued.
void StopProcess();

// Whether the terminal was already put back by a fatal signal.
bool EmergencyRestoreDone();

}  // namespace marshwick::frontends::terminal_signals
