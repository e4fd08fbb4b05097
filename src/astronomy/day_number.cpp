/*
 * Converts calendar dates to day numbers and back, and derives sidereal time from them. A sidereal
 * request is split into the instant's 0h UT and the hours since. The first fixes an offset that
 * needs a round trip through the calendar, so the context keeps it; the second advances at the
 * sidereal rate.
 */
#include "astronomy/day_number.h"

#include <cmath>
#include <cstdint>

#include "astronomy/astronomy_context.h"

namespace marshwick {

namespace {

std::int32_t Truncate(double value) {
  return static_cast<std::int32_t>(value);
}

// The sidereal time at 0h UT of day start d0, in hours, not reduced.
double SiderealOffset(DayNumber d0) {
  const std::int16_t year = DateFromDayNumber(d0).year;
  const DayNumber j0 = DayNumberFromDate(1, 0.0, year);
  const double t = j0 / 36525.0;
  const double r = 6.6460656 + 0.051262 * t + 0.00002581 * t * t;
  const double k = 24.0 - r - 2400.0 * (t - (year - 1900) / 100.0);
  return 0.0657098 * (d0 - j0) - k;
}

}  // namespace

// The second loop also catches a tiny negative value whose sum with range rounds to range itself.
// range must be positive for the loops to end.
void ReduceRange(double& value, double range) {
  while (value < 0.0) value += range;
  while (value >= range) value -= range;
}

DayNumber DayNumberFromDate(std::int16_t month, double day, std::int16_t year) {
  std::int32_t y = year < 0 ? year + 1 : year;
  std::int32_t m = month;
  // Counting January and February as months 13 and 14 of the year before puts the leap day last.
  // 1900 January 1.0 has m = 13, y = 1899, b = -12, k = -416, d = 428 and gives 0.5.
  if (month < 3) {
    m += 12;
    y -= 1;
  }
  std::int32_t b = 0;
  const bool beforeReform =
      year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15.0);
  if (!beforeReform) {
    const std::int32_t a = y / 100;
    b = 2 - a + a / 4;
  }
  // Truncate cuts toward zero, so a negative y needs the extra 0.75 to round down: y = -1 gives
  // -366, not -365.
  std::int32_t k = y < 0 ? Truncate(365.25 * y - 0.75) : Truncate(365.25 * y);
  k -= 694025;
  const std::int32_t d = Truncate(30.6001 * (m + 1));
  return static_cast<double>(b + k + d) + day - 0.5;
}

CalendarDate DateFromDayNumber(DayNumber dayNumber) {
  const double x = dayNumber + 0.5;
  double i = std::floor(x);
  double f = x - i;
  // A tiny negative x floors to -1 and its fraction rounds to 1.0, which is the next day's start.
  if (f == 1.0) {
    f = 0.0;
    i += 1.0;
  }
  // 1582 October 15 has i = -115859, the first to enter here: a is 11 and i grows by 10, the dates
  // the calendar change skipped.
  if (i > -115860.0) {
    const double a = std::floor(i / 36524.25 + 0.9983573) + 14.0;
    i = i + 1.0 + a - std::floor(a / 4.0);
  }
  const double b = std::floor(i / 365.25 + 0.802601);
  const double k = i - std::floor(365.25 * b + 0.750001) + 416.0;
  const double g = std::floor(k / 30.6001);
  CalendarDate date;
  date.month = static_cast<std::int16_t>(Truncate(g - 1.0));
  date.day = k - std::floor(30.6001 * g) + f;
  date.year = static_cast<std::int16_t>(Truncate(b + 1899.0));
  if (g > 13.5) date.month = static_cast<std::int16_t>(Truncate(g - 13.0));
  if (date.month < 2.5) date.year = static_cast<std::int16_t>(Truncate(b + 1900.0));
  if (date.year < 1) date.year = static_cast<std::int16_t>(date.year - 1);
  return date;
}

DayNumber DayStart(DayNumber dayNumber) {
  return std::floor(dayNumber - 0.5) + 0.5;
}

double UniversalHours(DayNumber dayNumber) {
  return (dayNumber - DayStart(dayNumber)) * 24.0;
}

double GreenwichSiderealTime(AstronomyContext& context, DayNumber dayStart, double universalHours) {
  AstronomyContext::SiderealOffsetCache& cache = context.siderealOffset;
  // One day start is kept and matched exactly, so alternating between two days recomputes the
  // offset each time.
  if (!cache.filled || cache.dayStart != dayStart) {
    cache.offset = SiderealOffset(dayStart);
    cache.dayStart = dayStart;
    cache.filled = true;
  }
  double hours = 1.0027379079723622 * universalHours + cache.offset;
  ReduceRange(hours, 24.0);
  return hours;
}

double LocalSiderealTime(AstronomyContext& context, DayNumber dayNumber, double eastLongitude) {
  double hours = GreenwichSiderealTime(context, DayStart(dayNumber), UniversalHours(dayNumber)) +
                 RadiansToHours(eastLongitude);
  ReduceRange(hours, 24.0);
  return hours;
}

}  // namespace marshwick
