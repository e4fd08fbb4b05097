// The dialogue of "Pick a location for predictions": regions, areas and places in three
// cascading pick lists, opened at once on the current place.
#pragma once

#include <functional>

namespace marshwick {

// Lets the user walk the three levels and choose a place; Escape keeps the current one. Redraws
// the place and date banners in every case by calling drawBanners (when given).
void PickLocation(const std::function<void()>& drawBanners);

}  // namespace marshwick
