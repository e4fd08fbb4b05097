// Choosing a place of the database for a test.
#pragma once

#include <cstdint>

#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::testing {

// Selects region, area and place as the current Site.
inline void SelectPlace(int region, int area, int place) {
  Site.regionIndex = static_cast<std::int16_t>(region);
  Site.areaIndex = static_cast<std::int16_t>(area);
  Site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite();
}

// Starts every test with no special places and a fresh Site, and leaves them so.
class FreshPlaces {
 public:
  FreshPlaces() { Reset(); }
  ~FreshPlaces() { Reset(); }
  FreshPlaces(const FreshPlaces&) = delete;
  FreshPlaces& operator=(const FreshPlaces&) = delete;

 private:
  static void Reset() {
    ClearSpecialPlaces();
    Site = CurrentSite{};
  }
};

}  // namespace marshwick::testing
