// The PDF page read by poppler's own tools, and the preview command on saved, cut and foreign
// streams.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

namespace fs = std::filesystem;

// Runs the program as a child process in a temporary folder and judges it by its exit status, its
// error text and the files it leaves. The PDF tests print a chart, then either have poppler
// describe and render the page or compare a page printed by key with one printed by command. The
// preview test saves a stream first and derives its other inputs from it, so its steps depend on
// their order. The shared site and date make separate runs draw the same chart, which the byte and
// pixel comparisons rely on.
const std::vector<std::string> kChart = {"--site", "0,0,0", "--date", "06-21"};

// Takes head by value, so the shared chart arguments are copied and stay unchanged. Calls nest
// from the inside out: With({"print"}, With(kChart, {"--printer", "46"})) gives print, --site,
// 0,0,0, --date, 06-21, --printer, 46, with the command word first.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Both tools must be executable at these fixed paths, because the test runs them by full path and
// not through PATH.
bool PopplerInstalled() {
  return ::access("/usr/bin/pdfinfo", X_OK) == 0 && ::access("/usr/bin/pdftoppm", X_OK) == 0;
}

// One page of US Letter titled with the place and date; rendered by poppler, it shows the
// chart's pixels, 8 x 6 inches, 1.5 inches from the left and 1.25 from the top.
TEST(PdfPage, PopplerReadsOnePageThatShowsTheChart) {
  if (!kPrintModuleBuilt) GTEST_SKIP() << kNoPrintModule;
  if (!PopplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder folder;
  ASSERT_EQ(RunBinary(With({"chart"}, With(kChart, {"--png", "chart.png"})), folder.Path()).status,
            0);
  const RunResult printed = RunBinary(
      With({"print"}, With(kChart, {"--printer", "124", "--output", "chart.pdf"})), folder.Path());
  ASSERT_EQ(printed.status, 0) << printed.err;
  const RunResult info = RunBinaryAt("/usr/bin/pdfinfo", {"chart.pdf"}, folder.Path());
  ASSERT_EQ(info.status, 0) << info.err;
  // The newline closes the match, so a count such as 10 cannot pass as 1.
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Page size:       792 x 612 pts (letter)"), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("Title:           Ankeny, 21 June 1994\n"), std::string::npos)
      << info.out;

  // With -singlefile poppler writes page.png, without a page number in the name, which is the name
  // read below.
  const RunResult render =
      RunBinaryAt("/usr/bin/pdftoppm", {"-r", "320", "-png", "-singlefile", "chart.pdf", "page"},
                  folder.Path());
  ASSERT_EQ(render.status, 0) << render.err;
  platform::RgbImage chart, page;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((folder.Path() / "chart.png").string(), chart, error)) << error;
  ASSERT_TRUE(platform::ReadPng((folder.Path() / "page.png").string(), page, error)) << error;
  // The page lies on its side: 11 inches by 8.5, so 3520 by 2720 dots. The sizes are asserted
  // first because the loop below reads dots at fixed offsets.
  ASSERT_EQ(page.width, 11 * 320);
  ASSERT_EQ(page.height, 17 * 160);
  int wrong = 0;
  for (int y = 0; y < chart.height; ++y) {
    for (int x = 0; x < chart.width; ++x) {
      // Four dots a pixel at 320 dots an inch; the centre of each pixel's square.
      if (page.At(480 + 4 * x + 2, 400 + 4 * y + 2) != chart.At(x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // One point near the top left corner, one 10 dots left of the chart's edge at 480, and one
  // beyond its right and bottom edges, 3040 and 2320.
  for (const auto& [x, y] : {std::pair{10, 10}, std::pair{470, 1000}, std::pair{3100, 2700}}) {
    EXPECT_EQ(page.At(x, y), 0xFFFFFFu) << "the margin at " << x << ", " << y;
  }
}

// P on the chart with the PDF page on the file port writes Fmmdd.PDF.
TEST(PdfPage, TheFilePortWritesThePdfFile) {
  if (!kPrintModuleBuilt) GTEST_SKIP() << kNoPrintModule;
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
      << "A A A 124 F0621.DAT   LAT    LON  TimeZone \r\n"
         "........NAME........ ##,## ###,## ##\r\n";
  const HeadlessRun run = RunHeadless(folder.Path(), "c p Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The port entry names F0621.DAT, yet the PDF must appear only under the .PDF name.
  EXPECT_FALSE(fs::exists(folder.Path() / "F0621.DAT"));
  const RunResult printed = RunBinary(
      With({"print"}, With(kChart, {"--printer", "124", "--output", "batch.pdf"})), folder.Path());
  ASSERT_EQ(printed.status, 0) << printed.err;
  // Equal bytes also mean that nothing in the PDF may vary from run to run, such as a time of
  // writing.
  EXPECT_EQ(ReadText(folder.Path() / "F0621.PDF"), ReadText(folder.Path() / "batch.pdf"));
}

// A saved stream previews as print --preview shows it; a cut one shows what it holds, with a
// note; anything else is refused in the command's words.
TEST(Preview, SavedCutAndForeignStreams) {
  TempFolder folder;
  const fs::path& dir = folder.Path();
  ASSERT_EQ(
      RunBinary(With({"print"}, With(kChart, {"--printer", "46", "--output", "F0621.DAT"})), dir)
          .status,
      0);
  const RunResult direct =
      RunBinary(With({"print"}, With(kChart, {"--printer", "46", "--preview", "direct.png"})), dir);
  ASSERT_EQ(direct.status, 0) << direct.err;
  const RunResult saved =
      RunBinary({"preview", "--printer", "46", "--png", "saved.png", "F0621.DAT"}, dir);
  ASSERT_EQ(saved.status, 0) << saved.err;
  // A whole stream previews without any note; the cut one below also exits with 0 but must tell of
  // it here.
  EXPECT_TRUE(saved.err.empty()) << saved.err;
  EXPECT_EQ(ReadText(dir / "saved.png"), ReadText(dir / "direct.png"));
  platform::RgbImage page;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir / "saved.png").string(), page, error)) << error;
  EXPECT_EQ(page.width, 360);   // 6 inches at 60 dots an inch
  EXPECT_EQ(page.height, 576);  // 8 inches at 72

  const std::string stream = ReadText(dir / "F0621.DAT");
  // Half the bytes must yield half the rows, 288 of 576.
  std::ofstream(dir / "cut.dat", std::ios::binary) << stream.substr(0, stream.size() / 2);
  std::ofstream(dir / "other.dat", std::ios::binary) << "%!PS-Adobe-3.0\nshowpage\n";
  const RunResult cut =
      RunBinary({"preview", "--printer", "46", "--png", "cut.png", "cut.dat"}, dir);
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_NE(cut.err.find("marshwick preview: the stream ends early, after 288 of 576 dot rows"),
            std::string::npos)
      << cut.err;
  EXPECT_TRUE(fs::exists(dir / "cut.png"));

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case names x.png as its picture if it names one, so a single check shows that a refused
  // command left none. The second case depends on the build, since this test also runs without the
  // print module. Printer 125 is the first number past the range.
  const Case cases[] = {
      {{"preview", "--printer", "46", "--png", "x.png", "other.dat"},
       "marshwick preview: the stream is not the Epson MX-80's language"},
      {{"preview", "--printer", "124", "--png", "x.png", "F0621.DAT"},
       kPrintModuleBuilt ? "marshwick preview: the stream is not a PDF document"
                         : "marshwick preview: the PDF preview is not built in"},
      {{"preview", "--printer", "46", "--png", "x.png", "missing.dat"},
       "marshwick preview: cannot read missing.dat"},
      {{"preview", "--printer", "46", "--png", "x.png", "-"},
       "marshwick preview: the stream is empty"},
      {{"preview", "--printer", "125", "--png", "x.png", "F0621.DAT"},
       "marshwick preview: --printer needs a printer number 0-124"},
      {{"preview", "--printer", "46", "F0621.DAT"}, "marshwick preview: --png FILE is required"},
      {{"preview", "--printer", "46", "--png", "x.png"}, "marshwick preview: the STREAM"},
      {{"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--queue", "q",
        "--preview", "x.png"},
       "marshwick print: give one of --output, --queue and --preview"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunBinary(c.args, dir);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir / "x.png")) << c.message;
  }
}

}  // namespace
}  // namespace marshwick::e2e
