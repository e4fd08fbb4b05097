// The built-in place database of Washington: seven inland regions of county areas, the
// coastal region of ten tide areas, the four reference tide stations, and the table of the
// user's own special places. Also SelectCurrentSite, which fills a site from its row, and the
// level lists (region, area, place) that the picker and the search walk. The tables are the
// caller's: the run keeps its Site and SpecialPlaces in its ProgramState.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/place_tables.h"
#include "locations/site.h"

namespace marshwick {

// The read-only database as one record.
struct PlaceDatabaseRecord {
  const char* stateName;
  CoordinateBounds stateBounds;
  int inlandRegionCount;
  int coastalAreaCount;
  const Region* regions;
  const CoastalArea* coastalAreas;
  const TideStation* tideStations;
};
extern const PlaceDatabaseRecord PlaceDatabase;

// The user's own places, loaded from and saved to the profile.
struct SpecialPlace {
  std::string name;  // at most 20 characters
  std::int16_t latitude = 0;
  std::int16_t longitude = 0;
  std::int16_t timeZone = 8;
};

struct SpecialPlaceTable {
  std::array<SpecialPlace, MAX_SPECIAL_PLACES> places;
  std::int16_t count = 0;  // 0-21
};

// Appends a special place to the table, its name cut to 20 characters. Refuses (false) when
// the table is full, the place lies outside StateBounds or the zone is not 5-10.
[[nodiscard]] bool AddSpecialPlace(SpecialPlaceTable& table, std::string_view name,
                                   std::int16_t latitude, std::int16_t longitude,
                                   std::int16_t timeZone);
// Removes special place index (0 <= index < count), moving the later ones up.
void RemoveSpecialPlace(SpecialPlaceTable& table, int index);

// Fills site from its regionIndex, areaIndex and placeIndex, which must be valid; a special
// row is read from specialPlaces.
void SelectCurrentSite(CurrentSite& site, const SpecialPlaceTable& specialPlaces);
// Whether site is a coastal row, so that its tide fields apply.
bool IsCoastalSite(const CurrentSite& site);
// Whether level-1 index region and level-2 index area name a coastal area.
bool IsCoastalSelection(int region, int area);
// Whether a position lies outside StateBounds.
bool IsOutsideState(int latitude, int longitude);
// How a place name is shown: a row under a coastal heading (".   Bellingham") loses its
// full stop and blanks; any other name is shown as stored.
std::string PlaceDisplayName(std::string_view name);
// Whether a level-3 row is a heading that cannot be chosen.
bool IsHeadingName(std::string_view name);

// The level lists. Level 1: LevelOneCount() items, RegionName(0..6), then "Coastal Area"
// (RegionName(7)). Level 2 of region r: AreaCount(r) areas, then the special entry at index
// AreaCount(r). Level 3: the area's places, or those of specialPlaces for the special entry.
int LevelOneCount();
std::string_view RegionName(int region);
int AreaCount(int region);
std::string_view AreaName(int region, int area);
bool IsSpecialEntry(int region, int area);
int PlaceCount(int region, int area, const SpecialPlaceTable& specialPlaces);
std::string_view PlaceName(int region, int area, int place, const SpecialPlaceTable& specialPlaces);
// Whether (region, area, place) names an existing level-3 row (headings included).
bool IsValidSelection(int region, int area, int place, const SpecialPlaceTable& specialPlaces);

}  // namespace marshwick
