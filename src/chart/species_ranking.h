// The species seasonal ranking beside the chart's Best scale: each species' score for the
// chart's dates from a piecewise-linear seasonal curve, ranked and drawn as a list of names
// with leader lines to the scores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

struct RankingEntry {
  std::string name;
  std::int16_t score;
};

// The seasonal score of one species on ranking day N (never below 0).
std::int16_t SeasonScore(const SpeciesSeason& species, int rankingDay);
// The species of display state 0 (freshwater) or any other state (saltwater), highest score
// first; equal scores keep table order.
std::vector<RankingEntry> RankSpeciesScores(int state, int rankingDay);
// The ranking day of a chart whose last column reads dayOfYear (from 0).
inline int RankingDay(int lastColumnDayOfYear) {
  return lastColumnDayOfYear + 2;
}
// Ranks the species for the chart's dates and draws the list and the leader lines.
void RankSpecies();

}  // namespace marshwick
