// The dialogue of "Pick a location for predictions": regions, areas and places in three
// cascading pick lists, opened at once on the current place.
#pragma once

namespace marshwick {

// Lets the user walk the three levels and choose a place; Escape keeps the current one. Redraws
// the place and date banners in every case.
void PickLocation();

}  // namespace marshwick
