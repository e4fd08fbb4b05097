// The chosen day of the prediction year.
#pragma once

#include <cstdint>

namespace marshwick {

inline constexpr int PREDICTION_YEAR = 1994;

struct PredictionDateRecord {
  std::int16_t month = 0;         // 0 = January .. 11
  std::int16_t day = 1;           // 1 .. the month's length
  std::int16_t firstWeekday = 0;  // weekday of the month's first day, 0 = Sunday
};

// The shared chosen date.
extern PredictionDateRecord PredictionDate;

}  // namespace marshwick
