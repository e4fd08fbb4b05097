// Cost of the chart's astronomy step and of a whole year's almanac.
#include <benchmark/benchmark.h>

#include <sstream>

#include "astronomy/astronomy_days.h"
#include "cli/commands.h"

namespace {

using namespace marshwick;

void BM_ComputeAstronomyDays(benchmark::State& state) {
  CurrentSite seattle;
  seattle.latitude = 4736;
  seattle.longitude = 12220;
  seattle.timeZone = 8;
  PredictionDateRecord date;
  date.month = 5;
  date.day = 21;
  const std::int64_t start = ChartStartTime(date.month, date.day, seattle.timeZone);
  AstronomyDays days;
  for (auto _ : state) {
    ComputeAstronomyDays(seattle, date, start, days);
    benchmark::DoNotOptimize(days);
  }
}
BENCHMARK(BM_ComputeAstronomyDays);

void BM_Almanac(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunAlmanacCommand({"--coords", "4736,12220,8", "--csv"}, out, err);
    if (status != 0) state.SkipWithError("almanac failed");
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_Almanac)->Unit(benchmark::kMillisecond);

}  // namespace
