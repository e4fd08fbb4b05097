// Cost of turning a whole chart into the terminal's Unicode symbols: what each cursor move
// of the chart costs in a terminal without pixel graphics (it must stay well under the 50 ms
// the cursor is allowed).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "chart/chart.h"
#include "frontends/terminal/chafa_picture.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

using namespace marshwick;

void BM_ChartInSymbols(benchmark::State& state) {
  platform::ResetPc();
  ChartInputs inputs;
  inputs.site.regionIndex = 7;
  inputs.site.areaIndex = 4;
  inputs.site.placeIndex = 6;
  SelectCurrentSite(inputs.site, SpecialPlaceTable{});
  inputs.date.month = 5;
  inputs.date.day = 21;
  std::string error;
  const auto chart = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*chart, inputs, -1, error)) state.SkipWithError(error.c_str());
  const platform::Graphics& g = platform::Pc().graphics;
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = g.ShownColour(i);
  const frontends::PictureView view{g.Width(), g.Height(), g.Pixels().data(), colours};
  frontends::PictureLayout layout;
  layout.mode = frontends::PixelMode::kSymbols;
  layout.columns = static_cast<int>(state.range(0));
  layout.rows = static_cast<int>(state.range(1));
  frontends::ChafaPicture canvas;
  canvas.SetLayout(layout);
  for (auto _ : state) {
    canvas.Draw(view);
    benchmark::DoNotOptimize(canvas.CellAt(0, 0));
  }
  CloseChartGraphics();
}
BENCHMARK(BM_ChartInSymbols)
    ->ArgNames({"columns", "rows"})
    ->Args({80, 30})
    ->Args({133, 50})
    ->Unit(benchmark::kMillisecond);

}  // namespace
