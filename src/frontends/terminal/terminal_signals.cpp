#include "frontends/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "platform/signal_handlers.h"

namespace marshwick::frontends::terminal_signals {

namespace {

// Signals that end the process and always get the emergency restore first; the previous
// handler (a sanitizer's, say) still sees them afterwards.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                 SIGABRT, SIGTRAP, SIGSYS, SIGQUIT};
// Signals that end the process by default; handled only while nobody else handles them.
constexpr int kDefaultFatalSignals[] = {SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                                        SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr int kShutdownSignals[] = {SIGTERM, SIGHUP};

platform::SignalHandlers gHandlers;

volatile sig_atomic_t gShutdown = 0;
volatile sig_atomic_t gBreak = 0;
volatile sig_atomic_t gSuspend = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gRestored = 0;
volatile sig_atomic_t gActive = 0;

int gFd = -1;
termios gModes{};
char gSequence[1024];
volatile sig_atomic_t gSequenceLength = 0;

void EmergencyRestore() {
  if (gRestored != 0 || gActive == 0) return;
  gRestored = 1;
  const char* p = gSequence;
  auto left = static_cast<size_t>(gSequenceLength);
  while (left > 0) {
    const ssize_t n = write(gFd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  tcsetattr(gFd, TCSANOW, &gModes);
}

// Restores the terminal, puts the previous handler back and lets the signal take its
// course: a signal sent by someone is raised again (it arrives when this handler returns);
// a fault happens again when the faulting instruction is retried.
void Fatal(int signal, const siginfo_t* info) {
  EmergencyRestore();
  gHandlers.Restore(signal);
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnFatal(int signal, siginfo_t* info, void* /*context*/) {
  Fatal(signal, info);
}

void OnShutdown(int signal, siginfo_t* info, void* /*context*/) {
  if (gShutdown != 0) {
    Fatal(signal, info);  // asked twice: the program does not react
  } else {
    gShutdown = 1;
  }
}

void OnInterrupt(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  gBreak = 1;
}

void OnSuspend(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  gSuspend = 1;
}

void OnContinue(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  gContinued = 1;
}

}  // namespace

void Install(int fd, const termios& modes) {
  gFd = fd;
  gModes = modes;
  gShutdown = 0;
  gBreak = 0;
  gSuspend = 0;
  gContinued = 0;
  gRestored = 0;
  gSequenceLength = 0;
  gActive = 1;
  for (int s : kFatalSignals) gHandlers.Install(s, OnFatal);
  for (int s : kDefaultFatalSignals) gHandlers.Install(s, OnFatal, /*onlyIfDefault=*/true);
  for (int s : kShutdownSignals) gHandlers.Install(s, OnShutdown);
  gHandlers.Install(SIGINT, OnInterrupt);
  gHandlers.Install(SIGTSTP, OnSuspend);
  gHandlers.Install(SIGCONT, OnContinue);
}

void SetRestoreSequence(std::string_view bytes) {
  gSequenceLength = 0;
  const size_t n = std::min(bytes.size(), sizeof gSequence);
  std::memcpy(gSequence, bytes.data(), n);
  gSequenceLength = static_cast<sig_atomic_t>(n);
}

void Uninstall() {
  gActive = 0;
  gHandlers.RestoreAll();
}

bool TakeShutdownRequest() {
  if (gShutdown == 0) return false;
  gShutdown = 0;
  return true;
}

bool TakeBreakRequest() {
  if (gBreak == 0) return false;
  gBreak = 0;
  return true;
}

bool TakeSuspendRequest() {
  if (gSuspend == 0) return false;
  gSuspend = 0;
  return true;
}

bool TakeContinued() {
  if (gContinued == 0) return false;
  gContinued = 0;
  return true;
}

void StopProcess() {
  // The default action stops the process; the handler comes back once it runs on.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous;
  sigprocmask(SIG_UNBLOCK, &tstp, &previous);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  gSuspend = 0;
}

bool EmergencyRestoreDone() {
  return gRestored != 0;
}

}  // namespace marshwick::frontends::terminal_signals
