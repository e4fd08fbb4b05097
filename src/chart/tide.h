// Tide prediction by the harmonic method. A reference station holds the amplitude and epoch
// of up to 37 constituents; the program holds their speeds and the node factors and
// equilibrium arguments of the prediction year. The sum of the cosine terms advances by one
// 6-minute step per call through a quarter-wave cosine table in units of 1/8192 revolution.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "chart/chart_inputs.h"
#include "data/tide_constituents.h"

namespace marshwick {

inline constexpr int TIDE_COSINE_TABLE_SIZE = 2050;
inline constexpr int TIDE_TABLE_TURN = 8192;  // table units in one revolution

// Where the parts of a TideStation record lie.
inline constexpr int TIDE_SCALE_TOP_WORD = 0;  // top of the tide scale above MSL, 0.1 ft
inline constexpr int TIDE_LOCAL_MSL_WORD = 1;  // MSL above the station datum, 0.1 ft
inline constexpr int TIDE_AMPLITUDE_WORD = 2;  // of constituent 1; 0.001 ft
inline constexpr int TIDE_EPOCH_WORD = 39;     // of constituent 1; 0.1 degree

// Entry k is cos(2 pi k / 8192) to six decimal places for k = 0..2047; entry 2048 holds
// 0.000069 and entry 2049 holds 0.
extern const std::array<float, TIDE_COSINE_TABLE_SIZE> TideCosineTable;

// One constituent of the station, ready for stepping.
struct PreparedConstituent {
  float amplitude;  // H, feet
  float phase;      // theta, table units, 0 <= theta < 8192
  float step;       // phase advance in 6 minutes
};

// The constituents of one chart's station, prepared for its start and stepped column by column.
struct PreparedTideRecord {
  std::array<PreparedConstituent, TIDE_CONSTITUENT_COUNT> prepared{};
  int preparedCount = 0;
  // The constituents in table order.
  std::span<const PreparedConstituent> Constituents() const {
    return {prepared.data(), static_cast<std::size_t>(preparedCount)};
  }
};

// Mean sea level above the station datum, feet.
float TideLocalMSL(const TideStation& station);
// Top of the tide scale for a place with the given height ratio (hundredths), feet.
float TideScaleTop(const TideStation& station, int tideHeightRatio);
// A place's time offset (hours * 100 + minutes, signed) in hours.
double TideOffsetHours(int tideTimeOffset);
// Hours from 1 January of year, 00:00 station standard time, to the chart start for the
// date (month 0-11) at a place with the given time offset; negative for a chart that starts
// on 31 December.
float TideStartHours(int year, int month, int day, int tideTimeOffset);

// Prepares the constituents of the place's station for the chart of the inputs' date and year.
// A place without a station gets no constituents, and every height is then localMSL.
void PrepareTide(const ChartInputs& inputs, PreparedTideRecord& tide);
// Prepares the constituents of station for the chart of a date (month 0-11) of year.
void PrepareTideFor(PreparedTideRecord& tide, const TideStation& station, int tideTimeOffset,
                    int year, int month, int day);
// The height in feet above the station datum (localMSL included, the place's ratio not) at
// the current step, then advances every phase by one step.
float NextTideHeight(PreparedTideRecord& tide, float localMSL);
// The heights of the next heights.size() steps, the same to the bit as that many calls of
// NextTideHeight, and the phases advanced as far.
void NextTideHeights(PreparedTideRecord& tide, float localMSL, std::span<float> heights);

// The table index that phase theta (0 <= theta < 8192) reads, and whether the entry is
// subtracted rather than added.
struct TideTableRead {
  int index;
  bool negative;
};
TideTableRead TideTableIndex(float theta);
// The cosine of theta as the table reads it.
float TideCosine(float theta);

}  // namespace marshwick
