#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/file_descriptor.h"

namespace marshwick::platform {

namespace {

constexpr int kSuffixLength = 6;
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string HiddenPrefix(std::string_view name) {
  std::string prefix = ".";
  prefix += name;
  prefix += kReplacementMarker;
  return prefix;
}

// Six letters or digits, different on every call.
std::string Suffix() {
  static unsigned counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                            (static_cast<unsigned long long>(::getpid()) << 20) ^
                            (static_cast<unsigned long long>(++counter) << 40);
  std::string suffix;
  for (int i = 0; i < kSuffixLength; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    suffix += kSuffixLetters[(seed >> 33) % (sizeof kSuffixLetters - 1)];
  }
  return suffix;
}

// Makes the folder's new entry last (where the folder can be opened for reading).
void SyncFolder(int folder) {
  const FileDescriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

bool IsReplacementName(std::string_view entry, std::string_view name) {
  const std::string prefix = HiddenPrefix(name);
  if (entry.size() != prefix.size() + kSuffixLength || entry.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (char c : entry.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

TerminationSignalsHeldBack::TerminationSignalsHeldBack() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  blocked_ = ::pthread_sigmask(SIG_BLOCK, &set, &previous_) == 0;
}

TerminationSignalsHeldBack::~TerminationSignalsHeldBack() {
  if (blocked_) ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

ReplacementFile::ReplacementFile(int folder, std::string name, mode_t mode)
    : folder_(folder), name_(std::move(name)), mode_(mode) {
  fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  error_ = errno;
  // Where the folder takes no new file at all, a named one would fail the same way.
  if (error_ == EACCES || error_ == EPERM || error_ == EROFS || error_ == ENOSPC ||
      error_ == EDQUOT) {
    return;
  }
  if (CreateNamed()) error_ = 0;
}

ReplacementFile::~ReplacementFile() {
  Discard();
}

bool ReplacementFile::CreateNamed() {
  held_.emplace();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = HiddenPrefix(name_) + Suffix();
    fd_ = ::openat(folder_, temporary_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  error_ = errno;
  temporary_.clear();
  held_.reset();
  return false;
}

// Gives the unnamed file a name in the folder.
bool ReplacementFile::LinkAs(const std::string& name) {
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  if (::linkat(AT_FDCWD, source.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Without /proc, the descriptor itself (which needs a capability).
  return errno == ENOENT && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool ReplacementFile::GiveName() {
  held_.emplace();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = HiddenPrefix(name_) + Suffix();
    if (LinkAs(temporary_)) return true;
    if (errno != EEXIST) break;
  }
  temporary_.clear();
  held_.reset();
  return false;
}

// Copies what was written to the unnamed file into a named one, for a system where an
// unnamed file cannot be given a name.
bool ReplacementFile::CopyToNamed() {
  const int unnamed = fd_;
  fd_ = -1;
  const int reader =
      ::open(("/proc/self/fd/" + std::to_string(unnamed)).c_str(), O_RDONLY | O_CLOEXEC);
  ::close(unnamed);
  if (reader < 0 || !CreateNamed()) {
    if (reader >= 0) ::close(reader);
    error_ = errno;
    return false;
  }
  char buffer[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(fd_, buffer, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  if (!ok) error_ = errno;
  ::close(reader);
  return ok;
}

bool ReplacementFile::Commit(bool replaceExisting) {
  if (fd_ < 0) return false;
  bool ok = ::fchmod(fd_, mode_) == 0 && ::fsync(fd_) == 0;
  if (ok && !replaceExisting && temporary_.empty()) {
    // An unnamed file takes a free name directly, with no other name on the way.
    if (LinkAs(name_)) {
      ok = ::close(fd_) == 0;
      if (!ok) error_ = errno;
      fd_ = -1;
      if (!ok) ::unlinkat(folder_, name_.c_str(), 0);
      SyncFolder(folder_);
      return ok;
    }
    if (errno == EEXIST) {
      error_ = EEXIST;
      Discard();
      return false;
    }
  }
  if (ok && temporary_.empty() && !GiveName()) ok = CopyToNamed() && ::fsync(fd_) == 0;
  if (!ok && error_ == 0) error_ = errno;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && ok) {
    error_ = errno;
    ok = false;
  }
  if (ok && replaceExisting &&
      ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
    error_ = errno;
    ok = false;
  }
  if (ok && !replaceExisting) {
    // A second name, then the hidden one goes: the free name is never taken from another.
    if (::linkat(folder_, temporary_.c_str(), folder_, name_.c_str(), 0) != 0) {
      error_ = errno;
      ok = false;
    } else {
      ::unlinkat(folder_, temporary_.c_str(), 0);
    }
  }
  if (!ok) {
    Discard();
    return false;
  }
  temporary_.clear();
  held_.reset();
  SyncFolder(folder_);
  return true;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  held_.reset();
}

}  // namespace marshwick::platform
