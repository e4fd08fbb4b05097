// Cost of a month's outlook: one chart of each date of a 31-day month, read for its rating,
// best periods, events and tides, for an inland and a coastal place.
#include <benchmark/benchmark.h>

#include <string>

#include "locations/place_database.h"
#include "locations/site.h"
#include "outlook/outlook.h"
#include "platform/machine.h"

namespace {

using namespace marshwick;

void BM_MonthOutlook(benchmark::State& state) {
  const bool coastal = state.range(0) != 0;
  platform::ResetPc();
  CurrentSite site;
  site.regionIndex = static_cast<std::int16_t>(coastal ? 7 : 0);
  site.areaIndex = static_cast<std::int16_t>(coastal ? 4 : 1);
  site.placeIndex = static_cast<std::int16_t>(coastal ? 6 : 16);
  SelectCurrentSite(site, SpecialPlaceTable{});
  outlook::MonthOutlook month;
  std::string error;
  for (auto _ : state) {
    if (!outlook::ComputeMonthOutlook(site, 1994, 7, month, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(month.days.data());
  }
  state.counters["days"] = static_cast<double>(month.days.size());
}
BENCHMARK(BM_MonthOutlook)->ArgName("coastal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
