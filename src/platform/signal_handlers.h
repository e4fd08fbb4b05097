// The one way the front ends install signal handlers. Each handler installed remembers the
// one before it, which Restore puts back; the handlers never restart an interrupted call, so
// that a signal cuts the front end's wait short.
#pragma once

#include <signal.h>

namespace marshwick::platform {

class SignalHandlers {
 public:
  using Handler = void (*)(int signal, siginfo_t* info, void* context);

  SignalHandlers() = default;
  ~SignalHandlers() { RestoreAll(); }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Installs handler for signal. With onlyIfDefault, only while the signal has its default
  // action (nobody else handles or ignores it). True when it was installed.
  bool Install(int signal, Handler handler, bool onlyIfDefault = false);
  // Puts the handler before ours back for signal; safe in a signal handler.
  void Restore(int signal);
  // Puts every handler before ours back.
  void RestoreAll();

 private:
  static constexpr int kSignalLimit = 65;
  struct sigaction previous_[kSignalLimit] {};
  volatile sig_atomic_t installed_[kSignalLimit] = {};
};

}  // namespace marshwick::platform
