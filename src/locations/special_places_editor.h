// The editor of the user's special places: adds places given by name and either typed
// coordinates or so many miles north or south and east or west of the current site, and
// removes places chosen from the "Locations" list. The table is saved with the profile.
#pragma once

#include <string>
#include <vector>

#include "locations/place_database.h"
#include "locations/site.h"
#include "ui/pick_list.h"

namespace marshwick {

// One mile in minutes of latitude (east or west: divided by the cosine of the latitude).
inline constexpr double kMinutesPerMile = 0.86887;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// The "Locations" list of the special places, shown while the editor runs and there are any.
class LocationsList {
 public:
  // Shows the list anew from the table; no list while the table is empty.
  void Rebuild(const SpecialPlaceTable& specialPlaces);
  void Release() { list_.Release(); }
  bool Shown() const { return list_.Valid(); }
  // Runs the list from its first item: the chosen place's index, or -1 for Escape.
  int Run();

 private:
  PickListHandle list_;
  std::vector<std::string> names_;
};

// The dialogue: asks to add, delete or quit until the user quits. Places given in miles are
// measured from site.
void EditSpecialPlaces(SpecialPlaceTable& specialPlaces, const CurrentSite& site);
// Reads new places until the user wants no more, an entry is cancelled or the table is full.
void AddSpecialPlaces(LocationsList& list, SpecialPlaceTable& specialPlaces,
                      const CurrentSite& site);
// Removes places chosen from the list until the user wants no more or none is left.
void DeleteSpecialPlaces(LocationsList& list, SpecialPlaceTable& specialPlaces);

// Adds sign * minutes (rounded to whole minutes) to a degrees * 100 + minutes coordinate,
// keeping its minutes part within 0-59.
int AddMinutes(int coordinate, int sign, double minutes);

}  // namespace marshwick
