/*
 * Closes owned descriptors and carries a write through partial and interrupted calls until every
 * byte is taken or one fails.
 */
#include "platform/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace marshwick::platform {

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool FileDescriptor::Close() {
  const int fd = fd_;
  // Given up before the close, so the destructor cannot close the same number again.
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace marshwick::platform
