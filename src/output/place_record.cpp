/*
 * Turns a site into a flat record in output units and declares once how each field of it is
 * printed. MakePlaceRecord does the conversions: CP437 text to UTF-8, packed degrees and minutes
 * to decimals, the station pointer to a number. PlaceObject then runs the field table over that
 * record, so a new field needs a member, a conversion and a table entry.
 */
#include "output/place_record.h"

#include <array>

#include "locations/place_database.h"
#include "platform/cp437.h"

namespace marshwick::output {

namespace {

// Degrees, shown in a table to 4 decimals (about 10 m).
Value Degrees(double value) {
  return Shown(Shortest(value), Fixed(value, 4).Text());
}

// The value is built before the test, so it must be harmless to build even when absent.
Value Optional(bool present, Value value) {
  return present ? std::move(value) : Null();
}

// A negative width pads on the right, a positive one on the left.
const auto kPlaceFields = std::to_array<Field<PlaceRecord>>({
    {"name", "Name", -25, [](const PlaceRecord& p) { return String(p.name); }},
    {"area", "Area", -24,
     [](const PlaceRecord& p) { return Optional(!p.area.empty(), String(p.area)); }},
    {"site", "Site", -8, [](const PlaceRecord& p) { return p.site ? String(*p.site) : Null("-"); }},
    {"latitude", "Latitude", 9, [](const PlaceRecord& p) { return Degrees(p.latitude); }},
    {"longitude", "Longitude", 10, [](const PlaceRecord& p) { return Degrees(p.longitude); }},
    {"timeZone", "Zone", 4, [](const PlaceRecord& p) { return Integer(p.timeZone); }},
    {"coastal", "Coastal", 7, [](const PlaceRecord& p) { return Bool(p.coastal); }},
    {"tideStation", "Station", 7,
     [](const PlaceRecord& p) { return Optional(p.coastal, Integer(p.tideStation)); }},
    {"tideTimeOffsetMinutes", "Offset", 6,
     [](const PlaceRecord& p) { return Optional(p.coastal, Integer(p.tideTimeOffsetMinutes)); }},
    {"tideHeightRatio", "Ratio", 5,
     [](const PlaceRecord& p) { return Optional(p.coastal, Shortest(p.tideHeightRatio)); }},
});

}  // namespace

// Division truncates toward zero, so the minutes keep the sign: -4736 gives -47 - 36/60 = -47.6.
double DecimalDegrees(int stored) {
  const int degrees = stored / 100;
  return degrees + (stored - degrees * 100) / 60.0;
}

PlaceRecord MakePlaceRecord(const CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  PlaceRecord record;
  record.name = platform::Cp437ToUtf8(PlaceDisplayName(site.placeName));
  record.area = platform::Cp437ToUtf8(site.areaName);
  // The indices are checked before PlaceName uses them, and the stored names are compared, not the
  // display name.
  if (IsValidSelection(site.regionIndex, site.areaIndex, site.placeIndex, specialPlaces) &&
      PlaceName(site.regionIndex, site.areaIndex, site.placeIndex, specialPlaces) ==
          site.placeName) {
    record.site = std::to_string(site.regionIndex) + "," + std::to_string(site.areaIndex) + "," +
                  std::to_string(site.placeIndex);
  }
  record.latitude = DecimalDegrees(site.latitude);
  record.longitude = 0.0 - DecimalDegrees(site.longitude);  // east positive, never -0
  record.timeZone = site.timeZone;
  // A coastal selection without a station counts as not coastal, and its tide fields print as
  // null.
  record.coastal =
      IsCoastalSelection(site.regionIndex, site.areaIndex) && site.tideStation != nullptr;
  if (record.coastal) {
    // Matched by address, so a pointer from outside TideStations leaves 0.
    for (int i = 0; i < TIDE_STATION_COUNT; ++i) {
      if (site.tideStation == &TideStations[i]) record.tideStation = i + 1;
    }
    const int offset = site.tideTimeOffset;
    // Hours * 100 + minutes, signed: -130 gives -60 - 30 = -90.
    record.tideTimeOffsetMinutes = offset / 100 * 60 + offset % 100;
    record.tideHeightRatio = site.tideHeightRatio / 100.0;
  }
  return record;
}

Fields<PlaceRecord> PlaceFields() {
  return kPlaceFields;
}

Value PlaceObject(const CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  return Object(PlaceFields(), MakePlaceRecord(site, specialPlaces));
}

}  // namespace marshwick::output
