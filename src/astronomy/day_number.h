// The day-number time scale of the astronomy, calendar conversions and sidereal time.
//
// A day number counts days, with fraction, since 1899 December 31 at 12:00 Universal Time
// (the Julian date minus 2415020); 0h UT of a calendar day has the fraction .5. Angles are
// radians and sidereal and clock times are hours throughout the astronomy.
#pragma once

#include <cstdint>

namespace marshwick {

using DayNumber = double;

struct AstronomyContext;

inline constexpr double PI = 3.141592653589793;
inline constexpr double kFullTurn = 6.283185307179586;

inline constexpr double DegreesToRadians(double degrees) {
  return degrees * PI / 180.0;
}
inline constexpr double RadiansToHours(double radians) {
  return radians * 180.0 / PI / 15.0;
}

// A calendar date: month 1-12, day with the elapsed part of the day (from 0h UT) as its
// fraction, year with no year 0 (year -1 is the year before year 1).
struct CalendarDate {
  std::int16_t month = 1;
  double day = 1.0;
  std::int16_t year = 1900;
};

// Brings value into [0, range) by repeated addition or subtraction of range.
void ReduceRange(double& value, double range);

// Julian calendar before 1582 October 15, Gregorian from then on. The day is not checked
// against the month's length, so February 29.0 of a common year is March 1.0.
DayNumber DayNumberFromDate(std::int16_t month, double day, std::int16_t year);
CalendarDate DateFromDayNumber(DayNumber dayNumber);

// Day number of 0h UT of the same UT date.
DayNumber DayStart(DayNumber dayNumber);
// Hours elapsed since that 0h UT.
double UniversalHours(DayNumber dayNumber);

// Greenwich sidereal time in hours [0, 24) at universalHours after the 0h UT of dayStart.
// The context remembers the sidereal offset of the last day start asked for.
double GreenwichSiderealTime(AstronomyContext& context, DayNumber dayStart, double universalHours);
// Local sidereal time in hours [0, 24); eastLongitude in radians, positive east.
double LocalSiderealTime(AstronomyContext& context, DayNumber dayNumber, double eastLongitude);

}  // namespace marshwick
