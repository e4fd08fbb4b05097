#include "platform/standard_output.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace marshwick::platform {

namespace {

// Whether fd is a pipe or socket whose reading end is gone.
bool ReaderGone(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    return false;
  }
  pollfd p{fd, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace

void EndByBrokenPipe() {
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGPIPE);
  ::_exit(128 + SIGPIPE);  // only if the signal did not end the process
}

bool StandardOutputReaderGone() {
  return ReaderGone(STDOUT_FILENO);
}

int FinishStandardOutput(int status, std::ostream& out, const std::string& who) {
  out.flush();
  bool failed = !out.good();
  errno = 0;
  if (std::fflush(stdout) != 0) failed = true;
  int error = errno;
  if (std::ferror(stdout) != 0) failed = true;
  const bool readerGone = failed && StandardOutputReaderGone();
  // Closing shows the errors some file systems keep until then. A standard output that was
  // never open is no failure when nothing was written to it.
  if (::close(STDOUT_FILENO) != 0 && errno != EBADF) {
    failed = true;
    error = errno;
  }
  if (!failed) return status;
  if (error == EPIPE || readerGone) EndByBrokenPipe();
  const char* reason =
      error != 0 ? std::strerror(error) : "a write failed, the output is incomplete";
  std::fprintf(stderr, "%s: cannot write the output: %s\n", who.c_str(), reason);
  return status != 0 ? status : 2;
}

}  // namespace marshwick::platform
