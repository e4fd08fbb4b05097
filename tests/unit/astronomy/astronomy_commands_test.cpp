/*
 * Runs the events and almanac commands inside the test process and checks their exit status,
 * standard output and error text. JSON output is cut into day objects by regular expressions and
 * read field by field, while CSV and text output are searched for known rows. Some expectations
 * are fixed times for known places, and others are recomputed from the astronomy table or taken
 * from the other command, so the two commands have to agree. Rejected arguments must leave
 * standard output empty and put a single line on the error stream. TZ is cleared around each test
 * because it would change the zones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/commands.h"
#include "date/prediction_date.h"
#include "locations/site.h"

namespace marshwick {
namespace {

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the commands with TZ unset (the default daylight-saving rule) and restores TZ
// afterwards.
class AstronomyCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before the variable is removed, since the pointer belongs to the environment.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    unsetenv("TZ");
  }
  void TearDown() override {
    // Restores the difference between a TZ that was set, even to nothing, and one that was absent.
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

  // Output and errors go to separate streams, so a test can show that a message went to the right
  // one and that the other stayed empty.
  static CommandResult Events(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunEventsCommand(std::move(args), out, err);
    return {status, out.str(), err.str()};
  }
  static CommandResult Almanac(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunAlmanacCommand(std::move(args), out, err);
    return {status, out.str(), err.str()};
  }

 private:
  std::optional<std::string> savedTz_;
};

// The day objects of a JSON report, in order.
std::vector<std::string> DayObjects(const std::string& json) {
  std::vector<std::string> days;
  // The match ends at the first closing brace, so it relies on day objects holding no nested
  // object and no brace inside a string. The place object is passed over because it does not begin
  // with a date.
  const std::regex day(R"(\{"date": [^}]*\})");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), day); it != std::sregex_iterator();
       ++it) {
    days.push_back(it->str());
  }
  return days;
}

// Returns the raw JSON text of the first match, with the quotes of a string kept, so the literal
// null can be told from a quoted word. The name is matched between its quotes, so sunrise does not
// find sunriseHours. It goes into the pattern unescaped and must hold no special characters.
std::string Field(const std::string& object, const std::string& name) {
  const std::regex field("\"" + name + R"(": ("[^"]*"|[^,}]*))");
  std::smatch match;
  // A missing field gives a marker text instead of an empty one, so a failed comparison names the
  // field.
  if (!std::regex_search(object, match, field)) return "<missing " + name + ">";
  return match[1].str();
}

double Number(const std::string& object, const std::string& name) {
  // strtod gives 0 for null, for a quoted string and for the missing marker. A test that cares
  // about absence has to look at Field instead.
  return std::strtod(Field(object, name).c_str(), nullptr);
}

TEST_F(AstronomyCommandsTest, EventsJsonForSeattleJune21) {
  const CommandResult r = Events({"--coords", "4736,12220,8", "--date", "06-21", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The stored 4736 means 47 degrees 36 minutes, so 47.6, and 12220 west becomes -122.333 in the
  // output.
  EXPECT_NE(r.out.find("\"site\": null, \"latitude\": 47.6, \"longitude\": -122.33333333333333, "
                       "\"timeZone\": 8, \"coastal\": false, "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.rfind("{\"place\": ", 0), 0u) << r.out;

  const std::vector<std::string> days = DayObjects(r.out);
  // Four days are reported: the one before the chosen date, the date itself and two after it. The
  // assertion also protects the indexing below.
  ASSERT_EQ(days.size(), 4u) << r.out;
  const char* dates[] = {"\"1994-06-20\"", "\"1994-06-21\"", "\"1994-06-22\"", "\"1994-06-23\""};
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(Field(days[i], "date"), dates[i]);
    // Daylight saving applies in June, so the reported zone is 7 although the place was given with
    // 8.
    EXPECT_EQ(Field(days[i], "zone"), "7");
  }
  const std::string& chosen = days[1];
  EXPECT_EQ(Field(chosen, "sunrise"), "\"1994-06-21T05:12-07:00\"");
  EXPECT_EQ(Field(chosen, "sunset"), "\"1994-06-21T21:11-07:00\"");
  EXPECT_EQ(Field(chosen, "moonrise"), "\"1994-06-21T19:27-07:00\"");
  EXPECT_EQ(Field(chosen, "moonset"), "\"1994-06-21T03:39-07:00\"");

  // The numbers read back exactly as the table holds them.
  CurrentSite seattle;
  // The same place in its stored form, degrees and minutes run together and west positive, as on
  // the command line.
  seattle.latitude = 4736;
  seattle.longitude = 12220;
  seattle.timeZone = 8;
  PredictionDateRecord date;
  // Months count from 0 here, so 5 is June.
  date.month = 5;
  date.day = 21;
  AstronomyDays table;
  ComputeAstronomyDays(seattle, date, PREDICTION_YEAR, ChartStartTime(PREDICTION_YEAR, 5, 21, 8),
                       table);
  for (std::size_t i = 0; i < days.size(); ++i) {
    // Compared for equality and not within a tolerance: the printed digits must be enough to give
    // back the same double.
    EXPECT_EQ(Number(days[i], "sunriseHours"), table.events[i].sunrise) << i;
    EXPECT_EQ(Number(days[i], "sunsetHours"), table.events[i].sunset) << i;
    EXPECT_EQ(Number(days[i], "moonriseHours"), table.events[i].moonrise) << i;
    EXPECT_EQ(Number(days[i], "moonsetHours"), table.events[i].moonset) << i;
    EXPECT_EQ(Number(days[i], "moonIllumination"), static_cast<double>(table.illumination[i]));
    EXPECT_EQ(Number(days[i], "moonNearness"), static_cast<double>(table.nearness[i]));
  }
}

TEST_F(AstronomyCommandsTest, EventsJsonReportsNotFoundAsNull) {
  // The zone is left out of the coordinates here; the last check of this test shows that 8 is
  // used.
  const CommandResult r = Events({"--coords", "4736,12220", "--date", "01-04", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> days = DayObjects(r.out);
  ASSERT_EQ(days.size(), 4u);
  // The rise does not happen: neither its time nor its hour is there, not even as midnight.
  EXPECT_EQ(Field(days[1], "moonrise"), "null");
  EXPECT_EQ(Field(days[1], "moonriseHours"), "null");
  EXPECT_EQ(Field(days[1], "moonset"), "\"1994-01-04T11:13-08:00\"");
  EXPECT_EQ(Field(days[1], "zone"), "8");
}

TEST_F(AstronomyCommandsTest, EventsGiveTwilightShootingLightAndTransitsAsIsoTimesAndHours) {
  // Ritzville 1994-06-20 to 06-23: the Moon crosses the meridian at 23:45 on the 21st and at
  // 00:46 on the 23rd, so the 22nd has no overhead Moon.
  const CommandResult r = Events({"--place", "Ritzville", "--date", "06-21", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> days = DayObjects(r.out);
  ASSERT_EQ(days.size(), 4u);
  // The day objects run from June 20 to 23, so index 2 is the 22nd, the day the Moon's crossing
  // skips.
  EXPECT_EQ(Field(days[2], "moonOverhead"), "null");
  EXPECT_EQ(Field(days[2], "moonOverheadHours"), "null");
  EXPECT_EQ(Field(days[1], "moonOverhead"), "\"1994-06-21T23:45-07:00\"");
  EXPECT_EQ(Field(days[3], "moonOverhead"), "\"1994-06-23T00:46-07:00\"");
  for (std::size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(i);
    // Shooting light begins half an hour before sunrise and ends half an hour after sunset.
    // Equality works because the hours read back exactly and 0.5 has an exact binary form.
    EXPECT_EQ(Number(days[i], "shootingLightStartHours"), Number(days[i], "sunriseHours") - 0.5);
    EXPECT_EQ(Number(days[i], "shootingLightEndHours"), Number(days[i], "sunsetHours") + 0.5);
    // Civil dawn must come before shooting light starts, and dusk after it ends. On the 21st the
    // two mornings are 04:18 and 04:28.
    EXPECT_LT(Number(days[i], "civilDawnHours"), Number(days[i], "sunriseHours") - 0.5);
    EXPECT_GT(Number(days[i], "civilDuskHours"), Number(days[i], "sunsetHours") + 0.5);
  }
  EXPECT_EQ(Field(days[1], "civilDawn"), "\"1994-06-21T04:18-07:00\"");
  EXPECT_EQ(Field(days[1], "shootingLightStart"), "\"1994-06-21T04:28-07:00\"");

  const CommandResult csv = Events({"--place", "Ritzville", "--date", "06-21", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // This time lies midway between the overhead crossings of 23:45 on the 21st and 00:46 on the
  // 23rd, so it is the underfoot one: the 22nd still has that transit.
  EXPECT_NE(csv.out.find(",1994-06-22T12:16-07:00,"), std::string::npos) << csv.out;
  const CommandResult text = Events({"--place", "Ritzville", "--date", "06-21"});
  // The row of June 21 in pairs: civil dawn and dusk, start and end of shooting light, then the
  // Moon overhead and underfoot.
  EXPECT_NE(text.out.find("04:18  21:33       04:28     21:23     23:45      11:14  <"),
            std::string::npos)
      << text.out;
}

struct SpanCase {
  const char* date;
  const char* first;
  const char* last;
  // Kept as text, since Field returns the digits as they stand in the JSON. There is one entry for
  // each of the four reported days.
  const char* zones[4];
};

TEST_F(AstronomyCommandsTest, EventsDaysAndZonesAroundSwitchesAndYearEnds) {
  // The first two cases carry the span across a year's end on either side. In the other two the
  // chosen date is the switch itself: April 3 already counts as 7 and October 30 already as 8, and
  // the day before keeps the old zone.
  const SpanCase cases[] = {
      {"01-01", "\"1993-12-31\"", "\"1994-01-03\"", {"8", "8", "8", "8"}},
      {"12-31", "\"1994-12-30\"", "\"1995-01-02\"", {"8", "8", "8", "8"}},
      {"04-03", "\"1994-04-02\"", "\"1994-04-05\"", {"8", "7", "7", "7"}},
      {"10-30", "\"1994-10-29\"", "\"1994-11-01\"", {"7", "8", "8", "8"}},
  };
  for (const SpanCase& c : cases) {
    const CommandResult r = Events({"--coords", "4736,12220,8", "--date", c.date, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> days = DayObjects(r.out);
    ASSERT_EQ(days.size(), 4u) << c.date;
    EXPECT_EQ(Field(days[0], "date"), c.first) << c.date;
    EXPECT_EQ(Field(days[3], "date"), c.last) << c.date;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Field(days[i], "zone"), c.zones[i]) << c.date;
  }
}

TEST_F(AstronomyCommandsTest, EventsTextTable) {
  // The options come in the opposite order from the JSON tests, so their order must not matter.
  const CommandResult r = Events({"--date", "06-21", "--coords", "4736,12220,8"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1994-06-21     7    05:12   21:11     19:27    03:39"), std::string::npos)
      << r.out;
  const CommandResult missing = Events({"--date", "01-04", "--coords", "4736,12220,8"});
  // An event that does not happen is shown as dashes, which keeps the columns in place and cannot
  // be taken for midnight.
  EXPECT_NE(missing.out.find("1994-01-04     8    07:58   16:32     --:--    11:13"),
            std::string::npos)
      << missing.out;
}

// The message is a fragment that must occur somewhere in the error line, not the whole wording.
struct BadArguments {
  std::vector<std::string> args;
  const char* message;
};

TEST_F(AstronomyCommandsTest, EventsRejectsBadArguments) {
  // The dates cover a month out of range, a day the month lacks and a wrong shape. February 29 is
  // refused because the prediction year has 365 days. An option name following --date is not taken
  // as its value.
  const BadArguments cases[] = {
      {{"--coords", "4736,12220", "--date", "13-01"}, "month"},
      {{"--coords", "4736,12220", "--date", "00-10"}, "month"},
      {{"--coords", "4736,12220", "--date", "02-29"}, "02-29"},
      {{"--coords", "4736,12220", "--date", "04-31"}, "04-31"},
      {{"--coords", "4736,12220", "--date", "06-00"}, "06-00"},
      {{"--coords", "4736,12220", "--date", "6/21"}, "MM-DD"},
      {{"--coords", "4736,12220", "--date", "06-21x"}, "MM-DD"},
      {{"--coords", "4736,12220", "--date"}, "MM-DD"},
      {{"--coords", "4736,12220"}, "--date"},
      {{"--coords", "4736,12220", "--date", "06-21", "--csv", "--json"}, "--json"},
      {{"--coords", "4736,12220", "--date", "06-21", "--date", "06-22"}, "more than once"},
      {{"--coords", "4736,12220", "--date", "--json"}, "--date needs a value"},
      {{"--coords", "4736,12220", "--date", "06-21", "--bogus"}, "--bogus"},
      {{"--date", "06-21"}, ""},
  };
  for (const BadArguments& c : cases) {
    const CommandResult r = Events(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    ASSERT_FALSE(r.err.empty()) << c.message;
    // The first newline has to be the last character, so the message is exactly one finished line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(AstronomyCommandsTest, AlmanacCsvHasEveryDateOfTheYear) {
  const CommandResult r = Almanac({"--coords", "4736,12220,8", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  // One header line and 365 dates.
  ASSERT_EQ(rows.size(), 366u);
  EXPECT_EQ(rows[0],
            "date,zone,sunrise,sunriseHours,sunset,sunsetHours,moonrise,moonriseHours,moonset,"
            "moonsetHours,moonIllumination,moonLitFraction,moonPhase,moonNearness,civilDawn,"
            "civilDawnHours,civilDusk,civilDuskHours,shootingLightStart,shootingLightStartHours,"
            "shootingLightEnd,shootingLightEndHours,moonOverhead,moonOverheadHours,moonUnderfoot,"
            "moonUnderfootHours");
  EXPECT_EQ(rows[1].rfind("1994-01-01,8,", 0), 0u);
  EXPECT_EQ(rows[365].rfind("1994-12-31,8,", 0), 0u);
  // With the header at index 0, a row's index is its day of the year: 151 days up to the end of
  // May plus 21 gives 172.
  const std::string& june21 = rows[31 + 28 + 31 + 30 + 31 + 21];
  EXPECT_EQ(june21.rfind("1994-06-21,7,", 0), 0u) << june21;
  // The commas on both sides make sure that a whole CSV field matches.
  for (const char* time : {",1994-06-21T05:12-07:00,", ",1994-06-21T21:11-07:00,",
                           ",1994-06-21T19:27-07:00,", ",1994-06-21T03:39-07:00,"}) {
    EXPECT_NE(june21.find(time), std::string::npos) << june21;
  }
  // The two rows around the spring switch, days 92 and 93 of the year.
  EXPECT_EQ(rows[31 + 28 + 31 + 2].rfind("1994-04-02,8,", 0), 0u);
  EXPECT_EQ(rows[31 + 28 + 31 + 3].rfind("1994-04-03,7,", 0), 0u);
}

TEST_F(AstronomyCommandsTest, AlmanacRowsMatchTheEventsOfEachDate) {
  const CommandResult almanac = Almanac({"--coords", "4736,12220,8", "--json"});
  ASSERT_EQ(almanac.status, 0) << almanac.err;
  const std::vector<std::string> year = DayObjects(almanac.out);
  ASSERT_EQ(year.size(), 365u);
  // January 4 has no moonrise and October 30 is the day daylight saving ends, so a null value and
  // a zone change are both compared.
  for (const char* date : {"01-04", "01-18", "06-21", "10-30"}) {
    const CommandResult events = Events({"--coords", "4736,12220,8", "--date", date, "--json"});
    // The chosen date is the second of the four days. Using at makes a short result throw instead
    // of reading past the end.
    const std::string chosen = DayObjects(events.out).at(1);
    // atoi stops at the hyphen, so 06-21 gives 6, and skipping three characters gives 21.
    const int month = std::atoi(date);
    const int day = std::atoi(date + 3);
    const int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // JSON has no header entry, so the index is zero-based: June 21 is 151 + 21 - 1 = 171, against
    // row 172 in the CSV.
    EXPECT_EQ(year.at(static_cast<std::size_t>(monthStarts[month - 1] + day - 1)), chosen) << date;
  }
}

TEST_F(AstronomyCommandsTest, AlmanacTextAndErrors) {
  const CommandResult text = Almanac({"--coords", "4736,12220,8"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("1994-06-21     7    05:12   21:11     19:27    03:39"),
            std::string::npos);

  // The almanac covers a whole year and so refuses --date. With --all it also refuses an option
  // that selects one place.
  const BadArguments cases[] = {
      {{"--coords", "4736,12220", "--csv", "--json"}, "--json"},
      {{"--coords", "4736,12220", "--date", "06-21"}, "--date"},
      {{"--csv"}, ""},
      {{"--all", "--site", "7,4,6"}, "--all"},
      {{"--all", "--csv", "--json"}, "--json"},
      {{"--all", "--window"}, "--window"},
  };
  for (const BadArguments& c : cases) {
    const CommandResult r = Almanac(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The output's failure itself is reported where the program ends.
TEST_F(AstronomyCommandsTest, AlmanacFailsOnOutputThatCannotBeWritten) {
  const std::vector<std::string> cases[] = {
      {"--coords", "4736,12220,8", "--csv"},
      {"--coords", "4736,12220,8"},
      {"--all", "--json"},
  };
  for (const std::vector<std::string>& args : cases) {
    std::ostringstream out;
    // The stream is marked bad before the command starts, so its very first write already fails.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    // The status is the same 2 as for bad arguments, but here the error stream has to stay empty.
    EXPECT_EQ(cli::RunAlmanacCommand(args, out, err), 2) << args[0];
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace marshwick
