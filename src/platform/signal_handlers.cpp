/*
 * Swaps signal actions in and out with sigaction, keeping for each signal the action to put back
 * and a flag that says whether one is held. Install sets the flag and Restore clears it, so
 * restoring a second time does nothing.
 */
#include "platform/signal_handlers.h"

namespace marshwick::platform {

bool SignalHandlers::Install(int signal, Handler handler, bool onlyIfDefault) {
  if (signal <= 0 || signal >= kSignalLimit) return false;
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0) return false;
  // A handler set with SA_SIGINFO sits in sa_sigaction, so sa_handler is compared only when that
  // flag is off.
  const bool isDefault = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
  if (onlyIfDefault && !isDefault) return false;
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  if (::sigaction(signal, &action, &before) != 0) return false;
  // Installed twice, the first handler before ours stays the one to put back.
  if (installed_[signal] == 0) previous_[signal] = before;
  installed_[signal] = 1;
  return true;
}

void SignalHandlers::Restore(int signal) {
  if (signal <= 0 || signal >= kSignalLimit || installed_[signal] == 0) return;
  ::sigaction(signal, &previous_[signal], nullptr);
  installed_[signal] = 0;
}

void SignalHandlers::RestoreAll() {
  for (int s = 1; s < kSignalLimit; ++s) Restore(s);
}

}  // namespace marshwick::platform
