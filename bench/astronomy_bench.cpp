// Cost of the chart's astronomy step, of a date's twilight and Moon transits, of a place's
// year almanac and of the whole state's.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string_view>

#include "almanac/almanac.h"
#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "astronomy/hunting_day.h"
#include "astronomy/moon.h"
#include "astronomy/moon_light.h"
#include "astronomy/nutation.h"
#include "cli/commands.h"
#include "locations/place_database.h"

namespace {

using namespace marshwick;

CurrentSite Seattle() {
  CurrentSite seattle;
  seattle.latitude = 4736;
  seattle.longitude = 12220;
  seattle.timeZone = 8;
  return seattle;
}

SeriesEvaluation SeriesArgument(const benchmark::State& state) {
  return state.range(0) == 0 ? SeriesEvaluation::AngleAddition : SeriesEvaluation::TermByTerm;
}

// One evaluation of the Moon's series: by angle addition (0) and term by term (1).
void BM_MoonPosition(benchmark::State& state) {
  const SeriesEvaluation series = SeriesArgument(state);
  DayNumber dn = DayNumberFromDate(1, 1.0, 1994);
  for (auto _ : state) {
    double longitude = 0.0;
    double latitude = 0.0;
    double parallax = 0.0;
    MoonPosition(series, dn, longitude, latitude, parallax);
    benchmark::DoNotOptimize(longitude);
    benchmark::DoNotOptimize(latitude);
    benchmark::DoNotOptimize(parallax);
    dn += 0.01;
  }
}
BENCHMARK(BM_MoonPosition)->ArgName("termByTerm")->Arg(0)->Arg(1);

// One evaluation of the nutation, a new instant each time so that its cache never serves it.
void BM_Nutation(benchmark::State& state) {
  AstronomyContext context;
  context.series = SeriesArgument(state);
  DayNumber dn = DayNumberFromDate(1, 1.0, 1994);
  for (auto _ : state) {
    double inObliquity = 0.0;
    double inLongitude = 0.0;
    Nutation(context, dn, inObliquity, inLongitude);
    benchmark::DoNotOptimize(inObliquity);
    benchmark::DoNotOptimize(inLongitude);
    dn += 0.01;
  }
}
BENCHMARK(BM_Nutation)->ArgName("termByTerm")->Arg(0)->Arg(1);

// One place's year on the calling thread, each day once, with either evaluation of the series.
void BM_YearOnOneThread(benchmark::State& state) {
  const CurrentSite seattle = Seattle();
  const std::vector<AlmanacDate> dates = AlmanacDates(PREDICTION_YEAR);
  const std::vector<int> zones = AlmanacZones(PREDICTION_YEAR, seattle.timeZone);
  for (auto _ : state) {
    AstronomyContext context;
    context.series = SeriesArgument(state);
    for (std::size_t i = 0; i < dates.size(); ++i) {
      benchmark::DoNotOptimize(ComputeAlmanacDay(context, seattle, dates[i], zones[i]));
    }
  }
}
BENCHMARK(BM_YearOnOneThread)->ArgName("termByTerm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ComputeAstronomyDays(benchmark::State& state) {
  const CurrentSite seattle = Seattle();
  PredictionDateRecord date;
  date.month = 5;
  date.day = 21;
  const std::int64_t start =
      ChartStartTime(PREDICTION_YEAR, date.month, date.day, seattle.timeZone);
  AstronomyDays days;
  AstronomyContext context;
  for (auto _ : state) {
    ComputeAstronomyDays(context, seattle, date, PREDICTION_YEAR, start, days);
    benchmark::DoNotOptimize(days);
  }
}
BENCHMARK(BM_ComputeAstronomyDays);

// What a date adds for its twilight, shooting light and Moon transits, against one date of
// the chart's table.
void BM_HuntingDay(benchmark::State& state) {
  const ObserverSite observer = ObserverFromStored(4736, 12220);
  const LocalDate date{1994, 6, 21, 7.0};
  AstronomyContext context;
  const AstronomyDay day =
      ComputeAstronomyDay(context, observer, FirstTableInstant(PREDICTION_YEAR, 5, 21) + 1.0, 7.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeHuntingDay(context, observer, date, day.events));
  }
}
BENCHMARK(BM_HuntingDay);

void BM_AstronomyDay(benchmark::State& state) {
  const ObserverSite observer = ObserverFromStored(4736, 12220);
  AstronomyContext context;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeAstronomyDay(
        context, observer, FirstTableInstant(PREDICTION_YEAR, 5, 21) + 1.0, 7.0));
  }
}
BENCHMARK(BM_AstronomyDay);

// The year as it was computed before: the whole four-day table of each date, on one thread.
void BM_YearFromFourDayTables(benchmark::State& state) {
  const CurrentSite seattle = Seattle();
  AstronomyContext context;
  for (auto _ : state) {
    for (const AlmanacDate& d : AlmanacDates(PREDICTION_YEAR)) {
      PredictionDateRecord date;
      date.month = static_cast<std::int16_t>(d.month);
      date.day = static_cast<std::int16_t>(d.day);
      AstronomyDays days;
      ComputeAstronomyDays(context, seattle, date, PREDICTION_YEAR,
                           ChartStartTime(PREDICTION_YEAR, d.month, d.day, 8), days);
      benchmark::DoNotOptimize(days);
    }
  }
}
BENCHMARK(BM_YearFromFourDayTables)->Unit(benchmark::kMillisecond);

// One place's year, each day once, on 1 thread, 4 and every core.
void BM_YearAlmanac(benchmark::State& state) {
  const CurrentSite seattle = Seattle();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ComputeYearAlmanac(seattle, PREDICTION_YEAR, threads));
}
// The CPU column is the whole process's, every thread's: what the threads cost beside the
// wall time they save.
BENCHMARK(BM_YearAlmanac)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(static_cast<int>(AlmanacThreadCount()))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The almanac command for one place, formatting included.
void BM_AlmanacCommand(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunAlmanacCommand({"--coords", "4736,12220,8", "--csv"}, out, err);
    if (status != 0) state.SkipWithError("almanac failed");
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_AlmanacCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Moon's lit fraction and phase of one date, the part of a day report beside its events.
void BM_MoonLight(benchmark::State& state) {
  DayReport report;
  report.month = 6;
  report.day = 21;
  report.zone = 7;
  for (auto _ : state) {
    AddMoonLight(report);
    benchmark::DoNotOptimize(report.litFraction);
  }
}
BENCHMARK(BM_MoonLight);

// One place's year of day reports written by the writer, without computing them.
void BM_FormatYear(benchmark::State& state) {
  const CurrentSite seattle = Seattle();
  const std::vector<DayReport> days = ComputeYearAlmanac(seattle, PREDICTION_YEAR, 1);
  const auto format = static_cast<AlmanacFormat>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        FormatPlaceAlmanac(format, seattle, SpecialPlaceTable{}, PREDICTION_YEAR, days));
}
BENCHMARK(BM_FormatYear)
    ->ArgName("format")
    ->Arg(static_cast<int>(AlmanacFormat::Csv))
    ->Arg(static_cast<int>(AlmanacFormat::Json))
    ->Unit(benchmark::kMicrosecond);

// Every choosable place for every day of the year, as CSV, on every core.
void BM_StateAlmanac(benchmark::State& state) {
  const std::vector<CurrentSite> places = ChoosablePlaces();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    const bool written =
        StreamStateAlmanac(places, PREDICTION_YEAR, AlmanacFormat::Csv, AlmanacThreadCount(),
                           [&bytes](std::string_view text) {
                             bytes += text.size();
                             return true;
                           },
                           {});
    if (!written) state.SkipWithError("the almanac was not written");
  }
  state.counters["places"] = static_cast<double>(places.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StateAlmanac)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
