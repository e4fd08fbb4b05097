/*
 * Checks the conversion between calendar dates and day numbers, both ways, and the sidereal time
 * derived from a day number. The day number counts days from a noon, so every midnight ends in .5,
 * and the tests of day starts and sidereal time build on that. Sidereal time takes the midnight
 * and the hours since it as separate arguments, and an AstronomyContext carries state from call to
 * call.
 */
#include "astronomy/day_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/astronomy_context.h"

namespace marshwick {
namespace {

struct ReduceCase {
  double value;
  double range;
  double expected;
};

TEST(ReduceRangeTest, BringsValuesIntoHalfOpenRange) {
  const ReduceCase cases[] = {
      {-25.0, 24.0, 23.0}, {48.0, 24.0, 0.0},
      {24.0, 24.0, 0.0},   {0.0, 24.0, 0.0},
      {23.5, 24.0, 23.5},  {-0.5, 24.0, 23.5},
      {-48.0, 24.0, 0.0},  {7.0, kFullTurn, 7.0 - kFullTurn},
  };
  for (const ReduceCase& c : cases) {
    // ReduceRange changes its argument in place, so the constant case is copied first.
    double value = c.value;
    ReduceRange(value, c.range);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.value << " in " << c.range;
    // EXPECT_DOUBLE_EQ forgives a few units in the last place; these bounds do not, so a result
    // equal to the range itself fails.
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, c.range);
  }
}

// Serves both directions. Months count from 1, the day carries the time as a fraction (1.5 is noon
// of the 1st), and negative years are BC with no year 0.
struct DateCase {
  std::int16_t month;
  double day;
  std::int16_t year;
  double dayNumber;
};

TEST(DayNumberFromDateTest, KnownDates) {
  const DateCase cases[] = {
      {1, 0.0, 1900, -0.5},         // the epoch is 1899 December 31, 12:00
      {1, 1.0, 1900, 0.5},          //
      {12, 31.5, 1899, 0.0},        //
      {1, 1.0, 1994, 34333.5},      // Julian date 2449353.5
      {1, 1.5, 2000, 36525.0},      // J2000.0
      {10, 15.0, 1582, -115859.5},  // first Gregorian day
      {10, 4.0, 1582, -115860.5},   // last Julian day
      {1, 1.5, -4713, -2415020.0},  // Julian date 0, 4713 BC
  };
  for (const DateCase& c : cases) {
    // Exact equality works because these values are whole or half days, which a double holds
    // without rounding.
    EXPECT_EQ(DayNumberFromDate(c.month, c.day, c.year), c.dayNumber)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(DayNumberFromDateTest, ReformClosesTheTenDayGap) {
  EXPECT_EQ(DayNumberFromDate(10, 15.0, 1582), DayNumberFromDate(10, 4.0, 1582) + 1.0);
}

TEST(DayNumberFromDateTest, DayIsNotValidated) {
  // A day past the month's end counts on into the next month: 1994 has no February 29, so it
  // equals March 1.
  EXPECT_EQ(DayNumberFromDate(2, 29.0, 1994), DayNumberFromDate(3, 1.0, 1994));
  EXPECT_EQ(DayNumberFromDate(4, 31.0, 1994), DayNumberFromDate(5, 1.0, 1994));
}

TEST(DayNumberFromDateTest, DaysOf1994GrowByOne) {
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const DayNumber first = DayNumberFromDate(1, 1.0, 1994);
  double expected = first;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= lengths[month - 1]; ++day) {
      const DayNumber dn = DayNumberFromDate(static_cast<std::int16_t>(month), day, 1994);
      EXPECT_EQ(dn, expected) << month << "-" << day;
      EXPECT_EQ(dn - std::floor(dn), 0.5);
      expected += 1.0;
    }
  }
  // The loop leaves expected one day past December 31, so this also checks the step into the next
  // year.
  EXPECT_EQ(DayNumberFromDate(1, 1.0, 1995), expected);
}

TEST(DateFromDayNumberTest, KnownDayNumbers) {
  // The result is always a real date: -0.5 returns as December 31, though January 0 gives the same
  // number in the other direction.
  const DateCase cases[] = {
      {12, 31.0, 1899, -0.5},
      {1, 1.25, 1994, DayNumberFromDate(1, 1.0, 1994) + 0.25},
      {10, 15.0, 1582, -115859.5},
      {10, 4.0, 1582, -115860.5},
      {1, 1.5, -4713, -2415020.0},
      {12, 31.0, -1, DayNumberFromDate(1, 1.0, 1) - 1.0},  // there is no year 0
  };
  for (const DateCase& c : cases) {
    const CalendarDate date = DateFromDayNumber(c.dayNumber);
    EXPECT_EQ(date.month, c.month) << c.dayNumber;
    EXPECT_DOUBLE_EQ(date.day, c.day) << c.dayNumber;
    EXPECT_EQ(date.year, c.year) << c.dayNumber;
  }
}

TEST(DateFromDayNumberTest, RoundTrips) {
  // The years cover both calendars, BC dates, and century years with and without a leap day.
  const std::int16_t years[] = {-4000, -1, 1, 1000, 1582, 1600, 1899, 1900, 1994, 2000, 2100};
  const double fractions[] = {0.0, 0.25, 0.5, 0.999};
  for (std::int16_t year : years) {
    for (std::int16_t month = 1; month <= 12; ++month) {
      for (int day : {1, 15, 28}) {
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        for (double fraction : fractions) {
          const double fullDay = day + fraction;
          const CalendarDate date = DateFromDayNumber(DayNumberFromDate(month, fullDay, year));
          EXPECT_EQ(date.year, year);
          EXPECT_EQ(date.month, month) << year << "-" << month << "-" << fullDay;
          // Near year -4000 day numbers exceed two million in size, where doubles lie about 5e-10
          // apart, so a fraction such as 0.999 cannot return exactly.
          EXPECT_NEAR(date.day, fullDay, 1e-8) << year << "-" << month;
        }
      }
    }
  }
}

TEST(DayStartTest, StartAndHoursOfTheUniversalDay) {
  const DayNumber midnight = DayNumberFromDate(6, 21.0, 1994);
  const double hours[] = {0.0, 6.0, 12.0, 18.0, 23.5};
  for (double h : hours) {
    const DayNumber dn = midnight + h / 24.0;
    // Rounding down must stop at a half: 18:00 is 34505.25 and belongs to 34504.5, not to 34505.
    EXPECT_EQ(DayStart(dn), midnight) << h;
    EXPECT_NEAR(UniversalHours(dn), h, 1e-9);
  }
  EXPECT_EQ(DayStart(midnight - 1e-6), midnight - 1.0);
}

TEST(SiderealTimeTest, KnownValues) {
  AstronomyContext context;
  // 1980 April 22, 14:36:51.67 UT: 4h40m5.23s.
  const DayNumber day = DayNumberFromDate(4, 22.0, 1980);
  EXPECT_NEAR(GreenwichSiderealTime(context, day, 14.0 + 36.0 / 60.0 + 51.67 / 3600.0), 4.668119,
              1e-4);
  // 1994 January 1, 0h UT: 6h41m39.5s.
  EXPECT_NEAR(GreenwichSiderealTime(context, DayNumberFromDate(1, 1.0, 1994), 0.0), 6.694294, 1e-4);
}

TEST(SiderealTimeTest, GrowsAboutFourMinutesADayAtMidnight) {
  AstronomyContext context;
  const DayNumber first = DayNumberFromDate(1, 1.0, 1994);
  double previous = GreenwichSiderealTime(context, first, 0.0);
  for (int day = 1; day < 730; ++day) {
    const double gst = GreenwichSiderealTime(context, first + day, 0.0);
    ASSERT_GE(gst, 0.0);
    ASSERT_LT(gst, 24.0);
    double growth = gst - previous;
    // When sidereal time passes 24 the difference is about -23.93 hours; reducing it restores the
    // true 0.0657 hours, or 236.555 seconds.
    ReduceRange(growth, 24.0);
    EXPECT_NEAR(growth * 3600.0, 3.0 * 60.0 + 56.555, 0.1) << day;
    previous = gst;
  }
}

TEST(SiderealTimeTest, RemembersOnlyTheLastDayStartCorrectly) {
  AstronomyContext context;
  const DayNumber a = DayNumberFromDate(3, 5.0, 1994);
  const DayNumber b = DayNumberFromDate(9, 17.0, 1994);
  const double first = GreenwichSiderealTime(context, a, 5.0);
  const double other = GreenwichSiderealTime(context, b, 5.0);
  EXPECT_NE(first, other);
  // Each repeat follows a call for the other day, so a value kept from the wrong day would show up
  // here.
  EXPECT_EQ(GreenwichSiderealTime(context, a, 5.0), first);
  EXPECT_EQ(GreenwichSiderealTime(context, b, 5.0), other);
}

TEST(SiderealTimeTest, LocalTimeAddsEastLongitude) {
  AstronomyContext context;
  const DayNumber dn = DayNumberFromDate(6, 21.0, 1994) + 0.3;
  const double gst = GreenwichSiderealTime(context, DayStart(dn), UniversalHours(dn));
  const double longitudes[] = {0.0, -DegreesToRadians(122.0 + 20.0 / 60.0),
                               DegreesToRadians(150.0)};
  for (double east : longitudes) {
    // Radians become hours, with PI as 12. For the western site about 1.15 - 8.16 is negative,
    // near -7.0, and reduces to about 17.0.
    double expected = gst + east * 12.0 / PI;
    ReduceRange(expected, 24.0);
    const double lst = LocalSiderealTime(context, dn, east);
    EXPECT_NEAR(lst, expected, 1e-12) << east;
    EXPECT_GE(lst, 0.0);
    EXPECT_LT(lst, 24.0);
  }
}

}  // namespace
}  // namespace marshwick
