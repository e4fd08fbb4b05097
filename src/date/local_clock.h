// The local clock of a Washington place: Pacific standard time, eight hours behind Greenwich,
// with daylight saving as the United States kept it on the Pacific coast in each year. Pure
// arithmetic on calendar time: no result depends on the machine's time-zone setting.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace marshwick {

inline constexpr std::int64_t kPacificStandardOffsetWest = 8 * 3600;

// Whether daylight saving is in force at a local standard time, given as seconds since
// 1970-01-01 00:00 of the local standard clock. The rule of each year:
//   from 2007: second Sunday in March, 2:00, to first Sunday in November, 2:00 daylight time;
//   1987-2006: first Sunday in April to last Sunday in October;
//   1976-1986 and 1967-1973: last Sunday in April to last Sunday in October;
//   1974 and 1975: from January 6 and from February 23 to the last Sunday in October;
//   1950-1966: last Sunday in April, 1:00, to the last Sunday in September (to 1961) or
//   October (from 1962);
//   1948: March 14, 2:01, to January 1, 1949; 1942 February 9 to 1945 September 30 (war and
//   peace time); 1918-1919: last Sunday in March to last Sunday in October; none otherwise.
bool DaylightSavingInForce(std::int64_t localStandardSeconds);
// An instant after localStandardSeconds up to which (not included) DaylightSavingInForce
// stays as it is there: the next start or end of a span, or the next new year if sooner.
std::int64_t DaylightSavingSteadyUntil(std::int64_t localStandardSeconds);

using LocalClockReading = platform::LocalTime;

// The wall-clock reading of a calendar time (seconds since 1970-01-01 00:00 UTC) on a clock
// standardOffsetWest seconds behind Greenwich: an hour ahead while daylight saving applies.
LocalClockReading ReadLocalClock(std::int64_t utcSeconds,
                                 std::int64_t standardOffsetWest = kPacificStandardOffsetWest);

}  // namespace marshwick
