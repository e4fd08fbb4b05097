#include "chart/chart_clock.h"

#include <cstdio>

#include "date/date_selection.h"
#include "date/prediction_date.h"
#include "platform/clock.h"

namespace marshwick {

namespace {

constexpr std::int32_t kStartOf1990 = 631152000;
constexpr std::int32_t kCommonYear = 31536000;
constexpr std::int32_t kLeapYear = 31622400;
constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kStartBeforeMidnight = 8 * 3600;

int DayOfYear(int year, int month, int day) {
  int days = DaysBeforeMonth[static_cast<std::size_t>(month)] + day - 1;
  if (IsLeapYear(year) && month > 1) ++days;
  return days;
}

}  // namespace

std::int32_t ChartStartClock(int month, int day) {
  std::int32_t clock = kStartOf1990;
  for (int year = 1990; year < PREDICTION_YEAR; ++year) {
    clock += IsLeapYear(year) ? kLeapYear : kCommonYear;
  }
  // Midnight local standard time at the start of the chosen date, then 8 hours back.
  clock += static_cast<std::int32_t>(platform::Clock::StandardOffsetWest());
  clock += kDay * DayOfYear(PREDICTION_YEAR, month, day);
  return clock - kStartBeforeMidnight;
}

std::int32_t ColumnClock(std::int32_t start, int column) {
  return start + CHART_COLUMN_SECONDS * (column - 1);
}

ColumnReading ReadColumnClock(std::int32_t clock) {
  const platform::LocalTime local = platform::Clock::ToLocal(clock);
  ColumnReading reading;
  reading.hour = local.hour;
  reading.minute = local.minute;
  reading.dayOfYear = DayOfYear(local.year, local.month - 1, local.day);
  return reading;
}

std::string FormatColumnLabel(const ColumnReading& reading) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%2.2d", reading.hour, reading.minute);
  return text;
}

}  // namespace marshwick
