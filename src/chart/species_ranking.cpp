#include "chart/species_ranking.h"

#include <utility>

namespace marshwick {

std::int16_t SeasonScore(const SpeciesSeason& species, int rankingDay) {
  // The point just before the first one on or after the day; the last point when none is.
  std::size_t p = SEASON_POINT_COUNT - 1;
  for (std::size_t i = 0; i < species.points.size(); ++i) {
    if (species.points[i].day >= rankingDay) {
      p = i == 0 ? 0 : i - 1;
      break;
    }
  }
  const SeasonPoint& point = species.points[p];
  const int code = point.slopeCode;
  const int slope = code <= SLOPE_FALLING_BASE ? code : SLOPE_FALLING_BASE - code;
  // The climb is a 16-bit product; the division truncates toward zero.
  const auto climb = static_cast<std::int16_t>((rankingDay - point.day) * slope);
  const int score = point.score + climb / 4;
  return static_cast<std::int16_t>(score < 0 ? 0 : score);
}

std::vector<RankingEntry> RankSpeciesScores(int state, int rankingDay) {
  const int first = state == 0 ? FRESHWATER_FIRST : SALTWATER_FIRST;
  const int count = state == 0 ? FRESHWATER_COUNT : SALTWATER_COUNT;
  std::vector<RankingEntry> ranking;
  ranking.reserve(static_cast<std::size_t>(count));
  for (int row = first; row < first + count; ++row) {
    const SpeciesSeason& species = SpeciesSeasons[static_cast<std::size_t>(row)];
    ranking.push_back({species.name, SeasonScore(species, rankingDay)});
  }
  // Exchange sort of adjacent pairs; only a strictly lower first score moves, so equal scores
  // keep table order.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < ranking.size(); ++i) {
      if (ranking[i].score < ranking[i + 1].score) {
        std::swap(ranking[i], ranking[i + 1]);
        exchanged = true;
      }
    }
  }
  return ranking;
}

}  // namespace marshwick
