// The batch commands of the real binary: what they load, and output that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The dynamic loader reports every file it maps (LD_DEBUG=files); a batch command must map
// neither chafa nor glib, which only the terminal's pictures need, nor SDL.
TEST(BatchCommands, LoadNoPictureLibraries) {
  TempFolder folder;
  const std::vector<std::string> commands[] = {
      {"events", "--place", "Ritzville", "--date", "06-21"},
      {"almanac", "--site", "7,4,6", "--csv"},
      {"places", "--search", "Seattle"},
      {"tide", "--site", "7,4,6", "--date", "06-21", "--csv"},
      {"curve", "--place", "Ritzville", "--date", "06-21", "--csv"},
      {"ranking", "--date", "06-21", "--state", "0"},
      {"chart", "--site", "7,4,6", "--date", "06-21", "--png", "chart.png"},
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--output", "x.prn"},
      {"--version"},
  };
  for (const std::vector<std::string>& command : commands) {
    const RunResult run = RunBinary(command, folder.Path(), {"LD_DEBUG=files"});
    EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    // The report is there: the C library is always mapped.
    ASSERT_TRUE(Contains(run.err, "libc.so")) << command[0] << ": " << run.err;
    for (const char* library : {"libchafa", "libglib", "marshwick-chafa", "libSDL2"}) {
      EXPECT_FALSE(Contains(run.err, library)) << command[0] << " loads " << library;
    }
  }
}

// Standard output on a full device: the whole state's almanac stops at the first failed
// write and says so once, with a failure status. The device is made in the folder where that
// is allowed (root); otherwise the output goes to a full file system of the child's own.
TEST(BatchCommands, AlmanacOfTheStateReportsOutputThatCannotBeWritten) {
  TempFolder folder;
  const std::filesystem::path full = folder.Path() / "full";
  const std::filesystem::path disk = folder.Path() / "disk";
  std::filesystem::create_directories(disk);
  const bool device = ::mknod(full.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;
  if (!device && !FullFileSystemPossible(disk)) {
    GTEST_SKIP() << "neither a device node nor a mount namespace can be had here, so no full "
                    "output can be made";
  }
  for (const char* format : {"--csv", "--json"}) {
    ChildOptions options;
    options.args = {"almanac", "--all", format};
    options.folder = folder.Path();
    const std::string out = device ? full.string() : (disk / "out").string();
    options.prepare = [device, disk, out] {
      if (!device && !EnterFullFileSystem(disk)) ::_exit(125);
      if (std::freopen(out.c_str(), "w", stdout) == nullptr) ::_exit(126);
    };
    Child run(options);
    ASSERT_TRUE(run.Wait());
    EXPECT_EQ(run.Status(), 2) << format;
    EXPECT_EQ(run.Err().rfind("marshwick almanac: cannot write the output", 0), 0u) << run.Err();
    EXPECT_EQ(run.Err().find('\n'), run.Err().size() - 1) << "one message:\n" << run.Err();
  }
}

}  // namespace
}  // namespace marshwick::e2e
