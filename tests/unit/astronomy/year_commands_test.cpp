// The batch commands in a chosen year: the year of every date they print, and February 29.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_commands.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "locations/site.h"

namespace marshwick {
namespace {

// The three things a caller of a batch command can see. When the year's options are refused, out
// is empty and err holds the parser's message, so a test can check a refusal the same way whether
// it came from the parser or from the command.
struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

// As the command line runs a command: the year's options first, then the command.
CommandResult RunCommand(int (*command)(cli::Arguments, std::ostream&, std::ostream&,
                                        const SpecialPlaceTable&),
                         std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  std::string error;
  // TakeYearArgument works on args in place, so it has to run before they are moved into the
  // command. A refusal returns here with status 2 and the command is not run.
  if (!cli::TakeYearArgument(args, error)) return {2, "", error};
  const int status = command(std::move(args), out, err, SpecialPlaceTable{});
  return {status, out.str(), err.str()};
}

// Gives the first capture group of each match, in the order of the text. The pattern needs one
// group; without a match the result is empty, so a comparison with the expected list fails instead
// of passing unnoticed.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    // Group 0 would be the whole match with its key, such as "zone": 8, where the tests compare
    // only the 8.
    found.push_back((*it)[1].str());
  }
  return found;
}

class YearCommandsTest : public ::testing::Test {};

TEST_F(YearCommandsTest, EventsPrintTheDatesOfTheChosenYear) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> dates;
    std::vector<std::string> zones;
  };
  // Each chart lists four dates, from the day before the chosen one to two days after. On a switch
  // date the zone is already the new one: 8 March 2026 has 7 after the 8 of 7 March. The last date
  // may run past the final year that can be chosen, as 2099-12-31 does into 2100, and a date
  // without a year falls in 1994.
  const Case cases[] = {
      {{"--date", "2026-03-08"},
       {"2026-03-07", "2026-03-08", "2026-03-09", "2026-03-10"},
       {"8", "7", "7", "7"}},
      {{"--year", "2026", "--date", "11-01"},
       {"2026-10-31", "2026-11-01", "2026-11-02", "2026-11-03"},
       {"7", "8", "8", "8"}},
      {{"--date", "2024-02-29"},
       {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02"},
       {"8", "8", "8", "8"}},
      {{"--date", "2099-12-31"},
       {"2099-12-30", "2099-12-31", "2100-01-01", "2100-01-02"},
       {"8", "8", "8", "8"}},
      {{"--date", "06-21"},
       {"1994-06-20", "1994-06-21", "1994-06-22", "1994-06-23"},
       {"7", "7", "7", "7"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--coords", "4736,12220,8", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult r = RunCommand(cli::RunEventsCommand, args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole lists are compared, so an extra or missing date fails as well as a wrong one.
    EXPECT_EQ(Matches(r.out, R"re("date": "([0-9-]*)")re"), c.dates) << c.args.back();
    EXPECT_EQ(Matches(r.out, R"re("zone": ([0-9]*))re"), c.zones) << c.args.back();
  }
}

TEST_F(YearCommandsTest, TheAlmanacCoversEveryDayOfTheYear) {
  struct Case {
    const char* year;
    std::size_t days;
  };
  // 2000 is a leap year because 400 divides it.
  for (const Case c :
       {Case{"2024", 366}, Case{"2026", 365}, Case{"2000", 366}, Case{"1901", 365}}) {
    const CommandResult r =
        RunCommand(cli::RunAlmanacCommand, {"--coords", "4736,12220,8", "--csv", "--year", c.year});
    ASSERT_EQ(r.status, 0) << r.err;
    // A row counts only if a line break comes before it and its first field is made of digits and
    // hyphens, so the first line of the output is never taken for a date.
    const std::vector<std::string> dates = Matches(r.out, R"re(\n([0-9-]*),)re");
    ASSERT_EQ(dates.size(), c.days) << c.year;
    EXPECT_EQ(dates.front(), std::string(c.year) + "-01-01");
    EXPECT_EQ(dates.back(), std::string(c.year) + "-12-31");
    if (c.days == 366) {
      // Rows count from 0: January fills 0 to 30, February 1 is row 31, and February 29 is row 31
      // + 28 = 59.
      EXPECT_EQ(dates[31 + 28], std::string(c.year) + "-02-29");
    }
  }
  const CommandResult text =
      RunCommand(cli::RunAlmanacCommand, {"--coords", "4736,12220,8", "--year", "2026"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "47 36'N 122 20'W (47 36'N 122 20'W, zone 8), 2026");
}

TEST_F(YearCommandsTest, TheTideFollowsTheChosenYear) {
  const CommandResult y1994 =
      RunCommand(cli::RunTideCommand, {"--site", "7,4,6", "--date", "06-21"});
  const CommandResult y2026 =
      RunCommand(cli::RunTideCommand, {"--site", "7,4,6", "--date", "2026-06-21"});
  const CommandResult again =
      RunCommand(cli::RunTideCommand, {"--site", "7,4,6", "--date", "06-21", "--year", "1994"});
  ASSERT_EQ(y1994.status, 0) << y1994.err;
  ASSERT_EQ(y2026.status, 0) << y2026.err;
  EXPECT_NE(y1994.out.find(", 1994-06-21: station"), std::string::npos) << y1994.out;
  EXPECT_NE(y2026.out.find(", 2026-06-21: station"), std::string::npos) << y2026.out;
  // The heights come from the year's constituents: another year, another tide.
  EXPECT_NE(y2026.out.substr(y2026.out.find("column")), y1994.out.substr(y1994.out.find("column")));
  // Naming 1994 outright must change nothing in the text, which ties the default year to the
  // explicit one.
  EXPECT_EQ(again.out, y1994.out);
}

TEST_F(YearCommandsTest, RangeAndConflictErrorsEndWithStatusTwo) {
  // In turn: a year below the range, a year above it, a date whose own year contradicts --year,
  // and February 29 of a common year. The other tests accept 1901 and 2099, so the first two cases
  // sit just outside the limits.
  const std::vector<std::string> cases[] = {
      {"--coords", "4736,12220,8", "--date", "1900-06-21"},
      {"--coords", "4736,12220,8", "--date", "06-21", "--year", "2100"},
      {"--coords", "4736,12220,8", "--date", "2026-06-21", "--year", "2025"},
      {"--coords", "4736,12220,8", "--date", "2026-02-29"},
  };
  for (const auto& args : cases) {
    const CommandResult r = RunCommand(cli::RunEventsCommand, args);
    EXPECT_EQ(r.status, 2) << args[3];
    // A refused command must leave standard output empty, so a script reading it gets no partial
    // chart.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
}  // namespace marshwick
