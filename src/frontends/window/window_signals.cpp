#include "frontends/window/window_signals.h"

#include <signal.h>

#include <csignal>

namespace marshwick::frontends::window_signals {

namespace {

constexpr int kShutdownSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalLimit = 65;

struct sigaction gPrevious[kSignalLimit];
bool gInstalled[kSignalLimit] = {};
volatile sig_atomic_t gShutdown = 0;

void OnShutdown(int signal) {
  if (gShutdown == 0) {
    gShutdown = 1;
    return;
  }
  // Asked twice: the signal takes its course.
  sigaction(signal, &gPrevious[signal], nullptr);
  raise(signal);
}

}  // namespace

void Install() {
  gShutdown = 0;
  for (const int s : kShutdownSignals) {
    struct sigaction action {};
    action.sa_handler = OnShutdown;
    action.sa_flags = 0;  // no SA_RESTART: a signal may cut the front end's wait short
    sigemptyset(&action.sa_mask);
    if (sigaction(s, &action, &gPrevious[s]) == 0) gInstalled[s] = true;
  }
}

void Uninstall() {
  for (int s = 0; s < kSignalLimit; ++s) {
    if (!gInstalled[s]) continue;
    sigaction(s, &gPrevious[s], nullptr);
    gInstalled[s] = false;
  }
}

bool TakeShutdownRequest() {
  if (gShutdown == 0) return false;
  gShutdown = 0;
  return true;
}

}  // namespace marshwick::frontends::window_signals
