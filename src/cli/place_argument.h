// The place arguments of the batch commands: --site R,A,P (region, area and place indices),
// --place NAME (a stored or displayed name, or its first part) or --coords (a position as a
// map or a phone gives it, or as the database stores it; zone 8 by default), which becomes
// the command's site. Also the distances and bearings between positions, for the nearest
// places to a point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

// What the command can use where a name is shared by several places: any of them, only a
// coastal one (the tide), or only an inland one (the inland chart's states).
enum class PlaceNeed { kAny, kCoastal, kInland };

// The time zone of a position given without one: the Pacific zone, 8 hours west.
inline constexpr int kDefaultZone = 8;

// A position read from a --coords or --near value.
struct Coordinates {
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
  // As the database stores it: degrees * 100 + whole minutes, north and west.
  std::int16_t storedLatitude = 0;
  std::int16_t storedLongitude = 0;
  int zone = kDefaultZone;  // hours west of Greenwich
  bool zoneGiven = false;
};

// Reads a position: the stored form (4736,12220), decimal degrees signed with west and
// south negative (47.6062,-122.3321) or with hemisphere letters (47.6062N,122.3321W), or
// degrees and minutes (and seconds) with marks or blanks (47°36′N 122°20′W, 47 36N 122 20W),
// each with an optional ",ZONE". Refuses (false, with a message that says what it
// understood and what is accepted) an ambiguous or malformed value, a position outside the
// state's bounds and a zone other than 5-10.
[[nodiscard]] bool ParseCoordinates(std::string_view text, Coordinates& position,
                                    std::string& error);

// Finds one place argument in args, removes it (option and value) and selects that place as
// site; specialPlaces are the user's own places that --site and --place may name. Returns
// false with a one-line message in error when the argument is missing, malformed, unknown or
// ambiguous (the message then lists candidates); site is then left as it was.
[[nodiscard]] bool TakePlaceArgument(std::vector<std::string>& args,
                                     const SpecialPlaceTable& specialPlaces, CurrentSite& site,
                                     std::string& error, PlaceNeed need = PlaceNeed::kAny);

// Selects the place that option (--site, --place or --coords) names by value as site. A name
// may be spelt as stored or as shown, or by its part before the first comma, in any case and
// with or without accents, in code page 437 or in UTF-8 ("Café"). Where several places bear
// the name, the ones that fit need are preferred. False with a message as above.
[[nodiscard]] bool SelectPlace(std::string_view option, std::string_view value,
                               const SpecialPlaceTable& specialPlaces, CurrentSite& site,
                               std::string& error, PlaceNeed need = PlaceNeed::kAny);

// A built-in place and how far and in which direction it lies from a point.
struct NearPlace {
  int region = 0, area = 0, place = 0;
  double distanceKm = 0;
  double bearing = 0;  // degrees clockwise from north, from the point towards the place
};

// The count built-in places (coastal ones only when coastal) nearest to a point in decimal
// degrees (north and east positive), nearest first; ties in database order.
std::vector<NearPlace> NearestPlaces(double latitude, double longitude, bool coastal,
                                     std::size_t count);
// The great-circle distance in kilometres and the initial bearing in degrees (0-360,
// clockwise from north) from one point to another, in decimal degrees.
double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2);
double Bearing(double latitude1, double longitude1, double latitude2, double longitude2);
// The point of the 16-point compass nearest to a bearing: N, NNE, NE, ... NNW.
std::string_view CompassPoint(double bearing);
// A stored coordinate (degrees * 100 + minutes) in decimal degrees.
double StoredToDegrees(int stored);

// For a command that needs a tide at a place that has none: the nearest coastal place to
// site, as "the nearest coastal place is NAME (--site R,A,P), 3.2 km NE".
std::string NearestCoastalHint(const CurrentSite& site);
// Makes the coastal place nearest to site the site.
void SelectNearestCoastal(CurrentSite& site);

}  // namespace marshwick::cli
