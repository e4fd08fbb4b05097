#include "chart/tide.h"

#include <algorithm>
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

namespace {

// The table as a phase reads it over the whole revolution, signed, by half units of phase:
// between two half units every phase reads the same entry (TideTableIndex changes its entry
// only at whole and half units), so entry m holds what phases in (m/2, (m+1)/2) read. A
// phase that lies on a half unit reads the table itself.
constexpr std::size_t kHalfUnits = 2 * TIDE_TABLE_TURN;
using HalfUnitTable = std::array<float, kHalfUnits>;
// Built at its first use, so that a run without tides does not pay for it.
const HalfUnitTable& CosineByHalfUnit() {
  static const HalfUnitTable table = [] {
    HalfUnitTable values{};
    for (std::size_t m = 0; m < kHalfUnits; ++m) {
      values[m] = TideCosine((static_cast<float>(m) + 0.5F) / 2.0F);
    }
    return values;
  }();
  return table;
}

}  // namespace

void NextTideHeights(PreparedTideRecord& tide, float localMSL, std::span<float> heights) {
  // The same sums as NextTideHeight column by column, each taken term by term in the table's
  // order with the same roundings, formed a block of columns at a time in two passes: the
  // constituents step through the block four at a time (each lane the same single-precision
  // steps as alone), giving each column its term (the product of two singles, exact in
  // double, and so the same whether added or its negative subtracted); then each column's
  // sum takes its terms in order. No column's sum waits on another's, where NextTideHeight's
  // terms wait each for the last.
  using Floats = float __attribute__((vector_size(16)));
  using Ints = int __attribute__((vector_size(16)));
  constexpr std::size_t kLanes = 4;
  constexpr std::size_t kGroups = (TIDE_CONSTITUENT_COUNT + kLanes - 1) / kLanes;
  constexpr std::size_t kBlock = 32;
  constexpr auto kTurnF = static_cast<float>(kTurn);
  const auto constituents = static_cast<std::size_t>(tide.preparedCount);
  const std::size_t groups = (constituents + kLanes - 1) / kLanes;
  // Lanes past the last constituent step nothing and give terms no sum takes; their phase
  // lies between half units, so that they never take the way of a phase on one.
  std::array<Floats, kGroups> phase{};
  phase.fill(Floats{0.25F, 0.25F, 0.25F, 0.25F});
  std::array<Floats, kGroups> step{};
  std::array<double, kGroups * kLanes> amplitude{};
  for (std::size_t k = 0; k < constituents; ++k) {
    phase[k / kLanes][k % kLanes] = tide.prepared[k].phase;
    step[k / kLanes][k % kLanes] = tide.prepared[k].step;
    amplitude[k] = static_cast<double>(tide.prepared[k].amplitude);
  }
  const Floats turn = {kTurnF, kTurnF, kTurnF, kTurnF};
  const HalfUnitTable& cosineByHalfUnit = CosineByHalfUnit();
  std::array<std::array<double, kBlock>, kGroups * kLanes> terms;
  std::array<float, kBlock> sums{};
  for (std::size_t first = 0; first < heights.size(); first += kBlock) {
    const std::size_t count = std::min(kBlock, heights.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t g = 0; g < groups; ++g) {
        const Floats theta = phase[g];
        const Floats halfUnits = theta + theta;
        const Ints m = __builtin_convertvector(halfUnits, Ints);
        const Ints onHalfUnit = __builtin_convertvector(m, Floats) == halfUnits;
        std::array<float, kLanes> cosine{};
        for (std::size_t j = 0; j < kLanes; ++j) {
          cosine[j] = cosineByHalfUnit[static_cast<std::size_t>(m[j])];
        }
        if (__builtin_expect((onHalfUnit[0] | onHalfUnit[1] | onHalfUnit[2] | onHalfUnit[3]) != 0,
                             0)) {
          for (std::size_t j = 0; j < kLanes; ++j) {
            if (onHalfUnit[j] != 0) cosine[j] = TideCosine(theta[j]);
          }
        }
        for (std::size_t j = 0; j < kLanes; ++j) {
          terms[g * kLanes + j][i] = amplitude[g * kLanes + j] * static_cast<double>(cosine[j]);
        }
        // A step is a small part of a revolution, so one subtraction brings it back.
        const Floats next = theta + step[g];
        phase[g] = next >= turn ? next - turn : next;
      }
    }
    std::fill_n(sums.begin(), count, 0.0F);
    for (std::size_t k = 0; k < constituents; ++k) {
      for (std::size_t i = 0; i < count; ++i) {
        sums[i] = static_cast<float>(static_cast<double>(sums[i]) + terms[k][i]);
      }
    }
    for (std::size_t i = 0; i < count; ++i) heights[first + i] = sums[i] + localMSL;
  }
  for (std::size_t k = 0; k < constituents; ++k) {
    tide.prepared[k].phase = phase[k / kLanes][k % kLanes];
  }
}

}  // namespace marshwick
