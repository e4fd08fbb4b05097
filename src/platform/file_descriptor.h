// An open file descriptor that closes itself, and the write that writes everything.
#pragma once

#include <cstddef>

namespace marshwick::platform {

// Owns an open descriptor (or none: -1) and closes it when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes the one held and takes fd.
  void Reset(int fd = -1);
  // Closes it, with the result of close (a late write error shows here); true for none.
  bool Close();

 private:
  int fd_;
};

// Writes all size bytes of data, again after an interrupted write. False with errno set when
// the file takes no more (EIO for a write that takes nothing).
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace marshwick::platform
