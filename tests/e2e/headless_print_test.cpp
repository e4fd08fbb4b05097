// Printing the chart: the P key with a print file as the port, and the print command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_program.h"

namespace marshwick::e2e {
namespace {

constexpr char kPrintFileProfile[] =
    "A A A  46 F0621.DAT   LAT    LON  TimeZone \r\n"
    "........NAME........ ##,## ###,## ##\r\n";

// An Epson MX-80 page: 72 bands of "escape K 360" and 360 bytes, between its graphics commands.
constexpr std::size_t kEpsonPageSize = 3 + 72 * (4 + 360 + 2) + 5;

TEST(HeadlessPrint, PrintingTheChartFillsThePrintFileInTheCurrentFolder) {
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << kPrintFileProfile;
  // Printing twice creates the file anew: it holds one page.
  const HeadlessRun run = RunHeadless(folder.Path(), "c p p Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string printed = ReadText(folder.Path() / "F0621.DAT");
  ASSERT_EQ(printed.size(), kEpsonPageSize);
  EXPECT_EQ(printed.substr(0, 7), std::string("\x1B"
                                              "A\x08\x1BKh\x01"));
  EXPECT_EQ(printed.substr(printed.size() - 5), std::string("\x1B"
                                                            "2\f\x1B@"));

  const RunResult batch = RunBinary(
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--output", "batch.prn"},
      folder.Path());
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_TRUE(batch.out.empty());
  EXPECT_EQ(ReadText(folder.Path() / "batch.prn"), printed);
}

// The printer and port chosen in the dialogue are the ones the chart prints on in the same
// run: the AMT Office Printer's page in the print file, as the print command makes it.
TEST(HeadlessPrint, TheChartPrintsOnThePrinterJustChosen) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "f a j c p Esc Esc", "1994-06-21T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string printed = ReadText(folder.Path() / "F0621.DAT");
  ASSERT_FALSE(printed.empty());

  const RunResult batch = RunBinary(
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "0", "--output", "batch.prn"},
      folder.Path());
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(ReadText(folder.Path() / "batch.prn"), printed);
  const RunResult epson = RunBinary(
      {"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46", "--output", "epson.prn"},
      folder.Path());
  ASSERT_EQ(epson.status, 0) << epson.err;
  EXPECT_NE(ReadText(folder.Path() / "epson.prn"), printed);
}

// The chart printed from each adapter carries ink: the two-colour screen's white prints as
// on the others. The C. Itoh C-815, whose line trailer ends in its own '<', prints too.
TEST(HeadlessPrint, EveryAdapterAndTheCItohPrintTheChartsInk) {
  struct Case {
    const char* adapter;
    const char* printer;
  };
  const Case cases[] = {{"vga", "46"}, {"ega", "46"}, {"cga", "46"}, {"cga", "20"}, {"vga", "20"}};
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult result =
        RunBinary({"print", "--site", "0,1,16", "--date", "06-21", "--graphics", c.adapter,
                   "--printer", c.printer, "--output", "chart.prn"},
                  folder.Path());
    ASSERT_EQ(result.status, 0) << c.adapter << " " << c.printer << ": " << result.err;
    const std::string printed = ReadText(folder.Path() / "chart.prn");
    std::size_t inked = 0;
    for (char byte : printed) inked += byte != 0;
    // Far more than the commands: the chart's lines and texts.
    EXPECT_GT(inked, printed.size() / 10) << c.adapter << " " << c.printer;
  }
}

TEST(HeadlessPrint, ThePrintCommandRefusesBadArguments) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"print", "--site", "0,0,0", "--date", "06-21", "--output", "x.prn"}, "--printer"},
      {{"print", "--site", "0,0,0", "--date", "06-21", "--printer", "125", "--output", "x.prn"},
       "--printer"},
      {{"print", "--site", "0,0,0", "--date", "06-21", "--printer", "46"}, "--output"},
      {{"print", "--site", "0,0,0", "--date", "06-21", "--printer", "85", "--output", "x.prn"},
       "error 513"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunBinary(c.args, folder.Path());
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
}

}  // namespace
}  // namespace marshwick::e2e
