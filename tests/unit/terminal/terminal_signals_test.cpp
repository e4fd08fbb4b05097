#include "frontends/terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace marshwick::frontends {
namespace {

struct Outcome {
  int exitCode = -1;  // when the child exited
  int signal = 0;     // when a signal ended it
  std::string written;
};

// Runs body in a child process with the handlers installed; a pipe stands in for the
// terminal and receives what an emergency restore writes.
Outcome InChild(const std::function<int()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    terminal_signals::Install(fds[1], termios{});
    terminal_signals::SetRestoreSequence("restored");
    _exit(body());
  }
  close(fds[1]);
  Outcome outcome;
  char buffer[64];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
    outcome.written.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

TEST(TerminalSignals, FatalSignalRestoresThenEndsTheProcess) {
  const Outcome outcome = InChild([] {
    raise(SIGUSR1);
    return 0;  // not reached: the signal ends the child
  });
  EXPECT_EQ(outcome.signal, SIGUSR1);
  EXPECT_EQ(outcome.written, "restored");
}

TEST(TerminalSignals, TerminationIsARequestUntilItComesTwice) {
  const Outcome taken = InChild([] {
    raise(SIGTERM);
    if (!terminal_signals::TakeShutdownRequest()) return 1;
    if (terminal_signals::TakeShutdownRequest()) return 2;  // taken once only
    raise(SIGHUP);  // the earlier request was taken: a new one, no emergency
    if (!terminal_signals::TakeShutdownRequest()) return 3;
    return terminal_signals::EmergencyRestoreDone() ? 4 : 0;
  });
  EXPECT_EQ(taken.exitCode, 0);
  EXPECT_EQ(taken.written, "");

  const Outcome ignored = InChild([] {
    raise(SIGTERM);
    raise(SIGTERM);  // the program did not take the first
    return 0;
  });
  EXPECT_EQ(ignored.signal, SIGTERM);
  EXPECT_EQ(ignored.written, "restored");
}

TEST(TerminalSignals, InterruptIsABreakRequest) {
  const Outcome outcome = InChild([] {
    raise(SIGINT);
    if (!terminal_signals::TakeBreakRequest()) return 1;
    return terminal_signals::TakeBreakRequest() ? 2 : 0;
  });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.written, "");
}

TEST(TerminalSignals, UninstallPutsThePreviousHandlersBack) {
  const Outcome outcome = InChild([] {
    terminal_signals::Uninstall();
    raise(SIGUSR1);  // the default again: ends the child without a restore
    return 0;
  });
  EXPECT_EQ(outcome.signal, SIGUSR1);
  EXPECT_EQ(outcome.written, "");
}

}  // namespace
}  // namespace marshwick::frontends
