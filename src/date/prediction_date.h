// The chosen day of the prediction year, and the year itself.
#pragma once

#include <cstdint>

namespace marshwick {

// The year the predictions are made for unless the user chooses another.
inline constexpr int PREDICTION_YEAR = 1994;
// The years the user may choose.
inline constexpr int kFirstPredictionYear = 1901;
inline constexpr int kLastPredictionYear = 2099;

struct PredictionDateRecord {
  std::int16_t month = 0;         // 0 = January .. 11
  std::int16_t day = 1;           // 1 .. the month's length
  std::int16_t firstWeekday = 0;  // weekday of the month's first day, 0 = Sunday
};

// 1 when year is a leap year of the Gregorian calendar, else 0.
int IsLeapYear(int year);
// The length of month (0-11) in year: February has 29 days in a leap year.
int DaysInMonth(int year, int month);
// Weekday (0 = Sunday) of the first of month (0-11) in year.
int FirstWeekdayOf(int year, int month);

// The date of the predictions as a run keeps it: the chosen day, its year, and whether the
// date dialogue may walk into the previous or the next year. A run whose year the user chose
// may; the run of the default year keeps to that one year, as it always did.
struct PredictionDateState {
  PredictionDateRecord PredictionDate;
  int year = PREDICTION_YEAR;
  bool yearChangeAllowed = false;

  // Chooses the year. Returns false, and keeps the year, when it lies outside
  // kFirstPredictionYear .. kLastPredictionYear.
  bool SetYear(int chosen);
  // The length of the chosen month in the year.
  int MonthLength() const { return DaysInMonth(year, PredictionDate.month); }
};

}  // namespace marshwick
