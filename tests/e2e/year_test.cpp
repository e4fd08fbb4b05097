// The year as a choice, and daylight saving that follows the place's clock, not the machine's
// zone, through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

// Every output a command writes, for one machine zone ("-TZ": none set).
std::vector<std::string> Outputs(const std::string& tz) {
  // Several of these dates are days on which American clocks change: April 3 and October 30 in
  // 1994, the year taken when none is given, and March 8 and November 1 in 2026. March 30, 1994
  // falls between Europe's change on the 27th and the American one, so London is already on summer
  // time while the place is not.
  const std::vector<std::vector<std::string>> commands = {
      {"events", "--place", "Ritzville", "--date", "06-21", "--json"},
      {"events", "--place", "Ritzville", "--date", "03-30", "--json"},
      {"events", "--place", "Ritzville", "--date", "2026-03-08", "--json"},
      {"almanac", "--site", "0,1,16", "--csv", "--year", "2026"},
      {"almanac", "--site", "0,1,16", "--csv"},
      {"tide", "--site", "7,4,6", "--date", "10-30", "--csv"},
      {"tide", "--site", "7,4,6", "--date", "2026-11-01", "--csv"},
      {"curve", "--place", "Ritzville", "--date", "04-03", "--csv"},
      {"ranking", "--date", "2026-03-08", "--state", "0"},
  };
  std::vector<std::string> outputs;
  TempFolder folder;
  for (const auto& command : commands) {
    const RunResult r = RunBinary(command, folder.Path(), {tz});
    // An ASSERT cannot stand here, because it returns without a value and this function has one to
    // return. A failed command still adds its output, so the indexes stay the same for each zone.
    EXPECT_EQ(r.status, 0) << tz << " " << command[0] << ": " << r.err;
    outputs.push_back(r.out);
  }
  const RunResult chart =
      RunBinary({"chart", "--site", "7,4,6", "--date", "2026-11-01", "--png", "chart.png"},
                folder.Path(), {tz});
  EXPECT_EQ(chart.status, 0) << chart.err;
  // The chart is compared by the bytes of its file, not by what the command prints. It comes last,
  // at index 9 after the nine commands.
  outputs.push_back(ReadText(folder.Path() / "chart.png"));
  return outputs;
}

TEST(MachineZone, ChangesNoResult) {
  // The run with no zone set is what the others are measured against. Equality alone would also
  // hold if every zone gave the same wrong time, so one sunrise is pinned to a known value first.
  const std::vector<std::string> reference = Outputs("-TZ");
  // Ritzville's June sunrise stays at 4:58, whatever the zone.
  EXPECT_NE(reference[0].find("\"sunrise\": \"1994-06-21T04:58-07:00\""), std::string::npos)
      << reference[0];
  for (const char* tz :
       {"TZ=UTC", "TZ=Europe/London", "TZ=America/New_York", "TZ=Asia/Tokyo", "TZ=PST8PDT"}) {
    const std::vector<std::string> outputs = Outputs(tz);
    // The loop below indexes both lists with one counter, so unequal lengths must end the test
    // here.
    ASSERT_EQ(outputs.size(), reference.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      EXPECT_EQ(outputs[i], reference[i]) << tz << ", output " << i;
    }
  }
}

TEST(ChosenYear, YearsOutsideTheRangeAndDatesOfAnotherYearAreRefused) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 1900 and 2100 are the nearest years on either side of the range. 199 is refused for its form,
  // before any range applies. Nothing here writes keys.txt, so the complaint about 2100 has to
  // come even though the script does not exist. --month 2026-06 clashes with --year 1994 although
  // 1994 is also the default: a year given outright is never overridden.
  const Case cases[] = {
      {{"--year", "1900"}, "--year: 1900 is outside the years 1901 to 2099"},
      {{"--year", "2100", "--headless", "--script", "keys.txt"}, "2100 is outside"},
      {{"--year", "199"}, "--year needs a year like 2026, or today, not '199'"},
      {{"events", "--place", "Ritzville", "--date", "06-21", "--year", "2100"},
       "events: --year: 2100 is outside the years 1901 to 2099"},
      {{"events", "--place", "Ritzville", "--date", "1900-06-21"}, "1900 is outside"},
      {{"events", "--place", "Ritzville", "--date", "2025-06-21", "--year", "2026"},
       "events: --date 2025-06-21 is not in 2026, the year of --year"},
      {{"outlook", "--place", "Ritzville", "--month", "2026-06", "--year", "1994"},
       "outlook: --month 2026-06 is not in --year 1994"},
      {{"outlook", "--place", "Ritzville", "--month=2026-06", "--year=2025"},
       "outlook: --month 2026-06 is not in --year 2025"},
      {{"tide", "--site", "7,4,6", "--date", "2026-02-29"}, "02-29 is not a day of 2026"},
      {{"almanac", "--site", "0,1,16", "--year", "1850"}, "1850 is outside"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunBinary(c.args, folder.Path());
    EXPECT_EQ(r.status, 2) << c.message;
    // A refusal leaves standard output empty, so a caller reading results from it gets no partial
    // ones.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const RunResult help = RunBinary({"--help"}, folder.Path());
  EXPECT_NE(help.out.find("marshwick --year today"), std::string::npos) << help.out;
}

// Reads a snap that was saved as a picture. On failure the test is marked failed but the image is
// still returned, so the caller goes on with whatever it holds.
platform::RgbImage Picture(const HeadlessRun& run, const std::string& snap) {
  platform::RgbImage image;
  std::string error;
  EXPECT_TRUE(platform::ReadPng((run.snaps / (snap + ".png")).string(), image, error)) << error;
  return image;
}

TEST(ChosenYear, TheBannerAndTheChartHeaderShowIt) {
  TempFolder folder;
  // The first Esc leaves the chart for the menu and the second ends the program. Both runs get the
  // same clock in 2026, so the second one also shows that without --year the clock's own year is
  // not used.
  const HeadlessRun run = RunHeadless(folder.Path(), "snap menu c snap chart Esc Esc",
                                      "2026-06-21T08:00", {"--year", "2026"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.Text("menu")[2].find("on June 21, 2026"), std::string::npos) << run.Text("menu")[2];
  TempFolder other;
  const HeadlessRun default1994 =
      RunHeadless(other.Path(), "snap menu c snap chart Esc Esc", "2026-06-21T08:00");
  ASSERT_EQ(default1994.result.status, 0) << default1994.result.err;
  EXPECT_NE(default1994.Text("menu")[2].find("on June 21, 1994"), std::string::npos);

  // The header "Chart of ... Predictions { 2026 }" is centred on the top rows: it differs from
  // the 1994 header only in its last characters, the year's digits.
  const platform::RgbImage chart = Picture(run, "chart");
  const platform::RgbImage chart1994 = Picture(default1994, "chart");
  ASSERT_EQ(chart.width, chart1994.width);
  // Bounds that no pixel has touched yet: the first difference sets both, and right still at -1
  // afterwards means the rows were identical.
  int left = chart.width;
  int right = -1;
  // Only the top eight rows are compared; the chart below them may differ freely between the
  // years.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < chart.width; ++x) {
      if (chart.At(x, y) == chart1994.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(right, 0) << "the header shows the same year";
  EXPECT_GT(left, 319) << "the header differs before the year";
  // Differences from column 400 to 447 would pass with a span of 47; one more at 448 would fail.
  EXPECT_LT(right - left, 48) << "more than the year's digits differ";
}

TEST(ChosenYear, TheLeapDayIsKeptTypedAndWalkedTo) {
  struct Case {
    const char* clock;
    std::vector<std::string> year;
    const char* keys;
    const char* banner;
  };
  // The chosen year replaces only the year of the clock, keeping month and day. February 29 has no
  // counterpart in 2026, so it falls back to the 28th and does not run on into March.
  const Case cases[] = {
      // Started on February 29 of a leap year, in that year and in a common one.
      {"2024-02-29T08:00", {"--year", "today"}, "snap after Esc", "on February 29, 2024"},
      {"2024-02-29T08:00", {"--year", "2026"}, "snap after Esc", "on February 28, 2026"},
      // Typed in the day field.
      {"2024-02-10T08:00",
       {"--year", "2024"},
       "b \"29\" Enter snap after Esc",
       "on February 29, 2024"},
      // Walked to: one day on from the 28th, one day back from March 1.
      {"2024-02-28T08:00",
       {"--year", "2024"},
       "b Right Enter snap after Esc",
       "on February 29, 2024"},
      {"2024-03-01T08:00",
       {"--year", "2024"},
       "b Left Enter snap after Esc",
       "on February 29, 2024"},
      {"2026-02-28T08:00", {"--year", "2026"}, "b Right Enter snap after Esc", "on March 1, 2026"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, since a run leaves its profile behind and the next must not
    // find it.
    TempFolder folder;
    const HeadlessRun run = RunHeadless(folder.Path(), c.keys, c.clock, c.year);
    ASSERT_EQ(run.result.status, 0) << c.keys << ": " << run.result.err;
    EXPECT_NE(run.Text("after")[2].find(c.banner), std::string::npos)
        << c.keys << ": " << run.Text("after")[2];
  }

  // In a common year the 29th is refused; the calendar of February 2024 has it.
  TempFolder folder;
  // The snap is taken while the message is up; the Escapes then back out, and the run must still
  // end with status 0.
  const HeadlessRun refused = RunHeadless(folder.Path(), "b \"29\" Enter snap refused Esc Esc Esc",
                                          "2026-02-10T08:00", {"--year", "2026"});
  ASSERT_EQ(refused.result.status, 0) << refused.result.err;
  EXPECT_NE(refused.Text("refused")[13].find(" Out of Range, Rekey "), std::string::npos);
  TempFolder leap;
  const HeadlessRun calendar = RunHeadless(leap.Path(), "b snap calendar Esc Esc Esc",
                                           "2024-02-10T08:00", {"--year", "2024"});
  ASSERT_EQ(calendar.result.status, 0) << calendar.result.err;
  // February 2024 starts on a Thursday and has 29 days.
  EXPECT_EQ(Cells(calendar.Text("calendar")[14], 49, 22), "              1  2  3 ");
  // Weeks start on Sunday and take one row each, so the 25th stands four rows below the first
  // week. A row is one blank and seven columns of three cells, 22 in all.
  EXPECT_EQ(Cells(calendar.Text("calendar")[18], 49, 22), " 25 26 27 28 29       ");
}

// On 25 December the next January is a Page Down away in a run of a chosen year, and the
// banners follow the year; the default run keeps to 1994, where the key is a stray one.
TEST(ChosenYear, TheDateDialogueMovesIntoTheNextAndThePreviousYear) {
  struct Case {
    std::vector<std::string> year;
    const char* keys;
    const char* banner;
  };
  // Seven days on from December 25 is January 1. With 2027 chosen, Page Down reaches January 25,
  // 2028 and four weeks up lead back to December 28, 2027. Leaving with Esc drops the move into
  // January. Without --year, Page Down changes nothing and the seven steps stop at December 31.
  const Case cases[] = {
      {{"--year", "today"}, "b PgDn Enter snap after Esc", "on January 25, 2027"},
      {{"--year", "2026"},
       "b Right Right Right Right Right Right Right Enter snap after Esc",
       "on January 1, 2027"},
      {{"--year", "2026"}, "b PgUp Enter snap after Esc", "on November 25, 2026"},
      {{"--year", "2027"}, "b PgDn Up Up Up Up Enter snap after Esc", "on December 28, 2027"},
      {{"--year", "2026"}, "b PgDn Esc Esc snap after Esc", "on December 25, 2026"},
      {{}, "b PgDn Enter snap after Esc", "on December 25, 1994"},
      {{},
       "b Right Right Right Right Right Right Right Enter snap after Esc",
       "on December 31, 1994"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const HeadlessRun run = RunHeadless(folder.Path(), c.keys, "2026-12-25T08:00", c.year);
    ASSERT_EQ(run.result.status, 0) << c.keys << ": " << run.result.err;
    // Row 2 holds the banner, so a shorter snap must stop the test before it is indexed.
    ASSERT_GT(run.Text("after").size(), 2u) << c.keys;
    EXPECT_NE(run.Text("after")[2].find(c.banner), std::string::npos)
        << c.keys << ": " << run.Text("after")[2];
  }
}

}  // namespace
}  // namespace marshwick::e2e
