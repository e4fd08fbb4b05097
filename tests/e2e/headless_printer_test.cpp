// The printer and port dialogue of the interactive program, through its headless front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_program.h"

namespace marshwick::e2e {
namespace {

// Two scripted runs check the dialogue, one that makes a choice and one that leaves by Esc, and
// both the screen and the userpro.fil left in the folder must agree with the outcome. This search
// accepts the text at any column, so a banner may shift as its length changes.
bool Contains(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

TEST(HeadlessPrinter, AChoiceChangesTheBannerAndIsWrittenToTheProfile) {
  TempFolder folder;
  // The key f opens the printer list, five Rights page through it, n picks a printer and j picks
  // the port. Port J is named after the clock's month and day, so 06-21 gives F0621.DAT.
  const HeadlessRun run = RunHeadless(
      folder.Path(),
      "snap start f snap page Right Right Right Right Right n snap ports j snap after Esc",
      "1994-06-21T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;

  const auto start = run.Text("start");
  ASSERT_EQ(start.size(), 25u);
  EXPECT_TRUE(Contains(start[19], " ► Printer output styled for Epson MX-80 » LPT1 ◄ "))
      << start[19];

  const auto page = run.Text("page");
  EXPECT_EQ(Cells(page[0], 1, 29), "┤ 'Enter' Keeps 'ESC' Exits ├");
  EXPECT_EQ(Cells(page[1], 1, 28), " A. AMT Office Printer      ");
  EXPECT_EQ(Cells(page[23], 10, 10), " ← More → ");

  const auto ports = run.Text("ports");
  EXPECT_EQ(Cells(ports[4], 28, 12), "┤Connect to├");
  EXPECT_EQ(Cells(ports[14], 24, 13), " J. F0621.DAT");

  const auto after = run.Text("after");
  EXPECT_TRUE(
      Contains(after[19], " ► Printer output styled for Toshiba PageLaser 12 » F0621.DAT ◄ "))
      << after[19];
  ASSERT_EQ(after.size(), 25u);
  // The banner on row 19 has changed, so rows 18 to 20 are left out; the rest must be restored
  // exactly once the dialogue closes.
  for (int row = 0; row < 25; ++row) {
    if (row < 18 || row > 20) {
      EXPECT_EQ(after[row], start[row]) << "row " << row;
    }
  }
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            "A A A 123 F0621.DAT   LAT    LON  TimeZone \r\n"
            "........NAME........ ##,## ###,## ##\r\n");
}

TEST(HeadlessPrinter, EscapeKeepsTheChoiceOfTheProfile) {
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
      << "A A A  55 COM2        LAT    LON  TimeZone \r\n"
         "........NAME........ ##,## ###,## ##\r\n";
  const HeadlessRun run =
      RunHeadless(folder.Path(), "snap start f Right Right Enter Esc Esc snap after Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string banner = " ► Printer output styled for HP DeskJet » COM2 ◄ ";
  EXPECT_TRUE(Contains(run.Text("start")[19], banner)) << run.Text("start")[19];
  // Comparing whole screens also catches remains of the dialogue outside the banner.
  EXPECT_EQ(run.Text("after"), run.Text("start"));
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            "A A A  55 COM2        LAT    LON  TimeZone \r\n"
            "........NAME........ ##,## ###,## ##\r\n");
}

}  // namespace
}  // namespace marshwick::e2e
