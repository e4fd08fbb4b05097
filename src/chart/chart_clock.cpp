/*
 * Turns a chosen date into the clock value of the chart's first column, and clock values back into
 * local hour, minute and day of the year. ChartStartClock adds the Pacific offset to reach UTC
 * seconds, and ReadColumnClock takes the local reading back from them. ColumnClockReader steps on
 * from its last reading where it can and calls ReadAfresh where it can't.
 */
#include "chart/chart_clock.h"

#include <chrono>
#include <cstdio>

#include "date/date_selection.h"
#include "date/local_clock.h"

namespace marshwick {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStartBeforeMidnight = 8 * 3600;

// Takes the month from 0, so month > 1 means March onward, the dates that a leap day pushes back
// by one.
int DayOfYear(int year, int month, int day) {
  int days = DaysBeforeMonth[static_cast<std::size_t>(month)] + day - 1;
  if (IsLeapYear(year) && month > 1) ++days;
  return days;
}

}  // namespace

std::int64_t ChartStartClock(int year, int month, int day) {
  const std::chrono::sys_days newYear = std::chrono::year{year} / 1 / 1;
  // Midnight local standard time at the start of the chosen date, then 8 hours back.
  const std::int64_t midnight =
      (newYear.time_since_epoch().count() + DayOfYear(year, month, day)) * kDay +
      kPacificStandardOffsetWest;
  return midnight - kStartBeforeMidnight;
}

// Column 81 gives start + 360 * 80 = start + 28800, standard midnight of the chosen date.
std::int64_t ColumnClock(std::int64_t start, int column) {
  return start + CHART_COLUMN_SECONDS * (column - 1);
}

ColumnReading ReadColumnClock(std::int64_t clock) {
  const LocalClockReading local = ReadLocalClock(clock);
  ColumnReading reading;
  reading.hour = local.hour;
  reading.minute = local.minute;
  reading.dayOfYear = DayOfYear(local.year, local.month - 1, local.day);
  reading.daylightSaving = local.daylightSaving;
  return reading;
}

void ColumnClockReader::ReadAfresh(std::int64_t clock) {
  reading_ = ReadColumnClock(clock);
  // The limit is in standard seconds, so the clock is shifted the same way here as in Read's
  // comparison.
  steadyUntil_ = DaylightSavingSteadyUntil(clock - kPacificStandardOffsetWest);
  read_ = true;
}

std::string FormatColumnLabel(const ColumnReading& reading) {
  // "%d:%2.2d", written without printf: the chart labels every column.
  if (reading.hour >= 0 && reading.hour < 100 && reading.minute >= 0 && reading.minute < 100) {
    std::string text;
    if (reading.hour >= 10) text += static_cast<char>('0' + reading.hour / 10);
    text += static_cast<char>('0' + reading.hour % 10);
    text += ':';
    text += static_cast<char>('0' + reading.minute / 10);
    text += static_cast<char>('0' + reading.minute % 10);
    return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%d:%2.2d", reading.hour, reading.minute);
  return text;
}

}  // namespace marshwick
