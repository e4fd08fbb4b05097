/*
 * Turns the first shutdown signal into a flag that the front end polls, and hands a repeat that
 * still finds the flag set back to the previous handling.
 */
#include "frontends/window/window_signals.h"

#include <signal.h>

#include <csignal>

#include "platform/signal_handlers.h"

namespace marshwick::frontends::window_signals {

namespace {

constexpr int kShutdownSignals[] = {SIGINT, SIGTERM, SIGHUP};

platform::SignalHandlers gHandlers;
// Written by the handler and read in the normal flow, hence volatile sig_atomic_t.
volatile sig_atomic_t gShutdown = 0;

void OnShutdown(int signal, siginfo_t* /*info*/, void* /*context*/) {
  if (gShutdown == 0) {
    gShutdown = 1;
    return;
  }
  // Asked twice: the signal takes its course.
  gHandlers.Restore(signal);
  raise(signal);
}

}  // namespace

void Install() {
  gShutdown = 0;
  for (const int s : kShutdownSignals) gHandlers.Install(s, OnShutdown);
}

void Uninstall() {
  gHandlers.RestoreAll();
}

bool TakeShutdownRequest() {
  if (gShutdown == 0) return false;
  // Clearing the flag makes the next signal count as a first request again.
  gShutdown = 0;
  return true;
}

}  // namespace marshwick::frontends::window_signals
