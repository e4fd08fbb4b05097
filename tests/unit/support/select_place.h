// Choosing a place of the database for a test.
#pragma once

#include <cstdint>

#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::testing {

// The site of region, area and place: a built-in row, or for the special entry one of
// specialPlaces.
inline CurrentSite SiteAt(int region, int area, int place,
                          const SpecialPlaceTable& specialPlaces = SpecialPlaceTable{}) {
  CurrentSite site;
  site.regionIndex = static_cast<std::int16_t>(region);
  site.areaIndex = static_cast<std::int16_t>(area);
  site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite(site, specialPlaces);
  return site;
}

}  // namespace marshwick::testing
