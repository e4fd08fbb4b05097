// The place object that every document about a place carries, and the place fields of a
// table of places: name, area, site ("R,A,P"), latitude and longitude in decimal degrees
// (north and east positive), time zone (hours west, standard time), whether it is coastal,
// and its tide station with the place's time offset and height ratio.
#pragma once

#include <optional>
#include <string>

#include "locations/place_database.h"
#include "locations/site.h"
#include "output/record_writer.h"

namespace marshwick::output {

struct PlaceRecord {
  std::string name;                 // as the program shows it, in UTF-8
  std::string area;                 // in UTF-8, or empty
  std::optional<std::string> site;  // "R,A,P", none for a position given by coordinates
  double latitude = 0.0;            // decimal degrees, north positive
  double longitude = 0.0;           // decimal degrees, east positive
  int timeZone = 8;                 // hours west of Greenwich, standard time
  bool coastal = false;
  int tideStation = 0;            // 1-4 at a coastal place, else 0
  int tideTimeOffsetMinutes = 0;  // signed
  double tideHeightRatio = 0.0;   // the factor, 1 for the station's own heights
};

// A record of a site: a row of the database (region, area and place fill it; a special row
// is one of specialPlaces) or a position of the user's own when its stored name is not that
// row's.
PlaceRecord MakePlaceRecord(const CurrentSite& site, const SpecialPlaceTable& specialPlaces);
// Degrees * 100 + minutes as decimal degrees.
double DecimalDegrees(int stored);

// The place's fields, declared once for the place object, the places table and the columns
// of many places' CSV.
Fields<PlaceRecord> PlaceFields();

// The place object, {"name": ..., "tideHeightRatio": ...}.
Value PlaceObject(const CurrentSite& site, const SpecialPlaceTable& specialPlaces);

}  // namespace marshwick::output
