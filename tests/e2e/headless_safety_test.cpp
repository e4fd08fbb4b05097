// The headless front end against hostile input and signals: scripts that are not files, and
// SIGTERM, SIGINT and a vanishing reader while a print waits on a port that takes no data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

TEST(HeadlessSafety, ScriptsThatAreNotSmallFilesAreRefused) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "folder");
  ASSERT_EQ(::mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  std::ofstream(folder.Path() / "huge") << std::string(2 * 1024 * 1024, ' ');
  struct Case {
    const char* name;
    const char* message;
  };
  std::vector<Case> cases = {
      {"folder", "is a folder"},
      {"fifo", "is not a regular file"},
      {"huge", "is larger than"},
      {"missing", "cannot read the script"},
  };
  // The zero device's numbers, made here (root only).
  if (::mknod((folder.Path() / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0) {
    cases.push_back({"zero", "is not a regular file"});
  }
  for (const Case& c : cases) {
    ChildOptions options;
    options.args = {"--headless", "--script", c.name};
    options.folder = folder.Path();
    Child run(options);
    ASSERT_TRUE(run.Wait(std::chrono::seconds(20))) << c.name << " blocked";
    EXPECT_EQ(run.Status(), 2) << c.name;
    EXPECT_NE(run.Err().find(c.message), std::string::npos) << run.Err();
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "userpro.fil"));
}

TEST(HeadlessSafety, AHugeMouseMoveIsRefused) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "mouse 268435456 0 Esc");
  EXPECT_EQ(run.result.status, 2);
  EXPECT_NE(run.result.err.find("-32768 to 32767"), std::string::npos) << run.result.err;
}

constexpr char kPortProfile[] =
    "A A A  46 LPT1        LAT    LON  TimeZone \r\n"
    "........NAME........ ##,## ###,## ##\r\n"
    "My Cabin             47,05 122,30  8\r\n";

// A headless run printing the chart on LPT1, which is a FIFO in the folder whose reader
// takes nothing and holds one page of data at most.
class StalledPrint {
 public:
  explicit StalledPrint(const std::string& script) {
    std::ofstream(folder_.Path() / "userpro.fil", std::ios::binary) << kPortProfile;
    fifo_ = folder_.Path() / "lp";
    if (::mkfifo(fifo_.c_str(), 0600) != 0) return;
    reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0) return;
    ::fcntl(reader_, F_SETPIPE_SZ, 4096);
    std::filesystem::create_directories(folder_.Path() / "snaps");
    std::ofstream(folder_.Path() / "keys.txt") << script;
    ChildOptions options;
    options.args = {"--headless", "--script", "keys.txt",        "--out",
                    "snaps",      "--clock",  "1994-06-21T08:00"};
    options.folder = folder_.Path();
    environment_ = "MARSHWICK_LPT1=" + fifo_.string();
    options.environment = {environment_};
    child_ = std::make_unique<Child>(options);
  }
  ~StalledPrint() {
    child_.reset();
    if (reader_ >= 0) ::close(reader_);
  }
  StalledPrint(const StalledPrint&) = delete;
  StalledPrint& operator=(const StalledPrint&) = delete;

  bool Started() const { return child_ != nullptr; }
  // Waits until the print has filled the FIFO.
  bool PrintWaits() const {
    return Eventually([&] {
      pollfd p{reader_, POLLIN, 0};
      int queued = 0;
      return ::poll(&p, 1, 0) == 1 && ::ioctl(reader_, FIONREAD, &queued) == 0 && queued >= 4096;
    });
  }
  void CloseReader() {
    ::close(reader_);
    reader_ = -1;
  }
  Child& Run() { return *child_; }
  std::filesystem::path Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  std::filesystem::path fifo_;
  std::string environment_;
  int reader_ = -1;
  std::unique_ptr<Child> child_;
};

// SIGTERM and SIGINT from outside end the run in order, as in every front end: the print
// is given up, the profile written, and the rest of the script is not played.
TEST(HeadlessSafety, ASignalDuringAStalledPrintEndsTheRunInOrder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    StalledPrint print("c p snap never Esc Esc");
    ASSERT_TRUE(print.Started());
    ASSERT_TRUE(print.PrintWaits());
    print.Run().Signal(signal);
    ASSERT_TRUE(print.Run().Wait(std::chrono::seconds(30))) << signal << " was not taken";
    EXPECT_EQ(print.Run().TermSignal(), 0) << signal;
    EXPECT_EQ(print.Run().Status(), 0) << signal << ": " << print.Run().Err();
    EXPECT_EQ(ReadText(print.Folder() / "userpro.fil"), kPortProfile) << signal;
    // Neither on the chart nor back at the menu.
    for (const char* snap : {"never.png", "never.txt"}) {
      EXPECT_FALSE(std::filesystem::exists(print.Folder() / "snaps" / snap)) << signal;
    }
  }
}

TEST(HeadlessSafety, AReaderThatGoesAwayMidPrintIsAnIoError) {
  StalledPrint print("c p snap fault Esc Esc");
  ASSERT_TRUE(print.Started());
  ASSERT_TRUE(print.PrintWaits());
  print.CloseReader();
  ASSERT_TRUE(print.Run().Wait(std::chrono::seconds(30)));
  EXPECT_EQ(print.Run().TermSignal(), 0) << "ended by a signal";
  EXPECT_EQ(print.Run().Status(), 0) << print.Run().Err();
  EXPECT_EQ(ReadText(print.Folder() / "userpro.fil"), kPortProfile);
}

}  // namespace
}  // namespace marshwick::e2e
