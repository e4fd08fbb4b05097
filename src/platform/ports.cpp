#include "platform/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/file_descriptor.h"

namespace marshwick::platform {

namespace {

int OpenRetrying(const std::string& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool SetNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Holds SIGPIPE back while it lives, so that a reader that goes away makes the write fail
// with EPIPE instead of ending the process; a SIGPIPE raised meanwhile is taken away.
class SigPipeHeldBack {
 public:
  SigPipeHeldBack() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    blocked_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
  }
  ~SigPipeHeldBack() {
    if (!blocked_) return;
    if (!wasPending_) {
      const timespec zero{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigPipeHeldBack(const SigPipeHeldBack&) = delete;
  SigPipeHeldBack& operator=(const SigPipeHeldBack&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool wasPending_ = false;
  bool blocked_ = false;
};

}  // namespace

OutputPort& OutputPort::operator=(OutputPort&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    failure_ = other.failure_;
    settingsChanged_ = other.settingsChanged_;
    settings_ = other.settings_;
    other.fd_ = -1;
    other.settingsChanged_ = false;
  }
  return *this;
}

OutputPort OutputPort::Open(const std::string& path, PortKind kind) {
  // Devices are opened without blocking, so that a serial port without carrier does not hang
  // the open; writes do not block either (see Write).
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  switch (kind) {
    case PortKind::kDevice:
      flags |= O_TRUNC;  // empties a plain file standing in for a device; devices ignore it
      break;
    case PortKind::kPrintFile:
      flags |= O_CREAT | O_TRUNC | O_NOFOLLOW;
      break;
    case PortKind::kNamedFile:
      flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
      break;
  }
  const int fd = OpenRetrying(path, flags);
  if (fd < 0) return OutputPort();
  OutputPort port(fd);
  if (kind == PortKind::kPrintFile) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return OutputPort();
  }
  if (!SetNonBlocking(fd)) return OutputPort();
  return port;
}

bool OutputPort::IsCharacterDevice() const {
  struct stat info {};
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode);
}

bool OutputPort::SetRawMode() {
  if (fd_ < 0) return false;
  if (!::isatty(fd_)) return true;
  termios settings{};
  if (::tcgetattr(fd_, &settings) != 0) return false;
  if (!settingsChanged_) settings_ = settings;
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  if (::tcsetattr(fd_, TCSANOW, &settings) != 0) return false;
  settingsChanged_ = true;
  return true;
}

std::size_t OutputPort::Write(const std::uint8_t* data, std::size_t size, const PortWait& wait) {
  failure_ = PortFailure::kNone;
  if (fd_ < 0) {
    failure_ = PortFailure::kRefused;
    return 0;
  }
  const SigPipeHeldBack held;
  using Clock = std::chrono::steady_clock;
  const auto timeOut = std::chrono::milliseconds(wait.timeOutMilliseconds);
  auto lastProgress = Clock::now();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      failure_ = PortFailure::kRefused;
      break;
    }
    // The output takes no more for now: wait for room, a slice at a time.
    if (Clock::now() - lastProgress >= timeOut) {
      failure_ = PortFailure::kTimedOut;
      break;
    }
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait.sliceMilliseconds);
    if (wait.keepWaiting && !wait.keepWaiting()) {
      failure_ = PortFailure::kInterrupted;
      break;
    }
    if (ready > 0 && (p.revents & (POLLERR | POLLNVAL)) != 0 && (p.revents & POLLOUT) == 0) {
      failure_ = PortFailure::kRefused;  // a FIFO whose reader went away, say
      break;
    }
  }
  return done;
}

void OutputPort::Close() {
  if (fd_ >= 0) {
    // The device is left as it was found. At once, not after draining, which a stalled
    // port would never finish; the bytes written were processed as they were queued.
    if (settingsChanged_) ::tcsetattr(fd_, TCSANOW, &settings_);
    ::close(fd_);
  }
  fd_ = -1;
  settingsChanged_ = false;
}

std::uint8_t BiosPrinterStatus(std::uint8_t statusRegister) {
  return static_cast<std::uint8_t>((statusRegister & 0xF8) ^
                                   (kPrinterAcknowledge | kPrinterIoError));
}

std::optional<std::uint8_t> QueryParallelPortStatus(const std::string& devicePath) {
  // Asking does not print, so the port is opened for reading where that is allowed, and
  // without the printer driver's checks that would refuse the open of a printer in trouble.
  const int common = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  int fd = OpenRetrying(devicePath, O_RDONLY | common);
  if (fd < 0 && errno == EACCES) fd = OpenRetrying(devicePath, O_WRONLY | common);
  if (fd < 0) return std::nullopt;
  const FileDescriptor guard(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return std::nullopt;
  return BiosPrinterStatus(static_cast<std::uint8_t>(status));
}

}  // namespace marshwick::platform
