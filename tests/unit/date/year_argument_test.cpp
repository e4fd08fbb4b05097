/*
 * Tests the two steps by which a command line yields its date. TakeYearArgument goes first: it
 * checks the year, rewrites the argument list in place so that the year stands in front as one
 * --year=YYYY, and cuts a full date down to month and day. TakeDateArgument then reads that
 * shortened date against the year, which YearOf fetches back from the rewritten list. Both return
 * false and fill an error text on bad input.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "cli/date_argument.h"
#include "date/prediction_date.h"
#include "platform/clock.h"

namespace marshwick {
namespace {

using Args = std::vector<std::string>;

// The year that TakeYearArgument left in args, as a command reads it.
int YearOf(const Args& args) {
  const std::string prefix = "--year=";
  for (const std::string& arg : args) {
    // rfind with position 0 can match only at the start of arg, so a prefix further in does not
    // count. For --year=2026 the rest after the seven characters of the prefix is 2026.
    if (arg.rfind(prefix, 0) == 0) return std::stoi(arg.substr(prefix.size()));
  }
  return PREDICTION_YEAR;
}

// The year found is left to the command as one --year=YYYY; without one the command takes
// the default year.
TEST(YearArgument, FindsTheYearOfYearOrDate) {
  struct Case {
    Args args;
    Args left;
  };
  const Case cases[] = {
      {{}, {}},
      {{"--site", "7,4,6"}, {"--site", "7,4,6"}},
      {{"--year", "2026"}, {"--year=2026"}},
      {{"--year=1901", "--csv"}, {"--year=1901", "--csv"}},
      {{"--date", "06-21", "--year", "2099"}, {"--year=2099", "--date", "06-21"}},
      {{"--date", "2026-06-21"}, {"--year=2026", "--date", "06-21"}},
      {{"--date=2024-02-29", "--json"}, {"--year=2024", "--date=02-29", "--json"}},
      {{"--year", "2026", "--date", "2026-11-01"}, {"--year=2026", "--date", "11-01"}},
  };
  for (const Case& c : cases) {
    // The call rewrites its list, so it works on a copy and c.args stays whole for the failure
    // label.
    Args args = c.args;
    std::string error;
    EXPECT_TRUE(cli::TakeYearArgument(args, error)) << error;
    EXPECT_EQ(args, c.left) << ::testing::PrintToString(c.args);
  }
}

TEST(YearArgument, RefusesBadYearsAndDatesOfAnotherYear) {
  struct Case {
    Args args;
    const char* message;
  };
  const Case cases[] = {
      {{"--year", "1900"}, "--year: 1900 is outside the years 1901 to 2099"},
      {{"--year=2100"}, "--year: 2100 is outside the years 1901 to 2099"},
      {{"--date", "1900-12-31"}, "--date: 1900 is outside the years 1901 to 2099"},
      {{"--year", "26"}, "--year needs a year like 2026, or today, not '26'"},
      {{"--year", "two"}, "--year needs a year like 2026, or today, not 'two'"},
      {{"--year", "+2026"}, "not '+2026'"},
      {{"--year"}, "--year needs a year"},
      {{"--year", "2026", "--year", "2026"}, "--year is given twice"},
      {{"--year", "2026", "--date", "2025-06-21"}, "--date 2025-06-21 is not in 2026"},
      {{"--date=2026-06-21", "--year", "1994"}, "--date 2026-06-21 is not in 1994"},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    std::string error;
    EXPECT_FALSE(cli::TakeYearArgument(args, error)) << ::testing::PrintToString(c.args);
    // The table may hold just a part of the message, as with "not '+2026'", so this searches the
    // error instead of comparing it whole.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(YearArgument, TodayIsTheYearOfTheMachinesDate) {
  // ParseYearValue takes the present instant as a parameter, so a fixed one makes the expected
  // year certain.
  const std::int64_t now = platform::Clock::FromMachineLocal(2031, 7, 4, 12, 0);
  int year = 0;
  std::string error;
  ASSERT_TRUE(cli::ParseYearValue("today", now, year, error)) << error;
  EXPECT_EQ(year, 2031);
  const std::int64_t late = platform::Clock::FromMachineLocal(2100, 1, 1, 12, 0);
  EXPECT_FALSE(cli::ParseYearValue("today", late, year, error));
  EXPECT_NE(error.find("2100 is outside"), std::string::npos) << error;

  Args args = {"--year", "today"};
  // TakeYearArgument is handed no instant, so the expected year has to come from the machine's own
  // clock.
  ASSERT_TRUE(cli::TakeYearArgument(args, error)) << error;
  EXPECT_EQ(args, Args{"--year=" +
                       std::to_string(platform::Clock::MachineLocal(std::time(nullptr)).year)});
}

TEST(DateArgument, FebruaryTheTwentyNinthOnlyInALeapYear) {
  struct Case {
    Args args;
    bool accepted;
  };
  const Case cases[] = {
      {{"--date", "2024-02-29"}, true},  {{"--year", "2000", "--date", "02-29"}, true},
      {{"--date", "2026-02-29"}, false}, {{"--year", "1900", "--date", "02-29"}, false},
      {{"--date", "02-29"}, false},      {{"--year", "2100", "--date", "02-29"}, false},
      {{"--date", "2026-02-28"}, true},  {{"--date", "2024-02-30"}, false},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    std::string error;
    int month = -1;
    int day = -1;
    // The order matters: YearOf needs the rewritten list. For 1900 and 2100 the first call already
    // refuses the year and && skips the second; a bare 02-29 is judged against PREDICTION_YEAR,
    // whose February has 28 days.
    const bool ok = cli::TakeYearArgument(args, error) &&
                    cli::TakeDateArgument(args, YearOf(args), month, day, error);
    EXPECT_EQ(ok, c.accepted) << ::testing::PrintToString(c.args) << ": " << error;
    if (ok) {
      EXPECT_EQ(month, 1);
      EXPECT_EQ(day, c.args.back() == "2026-02-28" ? 28 : 29);
    }
  }
  Args args = {"--date", "2026-02-29"};
  std::string error;
  int month = 0;
  int day = 0;
  ASSERT_TRUE(cli::TakeYearArgument(args, error));
  EXPECT_FALSE(cli::TakeDateArgument(args, YearOf(args), month, day, error));
  // The message names 02-29 and 2026 apart because the first call has already split the date.
  EXPECT_EQ(error, "--date: 02-29 is not a day of 2026");
}

}  // namespace
}  // namespace marshwick
