// A place chosen for predictions: which row of the place database it is, and what the rest
// of the program needs to know of it. Filled only by SelectCurrentSite (or, for a position
// given on the command line, as a place of the user's own).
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
  // Meaningful only while IsCoastalSite(site) holds.
  const TideStation* tideStation = nullptr;
  std::int16_t tideTimeOffset = 0;   // hours * 100 + minutes, signed
  std::int16_t tideHeightRatio = 0;  // hundredths
};

}  // namespace marshwick
