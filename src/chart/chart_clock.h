// The chart's clock: the calendar time of its first column and the wall-clock reading of any
// column. Column x stands for the start + 360 * (x - 1) seconds. The clock is the place's:
// Pacific time with the daylight saving of the year, whatever the machine's zone.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_state.h"
#include "date/local_clock.h"

namespace marshwick {

inline constexpr int CHART_COLUMN_SECONDS = 360;
inline constexpr int CHART_FIRST_COLUMN = 1;
inline constexpr int CHART_LAST_COLUMN = 638;

// Seconds since 1970 of 16:00 Pacific standard time on the day before the chosen date
// (month 0-11, day 1-31 of year).
std::int64_t ChartStartClock(int year, int month, int day);
// The clock value of column x for a chart that starts at start.
std::int64_t ColumnClock(std::int64_t start, int column);
// Hour, minute and day of the year (from 0) of the local-time reading of a clock value; an
// hour ahead while daylight saving applies.
ColumnReading ReadColumnClock(std::int64_t clock);

// Reads the clocks of columns in order, the same readings as ReadColumnClock: a column six
// minutes after the last one read, on the same date and before the next change of the clock
// after the last one read afresh, reads that one's time six minutes on; any other is read
// afresh.
class ColumnClockReader {
 public:
  // The reading stays the reader's until the next Read.
  const ColumnReading& Read(std::int64_t clock) {
    const bool next = read_ && clock == clock_ + CHART_COLUMN_SECONDS &&
                      clock - kPacificStandardOffsetWest < steadyUntil_;
    // The whole record written at once, so that reading it back waits for no store.
    if (next && reading_.minute + 6 < 60) {
      reading_ = ColumnReading{reading_.hour, reading_.minute + 6, reading_.dayOfYear,
                               reading_.daylightSaving};
    } else if (next && reading_.hour + 1 < 24) {
      reading_ = ColumnReading{reading_.hour + 1, reading_.minute + 6 - 60, reading_.dayOfYear,
                               reading_.daylightSaving};
    } else {
      ReadAfresh(clock);
    }
    clock_ = clock;
    return reading_;
  }

 private:
  void ReadAfresh(std::int64_t clock);

  bool read_ = false;
  std::int64_t clock_ = 0;
  std::int64_t steadyUntil_ = 0;  // standard seconds; the clock keeps its time until then
  ColumnReading reading_;
};
// "%d:%2.2d" of the reading's hour and minute, as in 7:06 or 23:54.
std::string FormatColumnLabel(const ColumnReading& reading);

}  // namespace marshwick
