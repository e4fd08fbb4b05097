// The month's best periods as an iCalendar file: one event per best period, in the local
// clock of the chart with its time-zone definition, and one all-day event per principal phase
// of the Moon; CRLF line endings and folded lines.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "outlook/outlook.h"

namespace marshwick::outlook {

inline constexpr const char* kCalendarZone = "America/Los_Angeles";
// Hours behind Greenwich of the zone's standard time: the places it suits.
inline constexpr int kCalendarZoneHours = 8;

// A TEXT value with backslash, semicolon, comma and line breaks escaped.
std::string EscapeText(std::string_view text);
// One content line folded into lines of at most 75 octets (continuations start with a
// space), never inside a UTF-8 sequence, each ending in CRLF.
std::string FoldLine(std::string_view line);
// The same identifier for the same place, date and period start.
std::string EventUid(const MonthOutlook& outlook, const DayOutlook& day, const BestPeriod& period);

// The same identifier for the same place and phase instant.
std::string PhaseUid(const MonthOutlook& outlook, const PhaseInstant& phase);

// A change of the local clock: the clock value at which it happens, the local time it reads
// just before (in the old offset) and whether daylight saving starts.
struct ClockChange {
  std::int64_t clock = 0;
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool toDaylight = false;
};
// The changes of the program's local clock in the year, in order, and whether 1 January
// starts in daylight saving.
std::vector<ClockChange> ClockChangesOfYear(int year, bool& daylightAtStart);

// stamp: seconds since 1970 UTC of the file's creation (DTSTAMP).
void WriteCalendar(const MonthOutlook& outlook, std::int64_t stamp, std::ostream& out);

}  // namespace marshwick::outlook
