/*
 * Checks how a month's outlook becomes iCalendar text, from the small steps up to the whole file:
 * folding long lines, escaping text values, building event identifiers, finding a year's clock
 * changes, then writing complete calendars. The folding and calendar tests share two helpers that
 * split output at CRLF and join folded lines again, so expected phrases can be searched for
 * wherever a fold falls. Each test builds its own input structs by hand and keeps no state for the
 * next.
 */
#include "outlook/outlook_calendar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outlook/outlook_clock.h"
#include "support/default_zone.h"

namespace marshwick::outlook {
namespace {

// Drops each CRLF and adds no empty entry for one that ends the text. A bare "\n" is not a
// separator and stays inside its line, which is what lets the tests detect stray newlines by
// searching the pieces.
std::vector<std::string> SplitCrlf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Joins all the pieces with nothing between them, so separate properties of a calendar also run
// together. That suits substring searches but not checks of where a property begins.
std::string Unfold(const std::string& folded) {
  std::string text;
  for (const std::string& line : SplitCrlf(folded)) {
    // The condition groups as (empty or no leading space) ? whole line : rest. Just one space is
    // removed, so a space belonging to the content after the fold survives.
    text += line.empty() || line[0] != ' ' ? line : line.substr(1);
  }
  return text;
}

TEST(FoldLine, LinesOfAtMost75OctetsThatUnfoldToTheOriginal) {
  struct Case {
    const char* what;
    std::string line;
    std::size_t lines;
  };
  // 12 octets of name plus 120 of text make 132. The 75th octet would be the first half of a
  // character, so the first line can hold only 74 octets (31 characters); the other 58 and the
  // leading space fit on a second line.
  const std::string umlauts = [] {
    std::string text = "DESCRIPTION:";
    for (int i = 0; i < 60; ++i) text += "ü";  // two octets each
    return text;
  }();
  // The leading space of a continuation counts towards its 75 octets, leaving 74 for content: 150
  // octets split as 75, 74 and 1, hence three lines.
  const Case cases[] = {
      {"short", "VERSION:2.0", 1},
      {"exactly 75 octets", std::string(75, 'x'), 1},
      {"76 octets", std::string(76, 'x'), 2},
      {"75 then 74 per continuation", std::string(75 + 74 + 1, 'x'), 3},
      {"multi-octet characters", umlauts, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folded = FoldLine(c.line);
    // Must stop the test on shorter output, since size() - 2 would wrap around and substr would
    // throw.
    ASSERT_GE(folded.size(), 2U);
    EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
    const std::vector<std::string> lines = SplitCrlf(folded);
    EXPECT_EQ(lines.size(), c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 75U);
      EXPECT_EQ(lines[i].find('\n'), std::string::npos);
      if (i > 0) {
        EXPECT_EQ(lines[i][0], ' ');
      }
      // No line starts or ends inside a UTF-8 sequence.
      if (!lines[i].empty()) {
        // A last octet of 0xC0 or more is a lead octet cut off from its sequence. A first octet of
        // the form 10xxxxxx is a continuation octet; on folded lines index 1 skips the fold's
        // space.
        const auto last = static_cast<unsigned char>(lines[i].back());
        EXPECT_FALSE(last >= 0xC0) << i;
        const auto first = static_cast<unsigned char>(lines[i][i > 0 ? 1 : 0]);
        EXPECT_NE(first & 0xC0, 0x80) << i;
      }
    }
    EXPECT_EQ(Unfold(folded), c.line);
  }
}

TEST(EscapeText, TextValuesKeepTheirSeparatorsEscaped) {
  struct Case {
    std::string text, escaped;
  };
  // The doubled backslashes are C++ escapes: "a\\;b" is the four characters a\;b. A CRLF pair must
  // give a single \n escape, not two.
  const Case cases[] = {
      {"Seattle, Puget Sound", "Seattle\\, Puget Sound"},
      {"a;b", "a\\;b"},
      {"back\\slash", "back\\\\slash"},
      {"two\nlines", "two\\nlines"},
      {"cr\r\nlf", "cr\\nlf"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeText(c.text), c.escaped) << c.text;
}

TEST(EventUid, SameForTheSamePlaceDateAndPeriodOnly) {
  MonthOutlook month;
  month.place = "Seattle";
  month.area = "Puget Sound, north";
  month.latitude = 4736;
  month.longitude = 12220;
  DayOutlook day;
  day.year = 1994;
  day.month = 6;
  day.day = 21;
  BestPeriod period;
  period.start = {5 * 60 + 12};
  period.end = {7 * 60};
  const std::string uid = EventUid(month, day, period);
  EXPECT_EQ(EventUid(month, day, period), uid);
  EXPECT_NE(uid.find("@"), std::string::npos);

  // Each variant differs from the baseline in one field, so a failure names the field that no
  // longer affects the identifier.
  BestPeriod later = period;
  later.start = {5 * 60 + 18};
  DayOutlook nextDay = day;
  nextDay.day = 22;
  MonthOutlook elsewhere = month;
  elsewhere.longitude = 12221;
  MonthOutlook otherName = month;
  otherName.place = "Tacoma";
  EXPECT_NE(EventUid(month, day, later), uid);
  EXPECT_NE(EventUid(month, nextDay, period), uid);
  EXPECT_NE(EventUid(elsewhere, day, period), uid);
  EXPECT_NE(EventUid(otherName, day, period), uid);
}

TEST(ClockChangesOfYear, TheChangesOfTheProgramsClock) {
  {
    testing::DefaultZone zone;
    // Starts as the opposite of the expected value, so the check fails if the call leaves the
    // output argument unset.
    bool daylightAtStart = true;
    const std::vector<ClockChange> changes = ClockChangesOfYear(1994, daylightAtStart);
    EXPECT_FALSE(daylightAtStart);
    // The indexing below needs both entries, so a wrong count has to end the test here.
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_TRUE(changes[0].toDaylight);
    // Month and day are packed into one number, 403 being April 3; hour and minute likewise, 200
    // being 02:00.
    EXPECT_EQ(changes[0].month * 100 + changes[0].day, 403);
    EXPECT_EQ(changes[0].hour * 100 + changes[0].minute, 200);
    EXPECT_FALSE(changes[1].toDaylight);
    EXPECT_EQ(changes[1].month * 100 + changes[1].day, 1030);
    EXPECT_EQ(changes[1].hour * 100 + changes[1].minute, 200);
    EXPECT_EQ(changes[0].second + changes[1].second, 0);
  }
  struct Year {
    int year;
    bool daylightAtStart;
    std::vector<int> changes;  // month * 100 + day
  };
  const Year years[] = {
      {2026, false, {308, 1101}},  // second Sunday in March, first Sunday in November
      {1974, false, {106, 1027}},
      {1943, true, {}},   // war time all year
      {1930, false, {}},  // no daylight saving
  };
  for (const Year& y : years) {
    SCOPED_TRACE(y.year);
    bool daylightAtStart = !y.daylightAtStart;
    std::vector<int> changes;
    for (const ClockChange& c : ClockChangesOfYear(y.year, daylightAtStart)) {
      changes.push_back(c.month * 100 + c.day);
      EXPECT_EQ(c.hour * 100 + c.minute, 200);
    }
    EXPECT_EQ(daylightAtStart, y.daylightAtStart);
    EXPECT_EQ(changes, y.changes);
  }
}

TEST(WriteCalendar, EventsInTheLocalClockWithItsZone) {
  testing::DefaultZone zone;
  MonthOutlook month;
  month.place = "Seattle";
  month.area = "Puget Sound, north";
  month.latitude = 4736;
  month.longitude = 12220;
  month.year = 1994;
  month.month = 10;
  DayOutlook day;
  day.year = 1994;
  day.month = 10;
  day.day = 31;
  day.rating = 87;
  BestPeriod period;
  period.start = {23 * 60};
  // The end is 1440 minutes, midnight closing the 31st. The written DTEND must roll over into the
  // next day and month, 19941101T000000.
  period.end = {24 * 60};
  // 23:00 and 24:00 of 1994-10-31 on the chart's clock (standard time).
  period.startClock = StandardMidnight(1994, 10, 31) + 23 * 3600;
  period.endClock = period.startClock + 3600;
  day.periods.push_back(period);
  month.days.push_back(day);
  std::ostringstream out;
  // The 0 is the time stamp in seconds since 1970, which appears as DTSTAMP:19700101T000000Z and
  // keeps the output independent of the current time.
  WriteCalendar(month, 0, out);
  const std::string text = out.str();
  const std::string unfolded = Unfold(text);
  const auto has = [&unfolded](const std::string& part) {
    return unfolded.find(part) != std::string::npos;
  };
  EXPECT_TRUE(has("SUMMARY:Fishing: best period (rating 87)"));
  EXPECT_TRUE(has("LOCATION:Seattle\\, Puget Sound\\, north"));
  EXPECT_TRUE(has("DTSTART;TZID=America/Los_Angeles:19941031T230000"));
  EXPECT_TRUE(has("DTEND;TZID=America/Los_Angeles:19941101T000000"));
  EXPECT_TRUE(has("TZID:America/Los_Angeles"));
  EXPECT_TRUE(has("DTSTAMP:19700101T000000Z"));
  // Runs on the raw text, because unfolding would hide where the line ends were.
  for (const std::string& line : SplitCrlf(text)) EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(WriteCalendar, OneAllDayEventPerPrincipalPhase) {
  MonthOutlook month;
  month.place = "Seattle";
  month.latitude = 4736;
  month.longitude = 12220;
  month.year = 1994;
  month.month = 1;
  // The last quarter of 1994 January 5, 00:00:32 UT is January 4, 16:01 on the Pacific clock;
  // the full Moon of January 31 ends the month, so its event ends on February 1.
  month.moonPhases.push_back({MoonPhase::lastQuarter, 757728032, 4, 16.0089, 8});
  month.moonPhases.push_back({MoonPhase::fullMoon, 760035600, 31, 23.0, 8});
  std::ostringstream out;
  WriteCalendar(month, 0, out);
  const std::string unfolded = Unfold(out.str());
  // Counts occurrences instead of just finding one, so an event written twice fails too.
  const auto count = [&unfolded](const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = unfolded.find(part); at != std::string::npos;
         at = unfolded.find(part, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count("BEGIN:VEVENT"), 2u);
  // The date follows the local day, 4, and not the UT day, 5. DTEND is exclusive in iCalendar, so
  // a one-day event ends on the following date.
  EXPECT_EQ(count("DTSTART;VALUE=DATE:19940104"), 1u);
  EXPECT_EQ(count("DTEND;VALUE=DATE:19940105"), 1u);
  EXPECT_EQ(count("SUMMARY:Last quarter"), 1u);
  // 16.0089 hours is 16:00:32, shown rounded to 16:01; the UTC time of 00:00:32 likewise becomes
  // 00:01. The semicolon after the place is escaped as part of a text value.
  EXPECT_EQ(count("DESCRIPTION:Last quarter at 16:01 (UTC-08:00) at Seattle\\; 00:01 UTC."), 1u);
  EXPECT_EQ(count("DTSTART;VALUE=DATE:19940131"), 1u);
  EXPECT_EQ(count("DTEND;VALUE=DATE:19940201"), 1u);
  EXPECT_EQ(count("SUMMARY:Full Moon"), 1u);
  // Their identifiers differ.
  EXPECT_NE(PhaseUid(month, month.moonPhases[0]), PhaseUid(month, month.moonPhases[1]));
}

}  // namespace
}  // namespace marshwick::outlook
