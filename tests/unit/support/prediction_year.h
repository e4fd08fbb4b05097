// Chooses the prediction year for one test and puts the default year back afterwards.
#pragma once

#include "date/prediction_date.h"

namespace marshwick::testing {

class ScopedPredictionYear {
 public:
  explicit ScopedPredictionYear(int year) { SetPredictionYear(year); }
  ~ScopedPredictionYear() { SetPredictionYear(PREDICTION_YEAR); }
  ScopedPredictionYear(const ScopedPredictionYear&) = delete;
  ScopedPredictionYear& operator=(const ScopedPredictionYear&) = delete;
};

}  // namespace marshwick::testing
