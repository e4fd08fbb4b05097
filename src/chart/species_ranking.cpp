#include "chart/species_ranking.h"

#include <utility>

#include "chart/chart_state.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

// The longest name, which sets the width of the list.
constexpr char kLongestName[] = "Spanish Mackerel";
constexpr int kListBoxLeft = 550;
constexpr int kListBoxRight = 562;
constexpr int kListRight = 636;
constexpr int kLeaderLeft = 80;
constexpr int kLeaderEnd = 626;
constexpr int kLeaderStep = 10;
// The 200-line mode draws its scale lines 5 pixels lower.
constexpr int kLowModeShift = 5;

}  // namespace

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

std::vector<RankingEntry> RankSpeciesScores(ChartView view, int rankingDay) {
  const bool freshwater = view == ChartView::kFreshwaterRanking;
  const int first = freshwater ? FRESHWATER_FIRST : SALTWATER_FIRST;
  const int count = freshwater ? FRESHWATER_COUNT : SALTWATER_COUNT;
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

void RankSpecies(ChartState& chart) {
  platform::Graphics& g = platform::Pc().graphics;
  const std::vector<RankingEntry> ranking =
      RankSpeciesScores(chart.DisplayState, RankingDay(chart.LastColumnReading.dayOfYear));
  const int n = static_cast<int>(ranking.size());
  const int w = g.TextWidth(kLongestName);
  g.SetTextJustify(platform::gfx::kLeftText, platform::gfx::kTopText);

  const ChartLayoutRow& layout = chart.Layout();
  const double th = chart.ScreenTextHeight;
  // The top of the Best scale, score 100.
  const double top = layout.zeroLineY + static_cast<double>(chart.pixelsPerUnit) * 100;

  g.SetWriteMode(platform::gfx::kCopyPut);
  for (int i = 0; i < n; ++i) {
    const int y = static_cast<int>(top + (1.5 * i + 3) * th);
    g.Bar(kListBoxLeft, y, kListBoxRight, static_cast<int>(y + 1.5 * th));
    g.OutTextXY(kListRight - w, y, ranking[static_cast<std::size_t>(i)].name);
  }

  g.SetColour(platform::gfx::kLightCyan);
  for (int i = 0; i < n; ++i) {
    // Score 100 is the top of the scale, 50 the zero line, 0 lies 100 units below it.
    const int position = (ranking[static_cast<std::size_t>(i)].score - 50) * 2;
    int ys =
        static_cast<int>(position * static_cast<double>(chart.pixelsPerUnit)) + layout.zeroLineY;
    if (chart.DisplayMode == 0) ys += kLowModeShift;
    const int shortening = (n - i) * kLeaderStep;
    g.MoveTo(kLeaderLeft, ys);
    g.LineRel(kLeaderEnd - kLeaderLeft - w - shortening, 0);
    g.LineTo(kLeaderEnd - w, static_cast<int>(top + (1.5 * i + 4) * th));
  }
  g.SetWriteMode(platform::gfx::kXorPut);
}

}  // namespace marshwick
