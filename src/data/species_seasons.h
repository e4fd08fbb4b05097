// The compiled-in seasonal curves of the 18 fish species: for each, its name and a
// piecewise-linear score over the days of the year.
#pragma once

#include <array>
#include <cstdint>

namespace marshwick {

inline constexpr int SPECIES_COUNT = 18;
inline constexpr int SEASON_POINT_COUNT = 8;
inline constexpr int FRESHWATER_FIRST = 0;
inline constexpr int FRESHWATER_COUNT = 8;
inline constexpr int SALTWATER_FIRST = 8;
inline constexpr int SALTWATER_COUNT = 10;
// Slope codes up to this are rising; above it, falling by (code - 128).
inline constexpr int SLOPE_FALLING_BASE = 128;

// A point of the seasonal curve: the score on a day of the year (from 0) and the slope that
// runs from it, in score units per 4 days.
struct SeasonPoint {
  std::int16_t day;
  std::uint8_t score;
  std::uint8_t slopeCode;
};

struct SpeciesSeason {
  const char* name;
  std::array<SeasonPoint, SEASON_POINT_COUNT> points;  // days ascending
};

// Rows 0-7 freshwater, rows 8-17 saltwater.
extern const std::array<SpeciesSeason, SPECIES_COUNT> SpeciesSeasons;

}  // namespace marshwick
