// The batch commands of the real binary: what they load, and output that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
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
// neither chafa nor glib, which only the terminal's pictures need, nor SDL, nor cairo, libcups
// and poppler, which only the PDF page, the printer queue and the PDF preview need.
TEST(BatchCommands, LoadNoPictureOrPrintLibraries) {
  TempFolder folder;
  const std::vector<std::string> commands[] = {
      {"events", "--place", "Ritzville", "--date", "06-21"},
      {"almanac", "--site", "7,4,6", "--csv"},
      {"places", "--search", "Seattle"},
      {"tide", "--site", "7,4,6", "--date", "06-21", "--csv"},
      {"curve", "--place", "Ritzville", "--date", "06-21", "--csv"},
      {"ranking", "--date", "06-21", "--state", "0"},
      {"chart", "--site", "7,4,6", "--date", "06-21", "--png", "chart.png"},
      {"outlook", "--site", "7,4,6", "--month", "1994-06", "--png", "month.png"},
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--output", "x.prn"},
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--preview", "x.png"},
      {"--version"},
  };
  for (const std::vector<std::string>& command : commands) {
    const RunResult run = RunBinary(command, folder.Path(), {"LD_DEBUG=files"});
    EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    // The report is there: the C library is always mapped.
    ASSERT_TRUE(Contains(run.err, "libc.so")) << command[0] << ": " << run.err;
    for (const char* library : {"libchafa", "libglib", "marshwick-chafa", "libSDL2", "libcairo",
                                "libcups", "libpoppler", "marshwick-print"}) {
      EXPECT_FALSE(Contains(run.err, library)) << command[0] << " loads " << library;
    }
  }
}

// The PDF page and its preview load the printing module, and with it cairo and poppler.
TEST(BatchCommands, ThePdfPageLoadsThePrintingModule) {
#ifndef MARSHWICK_PRINT_BUILT
  GTEST_SKIP() << "built without the printing module";
#endif
  TempFolder folder;
  const RunResult print = RunBinary(
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "124", "--output", "chart.pdf"},
      folder.Path(), {"LD_DEBUG=files"});
  EXPECT_EQ(print.status, 0) << print.err;
  for (const char* library : {"marshwick-print.so", "libcairo", "libcups"}) {
    EXPECT_TRUE(Contains(print.err, library)) << "the PDF page does not load " << library;
  }
  const RunResult preview =
      RunBinary({"preview", "--printer", "124", "--png", "x.png", "chart.pdf"}, folder.Path(),
                {"LD_DEBUG=files"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_TRUE(Contains(preview.err, "libpoppler")) << "the PDF preview does not load poppler";
}

// Without its printing module the program says so for the PDF page, the queue and the PDF
// preview, and prints and previews the described models as before.
TEST(BatchCommands, WithoutThePrintingModuleOnlyItsFeaturesFail) {
  TempFolder folder;
  const std::filesystem::path alone = folder.Path() / "marshwick";
  std::filesystem::copy_file(MARSHWICK_BINARY, alone);
  std::ofstream(folder.Path() / "page.pdf") << "%PDF-1.5\n";
  const std::vector<std::string> chart = {"--site", "0,0,0", "--date", "06-21"};
  const auto print = [&chart](std::vector<std::string> tail) {
    std::vector<std::string> args = {"print"};
    args.insert(args.end(), chart.begin(), chart.end());
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
  };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string binary;
    std::vector<std::string> environment;
    const char* message;  // nothing: it works
  };
#ifdef MARSHWICK_PRINT_BUILT
  const char* missing = "is not installed: the printing module";
  const char* broken = "the printing module cannot be loaded";
#else
  const char* missing = "is not built in";
  const char* broken = missing;
#endif
  const std::string named = std::string("MARSHWICK_PRINT_MODULE=") + alone.string();
  const Case cases[] = {
      {"PDF page",
       print({"--printer", "124", "--output", "x.pdf"}),
       alone.string(),
       {},
       "marshwick print: the PDF page could not be made: PDF printing"},
      {"PDF page, missing",
       print({"--printer", "124", "--output", "x.pdf"}),
       alone.string(),
       {},
       missing},
      {"queue",
       print({"--printer", "46", "--queue", "raw"}),
       alone.string(),
       {},
       "marshwick print: the printer queue"},
      {"PDF preview",
       {"preview", "--printer", "124", "--png", "x.png", "page.pdf"},
       alone.string(),
       {},
       "marshwick preview: the PDF preview"},
      {"module of another build",
       print({"--printer", "124", "--output", "x.pdf"}),
       MARSHWICK_BINARY,
       {named},
       broken},
      {"described model",
       print({"--printer", "46", "--output", "x.prn"}),
       alone.string(),
       {},
       nullptr},
      {"described model's preview",
       print({"--printer", "46", "--preview", "x.png"}),
       alone.string(),
       {},
       nullptr},
  };
  for (const Case& c : cases) {
    const RunResult run = RunBinaryAt(c.binary, c.args, folder.Path(), c.environment);
    if (c.message == nullptr) {
      EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
      continue;
    }
    EXPECT_NE(run.status, 0) << c.what;
    EXPECT_TRUE(Contains(run.err, c.message)) << c.what << "\n" << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.pdf"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "x.prn"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "x.png"));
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
