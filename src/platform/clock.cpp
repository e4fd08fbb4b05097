/*
 * Turns seconds since 1970 into calendar fields in two ways: by arithmetic that knows no zone, and
 * through the C library in the machine's zone. The first also stands in when the second fails.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace marshwick::platform {

using std::chrono::days;
using std::chrono::sys_days;

namespace {

LocalTime FromTm(const std::tm& tm) {
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  lt.weekday = tm.tm_wday;
  lt.daylightSaving = tm.tm_isdst > 0;
  return lt;
}

}  // namespace

LocalTime ClockReading(std::int64_t wallSeconds) {
  std::int64_t dayCount = wallSeconds / 86400;
  std::int64_t rest = wallSeconds % 86400;
  // Division truncates toward zero, so a time before 1970 borrows a day: -1 gives day 0 and rest
  // -1, which become day -1 and rest 86399, 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --dayCount;
  }
  const sys_days sd{days{dayCount}};
  const std::chrono::year_month_day ymd{sd};
  const std::chrono::weekday wd{sd};
  LocalTime lt;
  lt.year = static_cast<int>(ymd.year());
  lt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  lt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  lt.hour = static_cast<int>(rest / 3600);
  lt.minute = static_cast<int>(rest / 60 % 60);
  lt.second = static_cast<int>(rest % 60);
  lt.weekday = static_cast<int>(wd.c_encoding());
  return lt;
}

std::int64_t Clock::Now() const {
  if (virtual_) return *virtual_;
  return static_cast<std::int64_t>(std::time(nullptr));
}

void Clock::Advance(int milliseconds) {
  if (!virtual_ || milliseconds <= 0) return;
  // The part below a second is kept for the next call, so short steps add up: two of 600 ms move
  // the clock 1 s and leave 200 ms.
  virtualMillis_ += milliseconds;
  *virtual_ += virtualMillis_ / 1000;
  virtualMillis_ %= 1000;
}

LocalTime Clock::MachineLocal(std::int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  tzset();
  if (localtime_r(&tt, &tm) == nullptr) return ClockReading(t);
  return FromTm(tm);
}

std::int64_t Clock::FromMachineLocal(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // Negative leaves it to mktime to find whether daylight saving holds at that time.
  tm.tm_isdst = -1;
  tzset();
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace marshwick::platform
