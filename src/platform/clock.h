// Calendar time: the machine's clock (or a virtual one) and the machine's own local date.
//
// Only today's date at start-up and the --clock option read the machine's zone. The clock of
// the predictions, Pacific time with the United States daylight saving of the chosen year,
// is pure arithmetic (date/local_clock.h) and never depends on the machine's zone.
#pragma once

#include <cstdint>
#include <optional>

namespace marshwick::platform {

// A wall-clock reading: the machine's local time here, a place's clock in date/local_clock.h.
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

// The reading of a clock that shows wallSeconds since 1970-01-01 00:00 (of that clock), with
// daylightSaving false.
LocalTime ClockReading(std::int64_t wallSeconds);

class Clock {
 public:
  // Seconds since 1970-01-01 00:00 UTC: the machine's time, or the virtual time once set.
  std::int64_t Now() const;
  // Makes the clock virtual: it starts at t and moves only through Advance.
  void SetVirtual(std::int64_t t) { virtual_ = t; }
  bool IsVirtual() const { return virtual_.has_value(); }
  void Advance(int milliseconds);

  // The machine's own local time (the system zone), for today's date.
  static LocalTime MachineLocal(std::int64_t t);
  // Seconds since 1970 of a wall-clock time in the machine's zone.
  static std::int64_t FromMachineLocal(int year, int month, int day, int hour, int minute);

 private:
  std::optional<std::int64_t> virtual_;
  int virtualMillis_ = 0;
};

}  // namespace marshwick::platform
