// What one chart is drawn for: the place, the chosen date and the prediction year. The callers
// give it; the chart and the computations under it read nothing else of the run's state.
#pragma once

#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick {

struct ChartInputs {
  CurrentSite site;
  PredictionDateRecord date;
  int year = PREDICTION_YEAR;

  // Whether the place lies on the coast: it has a tide, and the chart opens on it.
  bool Coastal() const { return IsCoastalSelection(site.regionIndex, site.areaIndex); }
};

}  // namespace marshwick
