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

// Selects a built-in row as the Site that the chart and the outlook read.
inline void SelectPlace(int region, int area, int place) {
  Site = SiteAt(region, area, place);
}

// Starts a test with a fresh Site, and leaves it so.
class FreshPlaces {
 public:
  FreshPlaces() { Site = CurrentSite{}; }
  ~FreshPlaces() { Site = CurrentSite{}; }
  FreshPlaces(const FreshPlaces&) = delete;
  FreshPlaces& operator=(const FreshPlaces&) = delete;
};

}  // namespace marshwick::testing
