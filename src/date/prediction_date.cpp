/*
 * Gregorian calendar arithmetic with months counted from 0 and weekdays from Sunday = 0, plus the
 * range check that guards a change of the prediction year.
 */
#include "date/prediction_date.h"

#include "date/date_selection.h"

namespace marshwick {

namespace {

bool ChoosableYear(int year) {
  return year >= kFirstPredictionYear && year <= kLastPredictionYear;
}

}  // namespace

int IsLeapYear(int year) {
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kCommonYear[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kCommonYear[month] + (month == 1 ? IsLeapYear(year) : 0);
}

int FirstWeekdayOf(int year, int month) {
  const int y = year - 1;
  // Weekday of January 1 by the Gregorian calendar (0 = Sunday).
  const int january1 = (1 + 5 * (y % 4) + 4 * (y % 100) + 6 * (y % 400)) % 7;
  // February 29 shifts the months from March on. For March 1994, january1 is (1 + 5 + 372 + 2358)
  // % 7 = 6, a Saturday, and leapDay is 0.
  const int leapDay = month > 1 && IsLeapYear(year) ? 1 : 0;
  return (january1 + DaysBeforeMonth[static_cast<std::size_t>(month)] + leapDay) % 7;
}

bool PredictionDateState::SetYear(int chosen) {
  if (!ChoosableYear(chosen)) return false;
  year = chosen;
  return true;
}

}  // namespace marshwick
