#include "chart/tide.h"

#include <cmath>
#include <numbers>

#include "chart/tide_arguments.h"
#include "date/date_selection.h"

namespace marshwick {

namespace {

// 8192 / 360, table units per degree, as the single-precision constant of the method.
constexpr float kUnitsPerDegree = 22.755556F;
constexpr double kTurn = TIDE_TABLE_TURN;
constexpr double kQuarter = kTurn / 4;

}  // namespace

const std::array<float, TIDE_COSINE_TABLE_SIZE> TideCosineTable = [] {
  std::array<float, TIDE_COSINE_TABLE_SIZE> table{};
  for (int k = 0; k < 2048; ++k) {
    const double c = std::cos(2.0 * std::numbers::pi * k / kTurn);
    table[static_cast<std::size_t>(k)] = static_cast<float>(std::round(c * 1e6) / 1e6);
  }
  table[2048] = 0.000069F;
  table[2049] = 0.0F;
  return table;
}();

float TideLocalMSL(const TideStation& station) {
  return static_cast<float>(station.words[TIDE_LOCAL_MSL_WORD] / 10.0);
}

float TideScaleTop(const TideStation& station, int tideHeightRatio) {
  const double top =
      station.words[TIDE_SCALE_TOP_WORD] / 10.0 + static_cast<double>(TideLocalMSL(station));
  return static_cast<float>(top * tideHeightRatio / 100.0);
}

double TideOffsetHours(int tideTimeOffset) {
  // Hours * 100 + minutes: the whole hours, then the minutes as a fraction of 60.
  const int wholeHours = tideTimeOffset / 100;
  return wholeHours + (tideTimeOffset / 100.0 - wholeHours) / 0.6;
}

float TideStartHours(int year, int month, int day, int tideTimeOffset) {
  int dayOfYear = DaysBeforeMonth[static_cast<std::size_t>(month)] + day - 1;
  if (IsLeapYear(year) && month > 1) ++dayOfYear;
  // The chart starts 8 hours before midnight of the chosen date on the place's clock; the
  // station's clock is the place's less the offset.
  // On 1 January the start lies before the year's midnight: the harmonic sum runs backwards
  // as well as forwards, so the chart shows the evening of 31 December, not of 1 January.
  return static_cast<float>(24.0 * dayOfYear - 8.0 - TideOffsetHours(tideTimeOffset));
}

void PrepareTideFor(PreparedTideRecord& tide, const TideStation& station, int tideTimeOffset,
                    int year, int month, int day) {
  const float start = TideStartHours(year, month, day, tideTimeOffset);
  const TideYearTable& constituents = TideConstituentsForYear(year);
  tide.preparedCount = 0;
  for (int k = 0; k < TIDE_CONSTITUENT_COUNT; ++k) {
    const int amplitude = station.words[static_cast<std::size_t>(TIDE_AMPLITUDE_WORD + k)];
    if (amplitude == 0) continue;
    const int epoch = station.words[static_cast<std::size_t>(TIDE_EPOCH_WORD + k)];
    const TideConstituent& constituent = constituents[static_cast<std::size_t>(k)];

    PreparedConstituent& entry = tide.prepared[static_cast<std::size_t>(tide.preparedCount++)];
    entry.amplitude = static_cast<float>(amplitude * constituent.nodeFactor / 1.0e6);
    // The epoch-corrected argument in degrees, then in table units.
    float degrees = static_cast<float>((constituent.equilibriumArgument - epoch) / 10.0);
    if (degrees < 0.0F) degrees += 360.0F;
    const float argument = degrees * kUnitsPerDegree;
    entry.step = constituent.speed / 10.0F;
    // The sum is held in single precision once, then reduced to one revolution.
    const float phase =
        static_cast<float>(static_cast<double>(constituent.speed) * static_cast<double>(start) +
                           static_cast<double>(argument));
    double reduced = std::fmod(static_cast<double>(phase), kTurn);
    if (reduced < 0.0) reduced += kTurn;  // a start before the year's midnight
    entry.phase = static_cast<float>(reduced);
    if (entry.phase >= static_cast<float>(kTurn)) entry.phase = 0.0F;
  }
}

void PrepareTide(const ChartInputs& inputs, PreparedTideRecord& tide) {
  if (inputs.site.tideStation == nullptr) {
    tide.preparedCount = 0;
    return;
  }
  PrepareTideFor(tide, *inputs.site.tideStation, inputs.site.tideTimeOffset, inputs.year,
                 inputs.date.month, inputs.date.day);
}

TideTableRead TideTableIndex(float theta) {
  // The table covers a quarter revolution; the other quarters read it mirrored.
  const auto t = static_cast<double>(theta);
  if (t <= kQuarter) return {static_cast<int>(t + 1.5), false};
  if (t > 3 * kQuarter) return {static_cast<int>(kTurn - t + 1.5), false};
  if (t > 2 * kQuarter) return {static_cast<int>(t - 2 * kQuarter + 1.5), true};
  return {static_cast<int>(2 * kQuarter - t), true};
}

float TideCosine(float theta) {
  const TideTableRead read = TideTableIndex(theta);
  const float value = TideCosineTable[static_cast<std::size_t>(read.index)];
  return read.negative ? -value : value;
}

float NextTideHeight(PreparedTideRecord& tide, float localMSL) {
  float height = 0.0F;
  for (int k = 0; k < tide.preparedCount; ++k) {
    PreparedConstituent& entry = tide.prepared[static_cast<std::size_t>(k)];
    const TideTableRead read = TideTableIndex(entry.phase);
    const double term = static_cast<double>(entry.amplitude) *
                        static_cast<double>(TideCosineTable[static_cast<std::size_t>(read.index)]);
    const double sum = static_cast<double>(height);
    height = static_cast<float>(read.negative ? sum - term : sum + term);
    entry.phase += entry.step;
    while (entry.phase >= static_cast<float>(kTurn)) entry.phase -= static_cast<float>(kTurn);
  }
  return height + localMSL;
}

}  // namespace marshwick
