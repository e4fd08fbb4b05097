#include "platform/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace marshwick::platform {

namespace {

int OpenRetrying(const std::string& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes a descriptor at the end of a scope.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;

 private:
  int fd_;
};

bool ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

OutputPort& OutputPort::operator=(OutputPort&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

OutputPort OutputPort::Open(const std::string& path, PortKind kind) {
  // Devices are opened without blocking, so that a serial port without carrier does not hang
  // the open; writes block again afterwards.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  switch (kind) {
    case PortKind::kDevice:
      flags |= O_TRUNC;  // empties a plain file standing in for a device; devices ignore it
      break;
    case PortKind::kPrintFile:
      flags |= O_CREAT | O_TRUNC | O_NOFOLLOW;
      break;
    case PortKind::kNamedFile:
      flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
      break;
  }
  const int fd = OpenRetrying(path, flags);
  if (fd < 0) return OutputPort();
  OutputPort port(fd);
  if (kind == PortKind::kPrintFile) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return OutputPort();
  }
  if (kind != PortKind::kNamedFile && !ClearNonBlocking(fd)) return OutputPort();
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
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return ::tcsetattr(fd_, TCSANOW, &settings) == 0;
}

std::size_t OutputPort::Write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void OutputPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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
  DescriptorGuard guard(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return std::nullopt;
  return BiosPrinterStatus(static_cast<std::uint8_t>(status));
}

}  // namespace marshwick::platform
