// Output files and standard output that cannot be written: nothing at the path is destroyed,
// the failure is told and the status says so; a reader that goes away ends a command quietly.
// Full devices are made in the test's own folder, never taken from /dev.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  if (!MakeFullDevice(folder.Path() / "full")) GTEST_SKIP() << "cannot make a device node";
  std::filesystem::create_symlink("full", folder.Path() / "link.png");
  for (const char* path : {"full", "link.png"}) {
    const RunResult result = RunBinary(ChartTo(path), folder.Path());
    EXPECT_NE(result.status, 0) << path;
    EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
    EXPECT_TRUE(IsCharacterDevice(folder.Path() / "full")) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.png"));

  // The same for a headless snap of the chart.
  std::filesystem::create_directories(folder.Path() / "snaps");
  std::filesystem::create_symlink("../full", folder.Path() / "snaps" / "pic.png");
  const HeadlessRun run = RunHeadless(folder.Path(), "c snap pic Esc Esc");
  EXPECT_EQ(run.result.status, 2);
  EXPECT_NE(run.result.err.find("cannot write"), std::string::npos) << run.result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "snaps" / "pic.png"));
  EXPECT_TRUE(IsCharacterDevice(folder.Path() / "full"));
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
