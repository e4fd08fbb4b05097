// The current place: which row of the place database is chosen, and what the rest of the
// program needs to know of it. Filled only by SelectCurrentSite.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/place_tables.h"

namespace marshwick {

struct CurrentSite {
  std::int16_t regionIndex = 0;
  std::int16_t areaIndex = 0;
  std::int16_t placeIndex = 0;
  std::string areaName;
  std::string placeName;       // as stored
  std::int16_t latitude = 0;   // degrees * 100 + minutes, north
  std::int16_t longitude = 0;  // degrees * 100 + minutes, west
  std::int16_t timeZone = 8;   // whole hours behind Greenwich
  // Meaningful only while IsCoastalSite() holds.
  const TideStation* tideStation = nullptr;
  std::int16_t tideTimeOffset = 0;   // hours * 100 + minutes, signed
  std::int16_t tideHeightRatio = 0;  // hundredths
};

// The shared current place.
extern CurrentSite Site;

}  // namespace marshwick
