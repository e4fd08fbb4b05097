// The species seasonal ranking beside the chart's Best scale: each species' score for the
// chart's dates from a piecewise-linear seasonal curve, ranked and drawn as a list of names
// with leader lines to the scores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "data/species_seasons.h"

namespace marshwick {

struct RankingEntry {
  std::string name;
  std::int16_t score;
};

// The seasonal score of one species on ranking day N (never below 0).
std::int16_t SeasonScore(const SpeciesSeason& species, int rankingDay);
// The freshwater species for the freshwater ranking, else the saltwater ones, highest score
// first; equal scores keep table order.
std::vector<RankingEntry> RankSpeciesScores(ChartView view, int rankingDay);
// The ranking day of a chart whose last column reads dayOfYear (from 0).
inline int RankingDay(int lastColumnDayOfYear) {
  return lastColumnDayOfYear + 2;
}
// Ranks the species for the chart's dates and draws the list and the leader lines.
void RankSpecies(ChartState& chart);

}  // namespace marshwick
