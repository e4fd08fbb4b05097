// The constituents command through the real binary: its place in the command table and the
// help, and its exit status.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

TEST(ConstituentsCommandLine, PrintsTheYearsTableAndRefusesAYearOutOfRange) {
  TempFolder folder;
  const RunResult table = RunBinary({"constituents", "--year", "2026", "--csv"}, folder.Path());
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.err, "");
  const auto lines = Lines(table.out);
  // One header line and 37 constituents, so index 37 below is the last row.
  ASSERT_EQ(lines.size(), 38U);
  EXPECT_EQ(lines[0], "name,degreesPerHour,nodeFactor,equilibriumArgument");
  // The comma after the speed fixes it at five decimals. The columns behind it are left unchecked.
  // MS4 combines M2 and S2, so its speed is 28.98410 + 30 = 58.98410 degrees an hour.
  EXPECT_EQ(lines[1].rfind("M2,28.98410,", 0), 0U) << lines[1];
  EXPECT_EQ(lines[37].rfind("MS4,58.98410,", 0), 0U) << lines[37];

  // 2100 is the first year past the upper limit of 2099. A refusal leaves standard output empty,
  // so a reader of the CSV gets no partial table.
  const RunResult refused = RunBinary({"constituents", "--year", "2100", "--csv"}, folder.Path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("1901 to 2099"), std::string::npos) << refused.err;

  const RunResult overview = RunBinary({"--help"}, folder.Path());
  EXPECT_EQ(overview.status, 0);
  // The two spaces in front and the one behind match an entry in the list of commands, not the
  // word inside a sentence.
  EXPECT_NE(overview.out.find("  constituents "), std::string::npos) << overview.out;
  const RunResult help = RunBinary({"constituents", "--help"}, folder.Path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("constituents [--year YYYY] [--csv"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace marshwick::e2e
