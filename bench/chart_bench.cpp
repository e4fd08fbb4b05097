// Cost of one whole chart drawing without delays: astronomy, tide, sweep, scales, smoothing
// and the curve plot, for an inland and a coastal place on each graphics adapter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "chart/chart.h"
#include "date/date_selection.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

using namespace marshwick;

void BM_WholeChart(benchmark::State& state) {
  const bool coastal = state.range(0) != 0;
  const auto adapter = static_cast<platform::GraphicsAdapter>(state.range(1));
  platform::ResetPc();
  platform::Pc().graphics.SetAdapter(adapter);
  PrepareDaysInMonth();
  Site.regionIndex = static_cast<std::int16_t>(coastal ? 7 : 0);
  Site.areaIndex = static_cast<std::int16_t>(coastal ? 4 : 1);
  Site.placeIndex = static_cast<std::int16_t>(coastal ? 6 : 16);
  SelectCurrentSite();
  PredictionDate.month = 5;
  PredictionDate.day = 21;
  std::string error;
  const auto owned = std::make_unique<ChartState>();
  ChartState& chart = *owned;
  for (auto _ : state) {
    if (!DrawChartForBatch(chart, -1, error)) state.SkipWithError(error.c_str());
    CloseChartGraphics();
    benchmark::DoNotOptimize(chart.ActivityCurve.data());
  }
}
BENCHMARK(BM_WholeChart)
    ->ArgNames({"coastal", "adapter"})
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(platform::GraphicsAdapter::kCga),
                    static_cast<int>(platform::GraphicsAdapter::kVga)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
