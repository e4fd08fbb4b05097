// Output files and standard output that cannot be written: nothing at the path is destroyed,
// the failure is told and the status says so; a reader that goes away ends a command quietly.
// Full devices are made in the test's own folder, never taken from /dev.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

// A device node like the system's full device (writes fail with ENOSPC), made in folder;
// false without the privilege.
bool MakeFullDevice(const std::filesystem::path& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}

bool IsCharacterDevice(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

const std::vector<std::string> kChart = {"chart", "--site", "0,0,0", "--date", "06-21", "--png"};

std::vector<std::string> ChartTo(const std::string& path) {
  std::vector<std::string> args = kChart;
  args.push_back(path);
  return args;
}

TEST(OutputSafety, APictureThatCannotBeWrittenLeavesWhatIsAtItsPath) {
  TempFolder folder;
  // A FIFO that nobody reads is refused at once; a full device (where one can be made) takes
  // the write and fails it.
  ASSERT_EQ(::mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("fifo", folder.Path() / "fifo.png");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"fifo", "it is a FIFO that nobody reads"}, {"fifo.png", "it is a FIFO that nobody reads"}};
  const bool device = MakeFullDevice(folder.Path() / "full");
  if (device) {
    std::filesystem::create_symlink("full", folder.Path() / "link.png");
    cases.push_back({"full", "No space left on device"});
    cases.push_back({"link.png", "No space left on device"});
  }
  for (const auto& [path, reason] : cases) {
    ChildOptions options;
    options.args = ChartTo(path);
    options.folder = folder.Path();
    Child run(options);
    ASSERT_TRUE(run.Wait(std::chrono::seconds(20))) << path << " blocked";
    EXPECT_EQ(run.Status(), 2) << path;
    EXPECT_NE(run.Err().find("cannot write " + path + ": " + reason), std::string::npos)
        << run.Err();
  }
  struct stat info {};
  ASSERT_EQ(::lstat((folder.Path() / "fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "fifo.png"));

  // The same for a headless snap of the chart.
  std::filesystem::create_directories(folder.Path() / "snaps");
  std::filesystem::create_symlink("../fifo", folder.Path() / "snaps" / "pic.png");
  const HeadlessRun run = RunHeadless(folder.Path(), "c snap pic Esc Esc");
  EXPECT_EQ(run.result.status, 2);
  EXPECT_NE(run.result.err.find("cannot write"), std::string::npos) << run.result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "snaps" / "pic.png"));
  if (device) {
    EXPECT_TRUE(IsCharacterDevice(folder.Path() / "full"));
  }
}

// A picture written through a link to a file that is not there yet makes that file, as a
// print to such a link does; a link into a folder that is not there says where it points.
TEST(OutputSafety, APictureThroughALinkToNothingYetMakesItsTarget) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "pictures");
  std::filesystem::create_symlink("pictures/new.png", folder.Path() / "new.png");
  std::filesystem::create_symlink("nowhere/x.png", folder.Path() / "lost.png");
  const RunResult made = RunBinary(ChartTo("new.png"), folder.Path());
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "new.png"));
  EXPECT_EQ(ReadText(folder.Path() / "pictures" / "new.png").substr(1, 3), "PNG");
  const RunResult lost = RunBinary(ChartTo("lost.png"), folder.Path());
  EXPECT_EQ(lost.status, 2);
  EXPECT_NE(lost.err.find("cannot write lost.png: it is a symbolic link to nowhere/x.png"),
            std::string::npos)
      << lost.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "lost.png"));
}

// A full disk is named as the cause of a failed picture.
TEST(OutputSafety, APictureOnAFullFileSystemNamesTheCause) {
  TempFolder folder;
  const std::filesystem::path disk = folder.Path() / "disk";
  std::filesystem::create_directories(disk);
  if (!FullFileSystemPossible(disk)) {
    GTEST_SKIP() << "no mount namespace can be had here (needs root or user namespaces), so no "
                    "full file system can be made";
  }
  ChildOptions options;
  options.args = ChartTo((disk / "c.png").string());
  options.folder = folder.Path();
  options.prepare = [disk] {
    if (!EnterFullFileSystem(disk)) ::_exit(125);
  };
  Child run(options);
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.Status(), 2);
  EXPECT_NE(run.Err().find("No space left on device"), std::string::npos) << run.Err();
}

// A picture write that is killed half-way (here by the file-size limit's SIGXFSZ) leaves the
// old file, and no file of its own.
TEST(OutputSafety, AKilledPictureWriteLeavesOnlyTheOldFile) {
  const std::vector<std::vector<std::string>> commands = {
      ChartTo("c.png"),
      {"outlook", "--site", "0,0,0", "--month", "1994-06", "--png", "c.png"},
  };
  for (const auto& args : commands) {
    TempFolder folder;
    std::ofstream(folder.Path() / "c.png") << "old";
    ChildOptions options;
    options.args = args;
    options.folder = folder.Path();
    options.outputFolder = folder.Path() / "out";
    std::filesystem::create_directories(options.outputFolder);
    options.prepare = [] {
      const rlimit limit{2048, 2048};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    Child run(options);
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.TermSignal(), SIGXFSZ) << args[0] << ": " << run.Err();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"c.png", "out"})) << args[0];
    EXPECT_EQ(ReadText(folder.Path() / "c.png"), "old") << args[0];
  }
}

TEST(OutputSafety, APictureThroughALinkGoesToItsTargetAndKeepsItsMode) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "pictures");
  std::ofstream(folder.Path() / "pictures" / "chart.png") << "old";
  ::chmod((folder.Path() / "pictures" / "chart.png").c_str(), 0600);
  std::filesystem::create_symlink("pictures/chart.png", folder.Path() / "link.png");
  const RunResult result = RunBinary(ChartTo("link.png"), folder.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.png"));
  EXPECT_EQ(ReadText(folder.Path() / "pictures" / "chart.png").substr(1, 3), "PNG");
  struct stat info {};
  ASSERT_EQ(::stat((folder.Path() / "pictures" / "chart.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "pictures"),
                          std::filesystem::directory_iterator()),
            1);
}

// Commands whose output is long enough to pass a small limit.
const std::vector<std::vector<std::string>> kLongOutputs = {
    {"places"},
    {"almanac", "--site", "0,0,0", "--json"},
};

TEST(OutputSafety, ACommandWhoseOutputIsCutShortFails) {
  TempFolder folder;
  for (const auto& args : kLongOutputs) {
    // A file-size limit with SIGXFSZ ignored: writes past it fail with EFBIG.
    ChildOptions options;
    options.args = args;
    options.folder = folder.Path();
    options.prepare = [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    Child limited(options);
    ASSERT_TRUE(limited.Wait());
    EXPECT_NE(limited.Status(), 0) << args[0];
    EXPECT_NE(limited.Err().find("cannot write the output"), std::string::npos) << limited.Err();
  }
  if (!MakeFullDevice(folder.Path() / "full")) return;
  for (const auto& args : kLongOutputs) {
    ChildOptions options;
    options.args = args;
    options.folder = folder.Path();
    const std::string full = (folder.Path() / "full").string();
    options.prepare = [full] {
      if (std::freopen(full.c_str(), "w", stdout) == nullptr) ::_exit(126);
    };
    Child onFull(options);
    ASSERT_TRUE(onFull.Wait());
    EXPECT_NE(onFull.Status(), 0) << args[0];
    EXPECT_NE(onFull.Err().find("cannot write the output"), std::string::npos) << onFull.Err();
  }
  EXPECT_TRUE(IsCharacterDevice(folder.Path() / "full"));
}

TEST(OutputSafety, AReaderThatGoesAwayEndsTheCommandQuietly) {
  TempFolder folder;
  // A table written by the command, and printer bytes written to - by the print engine.
  const std::vector<std::string> printed = {"print",     "--site", "0,1,16",   "--date", "06-21",
                                            "--printer", "46",     "--output", "-"};
  for (const std::vector<std::string>& args : {kLongOutputs[1], printed}) {
    for (bool ignored : {false, true}) {
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      ::close(ends[0]);  // nobody reads
      ChildOptions options;
      options.args = args;
      options.folder = folder.Path();
      const int writer = ends[1];
      options.prepare = [writer, ignored] {
        ::dup2(writer, STDOUT_FILENO);
        if (ignored) ::signal(SIGPIPE, SIG_IGN);
      };
      Child child(options);
      ::close(ends[1]);
      ASSERT_TRUE(child.Wait());
      EXPECT_EQ(child.TermSignal(), SIGPIPE) << args[0] << ", SIGPIPE ignored: " << ignored;
      EXPECT_EQ(child.Err(), "") << args[0] << ", SIGPIPE ignored: " << ignored;
    }
  }
}

}  // namespace
}  // namespace marshwick::e2e
