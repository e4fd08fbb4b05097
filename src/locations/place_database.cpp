/*
 * Answers questions about places by a triple of region, area and place indices, and copies the row
 * so named into a site. Two index values are special: region INLAND_REGION_COUNT is the coast, and
 * an area equal to AreaCount of its region is the entry for the user's own places. The list
 * functions check their indices and give an empty name or 0 for bad ones, whereas
 * SelectCurrentSite reads the tables unchecked. Special places live in a fixed array whose first
 * count slots are in use.
 */
#include "locations/place_database.h"

#include <algorithm>

namespace marshwick {

const PlaceDatabaseRecord PlaceDatabase{STATE_NAME,         StateBounds,   INLAND_REGION_COUNT,
                                        COASTAL_AREA_COUNT, InlandRegions, CoastalAreas,
                                        TideStations};

namespace {

bool IsCoastalRegion(int region) {
  return region == INLAND_REGION_COUNT;
}

bool IsValidRegion(int region) {
  return region >= 0 && region <= INLAND_REGION_COUNT;
}

}  // namespace

bool AddSpecialPlace(SpecialPlaceTable& table, std::string_view name, std::int16_t latitude,
                     std::int16_t longitude, std::int16_t timeZone) {
  // Everything is checked before the table is touched, so a refusal leaves it unchanged.
  if (table.count >= MAX_SPECIAL_PLACES || IsOutsideState(latitude, longitude) ||
      timeZone < MIN_TIME_ZONE || timeZone > MAX_TIME_ZONE) {
    return false;
  }
  SpecialPlace& place = table.places[static_cast<std::size_t>(table.count)];
  place.name = std::string(name.substr(0, MAX_SPECIAL_NAME));
  place.latitude = latitude;
  place.longitude = longitude;
  place.timeZone = timeZone;
  ++table.count;
  return true;
}

void RemoveSpecialPlace(SpecialPlaceTable& table, int index) {
  if (index < 0 || index >= table.count) return;
  auto first = table.places.begin() + index;
  auto end = table.places.begin() + table.count;
  // Moves the removed place behind the others: with 4 places, removing index 1 gives the order 0,
  // 2, 3, 1. The count then falls to 3 and slot 3 is reset, so no old data stays beyond the count.
  std::rotate(first, first + 1, end);
  --table.count;
  table.places[static_cast<std::size_t>(table.count)] = SpecialPlace{};
}

void SelectCurrentSite(CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  const int region = site.regionIndex;
  const int area = site.areaIndex;
  // A negative index would turn into a huge one here; callers must pass a valid selection.
  const auto place = static_cast<std::size_t>(site.placeIndex);
  // The coast's own special entry is not a coastal selection, so it falls through to the second
  // branch, and what remains is inland.
  if (IsCoastalSelection(region, area)) {
    const CoastalArea& coastal = CoastalAreas[area];
    const CoastalPlace& row = coastal.places[place];
    site.areaName = coastal.name;
    site.timeZone = coastal.timeZone;
    site.placeName = row.name;
    site.latitude = row.latitude;
    site.longitude = row.longitude;
    site.tideTimeOffset = row.tideTimeOffset;
    site.tideHeightRatio = row.tideHeightRatio;
    site.tideStation = coastal.tideStation;
  } else if (IsSpecialEntry(region, area)) {
    // The tide fields keep what they held: they apply to coastal rows only.
    const SpecialPlace& special = specialPlaces.places[place];
    site.areaName = SPECIAL_AREA_NAME;
    site.placeName = special.name;
    site.latitude = special.latitude;
    site.longitude = special.longitude;
    site.timeZone = special.timeZone;
  } else {
    const InlandArea& inland = InlandRegions[region].areas[area];
    const InlandPlace& row = inland.places[place];
    site.areaName = inland.name;
    site.timeZone = inland.timeZone;
    site.placeName = row.name;
    site.latitude = row.latitude;
    site.longitude = row.longitude;
  }
}

bool IsCoastalSelection(int region, int area) {
  // The area is not range-checked; only the special entry's index is excluded.
  return region == INLAND_REGION_COUNT && area != COASTAL_AREA_COUNT;
}

bool IsCoastalSite(const CurrentSite& site) {
  return IsCoastalSelection(site.regionIndex, site.areaIndex);
}

bool IsOutsideState(int latitude, int longitude) {
  // The bounds themselves count as inside.
  return latitude > StateBounds.maxLatitude || latitude < StateBounds.minLatitude ||
         longitude > StateBounds.maxLongitude || longitude < StateBounds.minLongitude;
}

std::string PlaceDisplayName(std::string_view name) {
  if (name.empty() || name.front() != '.') return std::string(name);
  // The full stop becomes a blank, and the blanks around the name go.
  const auto first = name.find_first_not_of(' ', 1);
  // A full stop followed by nothing but blanks is shown as an empty name.
  if (first == std::string_view::npos) return std::string();
  const auto last = name.find_last_not_of(' ');
  // In ".   Bellingham" the first letter is at 4 and the last at 13, so 10 characters are kept.
  return std::string(name.substr(first, last - first + 1));
}

bool IsHeadingName(std::string_view name) {
  return !name.empty() && name.front() == '#';
}

int LevelOneCount() {
  // Without coastal areas the list has no entry for the coast; with seven inland regions and a
  // coast it has 8.
  return INLAND_REGION_COUNT + (COASTAL_AREA_COUNT != 0 ? 1 : 0);
}

std::string_view RegionName(int region) {
  if (IsCoastalRegion(region)) return COASTAL_REGION_NAME;
  if (!IsValidRegion(region)) return {};
  return InlandRegions[region].name;
}

// The special entry is not counted, so it can be addressed by this very number.
int AreaCount(int region) {
  if (IsCoastalRegion(region)) return COASTAL_AREA_COUNT;
  if (!IsValidRegion(region)) return 0;
  return InlandRegions[region].areaCount;
}

std::string_view AreaName(int region, int area) {
  // An area equal to the count is let through, since it names the special entry.
  if (!IsValidRegion(region) || area < 0 || area > AreaCount(region)) return {};
  // Must come before the table reads, for which this index would be one past the last area.
  if (area == AreaCount(region)) return SPECIAL_ENTRY_ITEM;
  if (IsCoastalRegion(region)) return CoastalAreas[area].name;
  return InlandRegions[region].areas[area].name;
}

bool IsSpecialEntry(int region, int area) {
  // An invalid region has an AreaCount of 0, so without the region check its area 0 would pass for
  // a special entry.
  return IsValidRegion(region) && area == AreaCount(region);
}

int PlaceCount(int region, int area, const SpecialPlaceTable& specialPlaces) {
  if (!IsValidRegion(region) || area < 0 || area > AreaCount(region)) return 0;
  // The user's places are the same under every region.
  if (area == AreaCount(region)) return specialPlaces.count;
  if (IsCoastalRegion(region)) return CoastalAreas[area].placeCount;
  return InlandRegions[region].areas[area].placeCount;
}

std::string_view PlaceName(int region, int area, int place,
                           const SpecialPlaceTable& specialPlaces) {
  if (!IsValidSelection(region, area, place, specialPlaces)) return {};
  const auto index = static_cast<std::size_t>(place);
  // This is a view into the caller's table, so it must not be used after that place is changed or
  // removed.
  if (area == AreaCount(region)) return specialPlaces.places[index].name;
  if (IsCoastalRegion(region)) return CoastalAreas[area].places[index].name;
  return InlandRegions[region].areas[area].places[index].name;
}

bool IsValidSelection(int region, int area, int place, const SpecialPlaceTable& specialPlaces) {
  // PlaceCount gives 0 for a bad region or area, so no place passes there.
  return place >= 0 && place < PlaceCount(region, area, specialPlaces);
}

}  // namespace marshwick
