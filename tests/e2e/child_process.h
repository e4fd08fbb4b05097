// Runs the real marshwick binary with more control than RunBinary: as an unprivileged user
// (through setpriv when the tests run as root), with a hook that prepares the child before
// it starts (limits, signals, its standard output), and in the background so that a test can
// act on it while it runs. Every child is ended by its id.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace marshwick::e2e {

inline constexpr uid_t kNobody = 65534;

// Whether the child can run as an unprivileged user: the tests run as root and setpriv is
// there, or they run unprivileged already.
inline bool CanRunUnprivileged() {
  return ::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) == 0;
}

// Gives the folder (and everything in it) to the unprivileged user, when running as root.
inline void GiveToNobody(const std::filesystem::path& path) {
  if (::geteuid() != 0) return;
  if (::chown(path.c_str(), kNobody, kNobody) != 0) return;
  if (!std::filesystem::is_directory(path)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return;
  }
}

struct ChildOptions {
  std::vector<std::string> args;
  std::filesystem::path folder;
  bool unprivileged = false;
  // Runs in the child before it starts the program (after standard input and output have
  // been pointed at /dev/null and the folder's .stdout and .stderr).
  std::function<void()> prepare;
  std::vector<std::string> environment;  // NAME=VALUE
  // Where .stdout and .stderr go (default: folder).
  std::filesystem::path outputFolder;
};

// A running child; killed (by its id) if it is still running when the object goes.
class Child {
 public:
  explicit Child(const ChildOptions& options)
      : folder_(options.outputFolder.empty() ? options.folder : options.outputFolder) {
    const std::filesystem::path outPath = folder_ / ".stdout";
    const std::filesystem::path errPath = folder_ / ".stderr";
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (::chdir(options.folder.c_str()) != 0) ::_exit(126);
    for (const std::string& e : options.environment) ::putenv(const_cast<char*>(e.c_str()));
    std::FILE* in = std::freopen("/dev/null", "r", stdin);
    std::FILE* out = std::freopen(outPath.c_str(), "w", stdout);
    std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    if (in == nullptr || out == nullptr || err == nullptr) ::_exit(126);
    if (::geteuid() == 0 && options.unprivileged) {
      if (::chown(outPath.c_str(), kNobody, kNobody) != 0) ::_exit(126);
      if (::chown(errPath.c_str(), kNobody, kNobody) != 0) ::_exit(126);
    }
    if (options.prepare) options.prepare();
    std::vector<std::string> words;
    if (::geteuid() == 0 && options.unprivileged) {
      words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    words.push_back(MARSHWICK_BINARY);
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ~Child() {
    if (pid_ > 0 && !done_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal) const {
    if (pid_ > 0 && !done_) ::kill(pid_, signal);
  }
  // Waits up to limit for the child to end; false (and it still runs) when it did not.
  bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done_) {
      if (pid_ <= 0) return false;
      const pid_t got = ::waitpid(pid_, &status_, WNOHANG);
      if (got == pid_) {
        done_ = true;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // The exit status, or -1 when it did not exit normally.
  int Status() const { return done_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // The signal that ended it, or 0.
  int TermSignal() const { return done_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
  std::string Out() const { return ReadText(folder_ / ".stdout"); }
  std::string Err() const { return ReadText(folder_ / ".stderr"); }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool done_ = false;
};

// Polls condition every 10 ms until it holds or limit passes.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Mounts a full file system of one page on mountPoint, for this process alone: in a mount
// namespace of its own (inside a user namespace of its own when not root), so that nothing
// outside it sees the mount. Writes there then fail with ENOSPC, as on a full disk. For the
// child (ChildOptions::prepare); false where namespaces are not allowed.
inline bool EnterFullFileSystem(const std::filesystem::path& mountPoint) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  if (uid != 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount("marshwick-full", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=4k,mode=0777") != 0) {
    return false;
  }
  const int filler = ::open((mountPoint / ".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (filler < 0) return false;
  char block[1024] = {};
  while (::write(filler, block, sizeof block) > 0) {
  }
  ::close(filler);
  return true;
}

// Whether EnterFullFileSystem works here (tried in a child of its own).
inline bool FullFileSystemPossible(const std::filesystem::path& mountPoint) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(EnterFullFileSystem(mountPoint) ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace marshwick::e2e
