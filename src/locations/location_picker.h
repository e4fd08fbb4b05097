// The dialogue of "Pick a location for predictions": regions, areas and places in three
// cascading pick lists, opened at once on the current place.
#pragma once

#include <functional>

#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick {

// Lets the user walk the three levels (the special entry lists specialPlaces) and choose a
// place, which becomes site; Escape keeps the current one. Redraws the place and date banners
// in every case by calling drawBanners (when given).
void PickLocation(CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                  const std::function<void()>& drawBanners);

}  // namespace marshwick
