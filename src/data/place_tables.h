// The compiled-in place tables of Washington: seven inland regions of county areas, the
// coastal region of ten tide areas and the four reference tide stations, with their sizes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace marshwick {

// One reference tide station: 76 signed 16-bit words (layout with the tide prediction).
struct TideStation {
  std::array<std::int16_t, 76> words;
};

// Coordinates are degrees * 100 + minutes (minutes 0-59); latitude north, longitude west.
struct CoordinateBounds {
  std::int16_t minLatitude;
  std::int16_t maxLatitude;
  std::int16_t minLongitude;
  std::int16_t maxLongitude;
};
inline constexpr CoordinateBounds StateBounds{4500, 5000, 11600, 12500};

inline constexpr int INLAND_REGION_COUNT = 7;  // also the level-1 index of the coastal region
inline constexpr int COASTAL_AREA_COUNT = 10;  // also the coastal region's special entry
inline constexpr int TIDE_STATION_COUNT = 4;
inline constexpr int INLAND_PLACE_COUNT = 2147;
inline constexpr int COASTAL_PLACE_COUNT = 140;
inline constexpr int MAX_SPECIAL_PLACES = 21;
inline constexpr std::size_t MAX_INLAND_NAME = 19;
inline constexpr std::size_t MAX_COASTAL_NAME = 25;
inline constexpr std::size_t MAX_SPECIAL_NAME = 20;
inline constexpr std::int16_t MIN_TIME_ZONE = 5;
inline constexpr std::int16_t MAX_TIME_ZONE = 10;

inline constexpr const char* STATE_NAME = "Washington";
inline constexpr const char* COASTAL_REGION_NAME = "Coastal Area";
// Site.areaName of a special place, and the level-2 item of the special entry (whose first
// character the picker sets to a blank or to '#' when there are no special places).
inline constexpr const char* SPECIAL_AREA_NAME = "'Special' Places";
inline constexpr const char* SPECIAL_ENTRY_ITEM = " 'Special' Places";

struct InlandPlace {
  const char* name;  // at most 19 characters
  std::int16_t latitude;
  std::int16_t longitude;
};

struct InlandArea {
  const char* name;
  const InlandPlace* places;  // alphabetical
  std::int16_t placeCount;
  std::int16_t timeZone;
};

struct Region {
  const char* name;
  const InlandArea* areas;  // alphabetical
  std::int16_t areaCount;
};

// A coastal row; a name that begins with '#' is a heading (all numbers 0) that groups the
// rows after it, whose names begin with ".   ".
struct CoastalPlace {
  const char* name;  // at most 25 characters
  std::int16_t latitude;
  std::int16_t longitude;
  std::int16_t tideTimeOffset;   // relative to the area's station, hours * 100 + minutes
  std::int16_t tideHeightRatio;  // hundredths
};

struct CoastalArea {
  const char* name;
  const TideStation* tideStation;
  const CoastalPlace* places;  // geographic order
  std::int16_t timeZone;
  std::int16_t placeCount;
};

// The compiled-in tables (src/data/).
extern const Region InlandRegions[INLAND_REGION_COUNT];
extern const CoastalArea CoastalAreas[COASTAL_AREA_COUNT];
extern const TideStation TideStations[TIDE_STATION_COUNT];

}  // namespace marshwick
