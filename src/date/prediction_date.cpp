#include "date/prediction_date.h"

namespace marshwick {

PredictionDateRecord PredictionDate;

}  // namespace marshwick
