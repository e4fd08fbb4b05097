/*
 * Adapts the program's local clock to the outlook's ClockReading and turns dates into clock
 * values.
 */
#include "outlook/outlook_clock.h"

#include <chrono>

#include "date/local_clock.h"

namespace marshwick::outlook {

ClockReading ReadClock(std::int64_t clock) {
  const LocalClockReading t = ReadLocalClock(clock);
  return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.daylightSaving};
}

std::int64_t StandardMidnight(int year, int month, int day) {
  const std::chrono::sys_days date =
      std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
  // The westward offset is added, not subtracted, because midnight there comes later than at
  // Greenwich.
  return static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 +
         kPacificStandardOffsetWest;
}

}  // namespace marshwick::outlook
