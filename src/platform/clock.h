// Calendar time and its local-time conversion with the daylight-saving flag.
//
// The conversion follows the TZ environment variable when it is set. Without TZ it uses the
// rule of the DOS platform the program was written for: five hours west of Greenwich, with
// United States daylight saving as in 1994 (first Sunday in April to last Sunday in October,
// switching at 2:00).
#pragma once

#include <cstdint>
#include <optional>

namespace marshwick::platform {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
  bool daylightSaving = false;
};

class Clock {
 public:
  // Seconds since 1970-01-01 00:00 UTC: the machine's time, or the virtual time once set.
  std::int64_t Now() const;
  // Makes the clock virtual: it starts at t and moves only through Advance.
  void SetVirtual(std::int64_t t) { virtual_ = t; }
  bool IsVirtual() const { return virtual_.has_value(); }
  void Advance(int milliseconds);

  // The program's local-time conversion (TZ, or the default rule above).
  static LocalTime ToLocal(std::int64_t t);
  // The default rule alone, whatever TZ says.
  static LocalTime ToLocalDefaultRule(std::int64_t t);
  // The local standard time's offset west of Greenwich, in seconds, of the conversion above:
  // 18000 under the default rule, else the zone's standard offset.
  static std::int64_t StandardOffsetWest();
  // The machine's own local time (the system zone), for today's date.
  static LocalTime MachineLocal(std::int64_t t);
  // Seconds since 1970 of a wall-clock time in the machine's zone.
  static std::int64_t FromMachineLocal(int year, int month, int day, int hour, int minute);

 private:
  std::optional<std::int64_t> virtual_;
  int virtualMillis_ = 0;
};

}  // namespace marshwick::platform
