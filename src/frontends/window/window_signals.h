// The process's signals while a window is open: SIGINT, SIGTERM and SIGHUP ask the program
// to end in order, as closing the window does. The handlers only set a flag, which the front
// end takes while pumping; the same signal again before the flag was taken (the program does
// not react) is delivered as it would have been.
#pragma once

namespace marshwick::frontends::window_signals {

// Installs the handlers (instead of SDL's own, which know nothing of SIGHUP).
void Install();
// Puts the previous handlers back.
void Uninstall();
// Whether one of the signals came since the last call (the request is taken).
bool TakeShutdownRequest();

}  // namespace marshwick::frontends::window_signals
