// The benchmarks' chart: 21 June 1994 at a place of the database.
#pragma once

#include <cstdint>

#include "chart/chart.h"
#include "locations/place_database.h"

namespace marshwick::bench {

inline ChartInputs JuneChart(int region, int area, int place) {
  ChartInputs inputs;
  inputs.site.regionIndex = static_cast<std::int16_t>(region);
  inputs.site.areaIndex = static_cast<std::int16_t>(area);
  inputs.site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite(inputs.site, SpecialPlaceTable{});
  inputs.date.month = 5;
  inputs.date.day = 21;
  return inputs;
}

}  // namespace marshwick::bench
