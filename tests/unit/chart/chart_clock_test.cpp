/*
 * Checks the instant at which a chart starts and the local time its columns then read. Most tests
 * follow one path: ChartStartClock turns a chosen date, with months from 0, into seconds since
 * 1970, ColumnClock moves that to a column, and ReadColumnClock gives the reading that
 * FormatColumnLabel writes. One ColumnClockReader is taken through long runs of instants and must
 * agree with ReadColumnClock on each. The two label tests at the end build their readings by hand
 * and need no clock.
 */
#include "chart/chart_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "date/prediction_date.h"
#include "support/default_zone.h"

namespace marshwick {
namespace {

// Every test runs with TZ unset; the chart's clock is Pacific time with the United States
// daylight-saving rule of the year whatever TZ says.
class ChartClockTest : public ::testing::Test {
 private:
  // As a member it is built before each test body and destroyed after it, so a zone that a test
  // sets for itself nests inside this one.
  testing::DefaultZone zone_;
};

// Seconds since 1970 of hour:00 UTC on a date of the proleptic calendar.
std::int64_t UtcSeconds(int year, unsigned month, unsigned day, int hour) {
  using namespace std::chrono;
  // The parameter hides std::chrono::year, so the type needs its full name here.
  const sys_days date = std::chrono::year{year} / month / day;
  // The hour is plain arithmetic and may be 24: that adds 86400 seconds and gives 00:00 UTC of the
  // next date.
  return date.time_since_epoch().count() * 86400LL + hour * 3600LL;
}

TEST_F(ChartClockTest, StartsAtFourInTheAfternoonStandardTimeOfTheDayBefore) {
  struct Case {
    int month, day;  // chosen date, month 0-11
    int year;        // of the day before
    unsigned beforeMonth, beforeDay;
  };
  // The day before is a calendar step, so 1 January goes back into 1993 and 1 March to 28
  // February.
  const Case cases[] = {
      {0, 1, 1993, 12, 31}, {0, 2, 1994, 1, 1},   {2, 1, 1994, 2, 28},
      {3, 3, 1994, 4, 2},   {5, 15, 1994, 6, 14}, {11, 31, 1994, 12, 30},
  };
  for (const Case& c : cases) {
    // 16:00 Pacific standard time is 24:00 UTC, whether or not daylight saving holds.
    EXPECT_EQ(ChartStartClock(PREDICTION_YEAR, c.month, c.day),
              UtcSeconds(c.year, c.beforeMonth, c.beforeDay, 24))
        << c.month + 1 << "-" << c.day;
  }
}

TEST_F(ChartClockTest, ColumnsReadTheLocalClockOneHourAheadInDaylightSaving) {
  struct Case {
    int month, day, column;
    const char* label;
    int dayOfYear;
    const char* why;
  };
  // Column 1 is the start and each further column adds six minutes. Column 81 is 80 x 6 = 480
  // minutes, or eight hours, after 16:00, hence midnight; from 17:00 it takes seven hours, 70
  // columns, hence column 71. Column 638 is 63 h 42 min after the start, which is 7:42 on the
  // third day after it. Days of the year count from 0, so 31 December of a common year is 364.
  const Case cases[] = {
      {0, 15, 1, "16:00", 13, "standard time"},
      {0, 15, 81, "0:00", 14, "midnight of standard time at column 81"},
      {5, 15, 1, "17:00", 164, "daylight saving: the first column reads 17:00"},
      {5, 15, 71, "0:00", 165, "midnight of daylight saving at column 71"},
      {5, 15, 72, "0:06", 165, "six minutes a column"},
      {5, 15, 638, "8:42", 167, "the last column"},
      {3, 3, 100, "1:54", 92, "before daylight saving starts at 2:00 on 3 April"},
      {3, 3, 101, "3:00", 92, "after it starts"},
      {9, 30, 1, "17:00", 301, "before daylight saving ends on 30 October"},
      {9, 31, 1, "16:00", 302, "after it ends"},
      {0, 1, 1, "16:00", 364, "31 December 1993"},
      {11, 29, 638, "7:42", 364, "31 December 1994"},
      {11, 30, 638, "7:42", 0, "1 January 1995"},
      {11, 31, 638, "7:42", 1, "2 January 1995"},
  };
  for (const Case& c : cases) {
    const ColumnReading reading =
        ReadColumnClock(ColumnClock(ChartStartClock(PREDICTION_YEAR, c.month, c.day), c.column));
    EXPECT_EQ(FormatColumnLabel(reading), c.label) << c.why;
    // The label alone repeats every 240 columns, so the day of the year shows which of the chart's
    // days was read.
    EXPECT_EQ(reading.dayOfYear, c.dayOfYear) << c.why;
  }
}

TEST_F(ChartClockTest, IgnoresTheMachineZone) {
  struct Case {
    const char* tz;
    int month, day, column;
    const char* label;
  };
  // Tokyo keeps no daylight saving, yet its two October cases must still drop from 17:00 to 16:00
  // with the Pacific clock.
  const Case cases[] = {
      {"PST8PDT", 0, 15, 1, "16:00"},       {"PST8PDT", 5, 15, 1, "17:00"},
      {"UTC0", 0, 15, 1, "16:00"},          {"UTC0", 5, 15, 1, "17:00"},
      {"UTC", 3, 3, 101, "3:00"},           {"Europe/London", 2, 30, 1, "16:00"},
      {"Europe/London", 2, 31, 1, "16:00"}, {"Europe/London", 3, 3, 100, "1:54"},
      {"Asia/Tokyo", 9, 30, 1, "17:00"},    {"Asia/Tokyo", 9, 31, 1, "16:00"},
  };
  for (const Case& c : cases) {
    // Lives to the end of the pass, so both the start of the chart and the column's reading are
    // computed under this TZ.
    const testing::DefaultZone zone(c.tz);
    const ColumnReading reading =
        ReadColumnClock(ColumnClock(ChartStartClock(PREDICTION_YEAR, c.month, c.day), c.column));
    EXPECT_EQ(FormatColumnLabel(reading), c.label) << c.tz << " " << c.month + 1 << "-" << c.day;
  }
}

TEST_F(ChartClockTest, ColumnsFollowTheRuleOfTheChosenYear) {
  struct Case {
    int year, month, day, column;
    const char* label;
    int dayOfYear;
    const char* why;
  };
  // On 1 November 2026, column 90 is 8 h 54 min after 17:00 and reads 1:54. Six minutes later the
  // clock goes back, so column 91 reads 1:00 on the same day, 304. The leap day moves later dates
  // by one: 29 February 2024 is day 59, which is 1 March in a common year. 1900 was a common year,
  // so its last day is 364.
  const Case cases[] = {
      {2026, 2, 8, 1, "16:00", 65, "7 March 2026, standard time"},
      {2026, 2, 8, 100, "1:54", 66, "before daylight saving starts at 2:00 on 8 March"},
      {2026, 2, 8, 101, "3:00", 66, "after it starts"},
      {2026, 10, 1, 1, "17:00", 303, "31 October 2026, daylight saving"},
      {2026, 10, 1, 90, "1:54", 304, "1:54 daylight time on 1 November"},
      {2026, 10, 1, 91, "1:00", 304, "an hour later the clock reads 1:00 standard time"},
      {2026, 3, 3, 1, "17:00", 91, "2 April 2026 keeps daylight saving"},
      {2024, 2, 1, 1, "16:00", 59, "29 February 2024"},
      {2024, 11, 30, 638, "7:42", 0, "1 January 2025 after a leap year"},
      {2099, 5, 15, 638, "8:42", 167, "a summer chart of 2099"},
      {1901, 0, 1, 1, "16:00", 364, "31 December 1900"},
  };
  for (const Case& c : cases) {
    const ColumnReading reading =
        ReadColumnClock(ColumnClock(ChartStartClock(c.year, c.month, c.day), c.column));
    EXPECT_EQ(FormatColumnLabel(reading), c.label) << c.why;
    EXPECT_EQ(reading.dayOfYear, c.dayOfYear) << c.why;
  }
}

// Columns read in order give the readings of each column read alone: over the charts of the
// days around both changes of the clock and the turn of the year, in years of different
// rules, and after a jump back or a clock off the six-minute grid.
TEST_F(ChartClockTest, ColumnsReadInOrderReadAsEachAlone) {
  struct Date {
    int year, month, day;
  };
  const Date dates[] = {{1994, 3, 3},  {1994, 9, 30},  {1994, 0, 1},  {2026, 2, 8},
                        {2026, 10, 1}, {2026, 11, 31}, {1948, 2, 14}, {1945, 8, 30}};
  for (const Date& date : dates) {
    // One reader serves all the instants of a date, so anything it keeps from an earlier read is
    // put to the test by the later ones.
    ColumnClockReader reader;
    for (int offset = -1; offset <= 1; ++offset) {
      // The charts overlap: each ends 63 h 42 min after its start and the next starts 24 hours
      // after that same start, so the reader jumps back 39 h 42 min between them.
      const std::int64_t start = ChartStartClock(date.year, date.month, date.day) + offset * 86400;
      for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
        const std::int64_t clock = ColumnClock(start, x);
        const ColumnReading alone = ReadColumnClock(clock);
        const ColumnReading inOrder = reader.Read(clock);
        ASSERT_EQ(inOrder.hour, alone.hour) << date.year << " " << clock;
        ASSERT_EQ(inOrder.minute, alone.minute) << date.year << " " << clock;
        ASSERT_EQ(inOrder.dayOfYear, alone.dayOfYear) << date.year << " " << clock;
        // In the autumn hour that is read twice, hour, minute and day are the same in both passes;
        // only this flag tells them apart.
        ASSERT_EQ(inOrder.daylightSaving, alone.daylightSaving) << date.year << " " << clock;
      }
    }
    const std::int64_t odd = ChartStartClock(date.year, date.month, date.day) + 7;
    // Seven seconds off the grid, this takes two steps of one column, then a jump back of 72
    // minutes and one forward of 66, neither of which is a single column's step.
    for (const std::int64_t clock : {odd, odd + 360, odd + 720, odd - 3600, odd + 360}) {
      const ColumnReading alone = ReadColumnClock(clock);
      const ColumnReading inOrder = reader.Read(clock);
      EXPECT_EQ(inOrder.minute, alone.minute) << clock;
      EXPECT_EQ(inOrder.hour, alone.hour) << clock;
    }
  }
}

TEST(FormatColumnLabel, GivesTheHourAndTwoDigitsOfMinute) {
  struct Case {
    int hour, minute;
    const char* label;
  };
  for (const Case c :
       {Case{7, 6, "7:06"}, Case{23, 54, "23:54"}, Case{0, 0, "0:00"}, Case{12, 30, "12:30"}}) {
    // Only the hour and minute are set, since the label is made from these alone.
    ColumnReading reading;
    reading.hour = c.hour;
    reading.minute = c.minute;
    EXPECT_EQ(FormatColumnLabel(reading), c.label);
  }
}

TEST(ColumnLabelTest, ReadsAsPrintfWritesIt) {
  for (int hour = 0; hour < 24; ++hour) {
    for (int minute = 0; minute < 60; ++minute) {
      char expected[16];
      // The precision in %2.2d pads the minute with a zero, so 6 becomes 06, while the hour has no
      // padding.
      std::snprintf(expected, sizeof expected, "%d:%2.2d", hour, minute);
      ColumnReading reading;
      reading.hour = hour;
      reading.minute = minute;
      ASSERT_EQ(FormatColumnLabel(reading), expected);
    }
  }
}

}  // namespace
}  // namespace marshwick
