#include "date/prediction_date.h"

#include "date/date_selection.h"

namespace marshwick {

PredictionDateRecord PredictionDate;

namespace {

int predictionYear = PREDICTION_YEAR;
bool yearChangeAllowed = false;

}  // namespace

int PredictionYear() {
  return predictionYear;
}

bool SetPredictionYear(int year) {
  if (year < kFirstPredictionYear || year > kLastPredictionYear) return false;
  predictionYear = year;
  PrepareDaysInMonth();
  return true;
}

void AllowYearChange(bool allowed) {
  yearChangeAllowed = allowed;
}

bool YearChangeAllowed() {
  return yearChangeAllowed;
}

}  // namespace marshwick
