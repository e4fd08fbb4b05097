#include "date/local_clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

namespace marshwick {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::weekday;
using std::chrono::year_month_day;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t DayCount(int y, unsigned m, unsigned d) {
  const sys_days date = std::chrono::year{y} / m / d;
  return date.time_since_epoch().count();
}

// Seconds of local standard time at the given day and time of day.
std::int64_t At(std::int64_t dayCount, int hour, int minute = 0) {
  return dayCount * kDay + hour * kHour + minute * 60;
}

unsigned WeekdayOf(std::int64_t dayCount) {
  return weekday{sys_days{days{dayCount}}}.c_encoding();
}

// The first Sunday on or after the day.
std::int64_t SundayOnOrAfter(int y, unsigned m, unsigned d) {
  const std::int64_t from = DayCount(y, m, d);
  return from + (7 - WeekdayOf(from)) % 7;
}

// The last Sunday of the month.
std::int64_t LastSunday(int y, unsigned m) {
  const std::int64_t last = DayCount(y, m + 1, 1) - 1;  // m is never December
  return last - WeekdayOf(last);
}

// Daylight saving ends at 2:00 daylight time, that is 1:00 standard time.
constexpr int kEndHour = 1;

struct Span {
  std::int64_t start;
  std::int64_t end;
};

// The daylight-saving span that starts in year y, if there is one.
bool SpanOfYear(int y, Span& span) {
  if (y >= 2007) {
    span = {At(SundayOnOrAfter(y, 3, 8), 2), At(SundayOnOrAfter(y, 11, 1), kEndHour)};
  } else if (y >= 1987) {
    span = {At(SundayOnOrAfter(y, 4, 1), 2), At(LastSunday(y, 10), kEndHour)};
  } else if (y >= 1976 || (y >= 1967 && y <= 1973)) {
    span = {At(LastSunday(y, 4), 2), At(LastSunday(y, 10), kEndHour)};
  } else if (y == 1975) {
    span = {At(LastSunday(y, 2), 2), At(LastSunday(y, 10), kEndHour)};
  } else if (y == 1974) {
    span = {At(DayCount(y, 1, 6), 2), At(LastSunday(y, 10), kEndHour)};
  } else if (y >= 1962 && y <= 1966) {
    span = {At(LastSunday(y, 4), 1), At(LastSunday(y, 10), kEndHour)};
  } else if (y >= 1950 && y <= 1961) {
    span = {At(LastSunday(y, 4), 1), At(LastSunday(y, 9), kEndHour)};
  } else if (y == 1948) {
    span = {At(DayCount(1948, 3, 14), 2, 1), At(DayCount(1949, 1, 1), kEndHour)};
  } else if (y == 1942) {
    span = {At(DayCount(1942, 2, 9), 2), At(DayCount(1945, 9, 30), kEndHour)};
  } else if (y == 1918 || y == 1919) {
    span = {At(LastSunday(y, 3), 2), At(LastSunday(y, 10), kEndHour)};
  } else {
    return false;
  }
  return true;
}

// SpanOfYear, remembered for the last few years asked on this thread: the clock of every
// chart column asks for the same two or three years again and again.
bool KnownSpanOfYear(int y, Span& span) {
  struct Known {
    int year = 0;
    bool filled = false;
    bool has = false;
    Span span{};
  };
  thread_local std::array<Known, 4> known{};
  thread_local std::size_t next = 0;
  for (const Known& entry : known) {
    if (entry.filled && entry.year == y) {
      span = entry.span;
      return entry.has;
    }
  }
  Known& entry = known[next];
  next = (next + 1) % known.size();
  entry.year = y;
  entry.filled = true;
  entry.has = SpanOfYear(y, entry.span);
  span = entry.span;
  return entry.has;
}

}  // namespace

bool DaylightSavingInForce(std::int64_t localStandardSeconds) {
  const std::int64_t dayCount = FloorDiv(localStandardSeconds, kDay);
  const int y = static_cast<int>(year_month_day{sys_days{days{dayCount}}}.year());
  // A span may run into a later year: 1948 into 1949, 1942 into 1945.
  for (const int from : {y, y - 1, 1942}) {
    Span span{};
    if (from <= y && KnownSpanOfYear(from, span) && localStandardSeconds >= span.start &&
        localStandardSeconds < span.end) {
      return true;
    }
  }
  return false;
}

std::int64_t DaylightSavingSteadyUntil(std::int64_t localStandardSeconds) {
  const std::int64_t dayCount = FloorDiv(localStandardSeconds, kDay);
  const int y = static_cast<int>(year_month_day{sys_days{days{dayCount}}}.year());
  // Within a year DaylightSavingInForce asks the same spans; the next year asks others.
  std::int64_t until = At(DayCount(y + 1, 1, 1), 0);
  for (const int from : {y, y - 1, 1942}) {
    Span span{};
    if (from > y || !KnownSpanOfYear(from, span)) continue;
    for (const std::int64_t edge : {span.start, span.end}) {
      if (edge > localStandardSeconds) until = std::min(until, edge);
    }
  }
  return until;
}

LocalClockReading ReadLocalClock(std::int64_t utcSeconds, std::int64_t standardOffsetWest) {
  const std::int64_t standard = utcSeconds - standardOffsetWest;
  const bool dst = DaylightSavingInForce(standard);
  LocalClockReading reading = platform::ClockReading(standard + (dst ? kHour : 0));
  reading.daylightSaving = dst;
  return reading;
}

}  // namespace marshwick
