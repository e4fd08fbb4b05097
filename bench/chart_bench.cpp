// Cost of one whole chart drawing without delays: astronomy, tide, sweep, scales, smoothing
// and the curve plot, for an inland and a coastal place on each graphics adapter.
#include <benchmark/benchmark.h>

#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/tide.h"
#include "data/place_tables.h"
#include "date/prediction_date.h"
#include "june_chart.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace {

using namespace marshwick;

using bench::JuneChart;

void BM_WholeChart(benchmark::State& state) {
  const bool coastal = state.range(0) != 0;
  const auto adapter = static_cast<platform::GraphicsAdapter>(state.range(1));
  platform::ResetPc();
  platform::Pc().graphics.SetAdapter(adapter);
  const ChartInputs inputs = coastal ? JuneChart(7, 4, 6) : JuneChart(0, 1, 16);
  std::string error;
  const auto owned = std::make_unique<ChartState>();
  ChartState& chart = *owned;
  for (auto _ : state) {
    if (!DrawChartForBatch(chart, inputs, -1, error)) state.SkipWithError(error.c_str());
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

// The coastal chart of 21 June on a VGA screen, drawn once for the PNG benchmarks.
const platform::Graphics& DrawnChart() {
  static const bool drawn = [] {
    platform::ResetPc();
    platform::Pc().graphics.SetAdapter(platform::GraphicsAdapter::kVga);
    std::string error;
    const auto chart = std::make_unique<ChartState>();
    const bool ok = DrawChartForBatch(*chart, JuneChart(7, 4, 6), -1, error);
    return ok;
  }();
  if (!drawn) std::abort();
  return platform::Pc().graphics;
}

// The program's encoding of the chart as a PNG file.
void BM_ChartPng(benchmark::State& state) {
  const platform::Graphics& graphics = DrawnChart();
  std::vector<std::uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    if (!platform::EncodePng(graphics, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ChartPng)->Unit(benchmark::kMillisecond);

// The choices libpng's writer offers for the same picture, written once into a buffer of the
// largest size: 0 its default compression (zlib level 6, filters chosen per row), 1 its fast
// one (PNG_IMAGE_FLAG_FAST).
void BM_ChartPngFlags(benchmark::State& state) {
  const platform::Graphics& graphics = DrawnChart();
  std::vector<png_byte> colourMap;
  for (int value = 0; value <= graphics.MaxColour(); ++value) {
    const std::uint32_t rgb = graphics.ShownColour(value);
    colourMap.push_back(static_cast<png_byte>(rgb >> 16));
    colourMap.push_back(static_cast<png_byte>(rgb >> 8));
    colourMap.push_back(static_cast<png_byte>(rgb));
  }
  png_alloc_size_t size = 0;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(graphics.Width());
    image.height = static_cast<png_uint_32>(graphics.Height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(graphics.MaxColour() + 1);
    image.flags = state.range(0) != 0 ? PNG_IMAGE_FLAG_FAST : 0;
    std::vector<png_byte> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
    size = bytes.size();
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, graphics.Pixels().data(),
                                  graphics.Width(), colourMap.data()) == 0) {
      state.SkipWithError(image.message);
    }
    png_image_free(&image);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ChartPngFlags)->ArgName("fast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace marshwick {
namespace {

// One chart's tide: the harmonic sum at 638 columns, step by step (blocks:0) or a block of
// columns at a time as the sweep takes it (blocks:1).
void BM_TideColumns(benchmark::State& state) {
  const TideStation& station = TideStations[1];
  const float localMSL = TideLocalMSL(station);
  const bool blocks = state.range(0) != 0;
  std::vector<float> heights(638);
  PreparedTideRecord tide;
  for (auto _ : state) {
    PrepareTideFor(tide, station, 0, PREDICTION_YEAR, 6, 15);
    if (blocks) {
      NextTideHeights(tide, localMSL, heights);
    } else {
      for (float& height : heights) height = NextTideHeight(tide, localMSL);
    }
    benchmark::DoNotOptimize(heights.data());
  }
}
BENCHMARK(BM_TideColumns)->ArgName("blocks")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marshwick
