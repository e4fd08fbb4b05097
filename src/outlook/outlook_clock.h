// The chart's local clock as the outlook reads it: the full reading of a clock value, with
// the date and the daylight-saving flag, and the clock value of a date's midnight.
#pragma once

#include <cstdint>

namespace marshwick::outlook {

struct ClockReading {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool daylightSaving = false;
};

// The reading of a chart clock value (seconds since 1970, as the chart counts them).
ClockReading ReadClock(std::int64_t clock);
// The clock value of 00:00 local standard time at the start of a date.
std::int64_t StandardMidnight(int year, int month, int day);

}  // namespace marshwick::outlook
