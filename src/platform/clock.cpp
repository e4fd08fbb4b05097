#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace marshwick::platform {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

std::int64_t DaysFromCivil(int y, int m, int d) {
  const sys_days sd = std::chrono::year{y} / m / d;
  return sd.time_since_epoch().count();
}

LocalTime FromSeconds(std::int64_t t) {
  std::int64_t dayCount = t / 86400;
  std::int64_t rest = t % 86400;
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

std::int64_t Clock::Now() const {
  if (virtual_) return *virtual_;
  return static_cast<std::int64_t>(std::time(nullptr));
}

void Clock::Advance(int milliseconds) {
  if (!virtual_ || milliseconds <= 0) return;
  virtualMillis_ += milliseconds;
  *virtual_ += virtualMillis_ / 1000;
  virtualMillis_ %= 1000;
}

LocalTime Clock::ToLocalDefaultRule(std::int64_t t) {
  constexpr std::int64_t kStandardOffset = -5 * 3600;
  const int year = FromSeconds(t + kStandardOffset).year;
  // First Sunday in April, 2:00 standard time; last Sunday in October, 2:00 daylight time.
  const std::int64_t april1 = DaysFromCivil(year, 4, 1);
  const std::int64_t april1Weekday = (april1 + 4) % 7;  // 1970-01-01 was a Thursday
  const std::int64_t startDay = april1 + (7 - april1Weekday) % 7;
  const std::int64_t october31 = DaysFromCivil(year, 10, 31);
  const std::int64_t october31Weekday = (october31 + 4) % 7;
  const std::int64_t endDay = october31 - october31Weekday;
  const std::int64_t start = startDay * 86400 + 2 * 3600 - kStandardOffset;
  const std::int64_t end = endDay * 86400 + 1 * 3600 - kStandardOffset;
  const bool dst = t >= start && t < end;
  LocalTime lt = FromSeconds(t + kStandardOffset + (dst ? 3600 : 0));
  lt.daylightSaving = dst;
  return lt;
}

LocalTime Clock::ToLocal(std::int64_t t) {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return ToLocalDefaultRule(t);
  return MachineLocal(t);
}

std::int64_t Clock::StandardOffsetWest() {
  if (std::getenv("TZ") == nullptr) return 5 * 3600;
  tzset();
  return static_cast<std::int64_t>(timezone);
}

LocalTime Clock::MachineLocal(std::int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  tzset();
  if (localtime_r(&tt, &tm) == nullptr) return FromSeconds(t);
  return FromTm(tm);
}

std::int64_t Clock::FromMachineLocal(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  tzset();
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace marshwick::platform
