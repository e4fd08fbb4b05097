// Which runs load the window front end: batch commands and headless runs never load it (nor
// SDL), and a window that cannot come says why at once with status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The dynamic loader's log of a run (LD_DEBUG=libs), from every process it started.
std::string LoaderLog(const std::filesystem::path& folder) {
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ld.", 0) == 0) log += ReadText(entry.path());
  }
  return log;
}

TEST(WindowLoading, CommandsAndHeadlessRunsLoadNeitherTheModuleNorSdl) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  TempFolder folder;
  std::ofstream(folder.Path() / "keys.txt") << "snap menu Esc";
  const Case cases[] = {
      {"events", {"events", "--place", "Ritzville", "--date", "06-21"}},
      {"chart", {"chart", "--site", "7,4,6", "--date", "06-21", "--png", "chart.png"}},
      {"headless", {"--headless", "--script", "keys.txt"}},
  };
  for (const Case& c : cases) {
    const std::filesystem::path run = folder.Path() / c.what;
    std::filesystem::create_directories(run);
    std::filesystem::copy_file(folder.Path() / "keys.txt", run / "keys.txt");
    // A display is there: only the choice of the run decides.
    const RunResult result = RunBinary(
        c.args, run, {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + (run / "ld").string(), "DISPLAY=:0"});
    EXPECT_EQ(result.status, 0) << c.what << "\n" << result.err;
    const std::string log = LoaderLog(run);
    EXPECT_TRUE(Contains(log, "calling init")) << c.what << ": no loader log";
    EXPECT_FALSE(Contains(log, "libSDL2")) << c.what;
    EXPECT_FALSE(Contains(log, "marshwick-window")) << c.what;
  }
}

TEST(WindowLoading, AWindowThatCannotComeIsRefusedAtOnce) {
  TempFolder folder;
  // The binary alone, without its module beside it.
  const std::filesystem::path alone = folder.Path() / "marshwick";
  std::filesystem::copy_file(MARSHWICK_BINARY, alone);
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::string binary;
    const char* message;
  };
  const Case cases[] = {
      {"no display", {"-DISPLAY", "-WAYLAND_DISPLAY"}, MARSHWICK_BINARY, "DISPLAY is not set"},
      {"no module", {"DISPLAY=:0"}, alone.string(), "marshwick-window.so is missing"},
      {"module of another build",
       {"DISPLAY=:0", "MARSHWICK_WINDOW_MODULE=" + alone.string()},
       MARSHWICK_BINARY,
       "cannot be loaded"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunBinaryAt(c.binary, {"--window"}, folder.Path(), c.environment);
    EXPECT_EQ(result.status, 2) << c.what << "\n" << result.err;
#ifdef MARSHWICK_WINDOW_BUILT
    EXPECT_TRUE(Contains(result.err, c.message)) << c.what << "\n" << result.err;
#else
    EXPECT_TRUE(Contains(result.err, "built without the window front end")) << result.err;
#endif
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "userpro.fil")) << c.what;
  }
}

}  // namespace
}  // namespace marshwick::e2e
