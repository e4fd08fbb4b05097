/*
 * Checks the tide heights of a chart from the cosine table up to the command that prints them.
 * Preparing a tide turns a station, a time offset and a date into a list of constituents, each
 * with an amplitude, a phase and a step per column; each height request then sums them and moves
 * the phases on. The heights therefore depend on the order of calls, and a tide must be prepared
 * anew before its chart can be read again. The results are held against an independent harmonic
 * sum within a computed tolerance, and the block routine against the single steps bit for bit.
 */
#include "chart/tide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "cli/chart_commands.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "support/default_zone.h"

namespace marshwick {
namespace {

constexpr double kPi = std::numbers::pi;

// Holds the state that the tests pass to the height routines. Mean sea level is handed over with
// each request and is not part of the prepared record, so a test has to set localMSL before it
// reads heights.
class TideTest : public ::testing::Test {
 protected:
  // Reads the next count columns and leaves the tide standing after them. A second call continues
  // from there, so prepare the tide again to start at column 1.
  std::vector<float> Heights(int count) {
    std::vector<float> heights;
    for (int i = 0; i < count; ++i) heights.push_back(NextTideHeight(tide, localMSL));
    return heights;
  }

  // The chart's mean sea level, which every height includes.
  float localMSL = 0.0F;
  // The constituents being stepped.
  PreparedTideRecord tide;
};

// A station with only the given constituents (index from 0, amplitude, epoch).
struct Term {
  int k;
  // In thousandths, before the node factor is applied.
  std::int16_t amplitude;
  // In tenths of a degree: 900 is 90 degrees.
  std::int16_t epoch;
};
// Starts from a station of zeros, so each constituent not named has amplitude 0 and is left out
// when the tide is prepared. The mean sea level is in tenths: the default 40 stands for 4.0.
TideStation StationWith(std::initializer_list<Term> terms, std::int16_t top = 50,
                        std::int16_t msl = 40) {
  TideStation station{};
  station.words[TIDE_SCALE_TOP_WORD] = top;
  station.words[TIDE_LOCAL_MSL_WORD] = msl;
  for (const Term& t : terms) {
    station.words[static_cast<std::size_t>(TIDE_AMPLITUDE_WORD + t.k)] = t.amplitude;
    station.words[static_cast<std::size_t>(TIDE_EPOCH_WORD + t.k)] = t.epoch;
  }
  return station;
}

TEST(TideCosineTable, HoldsTheQuarterWaveToSixDecimals) {
  // Stops before entry 2048, which does not hold the true cosine of a quarter turn and is checked
  // by itself below.
  for (int k = 0; k < 2048; ++k) {
    const double exact = std::cos(2 * kPi * k / 8192);
    // Rounded to six decimals, then held in single precision.
    EXPECT_NEAR(TideCosineTable[static_cast<std::size_t>(k)], exact, 5e-7 + 6e-8) << k;
    // Six decimals: the stored value is a whole number of millionths.
    const double millionths =
        static_cast<double>(TideCosineTable[static_cast<std::size_t>(k)]) * 1e6;
    // Close to 1, neighbouring single-precision values lie about 0.06 millionths apart, so a
    // stored value cannot be expected to hit a whole number exactly.
    EXPECT_NEAR(millionths, std::round(millionths), 0.06) << k;
  }
  EXPECT_EQ(TideCosineTable[0], 1.0F);
  // The true cosine here is 0. A phase of exactly a quarter turn reads the entry after this one.
  EXPECT_EQ(TideCosineTable[2048], 0.000069F);
  EXPECT_EQ(TideCosineTable[2049], 0.0F);
}

TEST(TideCosineTable, SpeedsAgreeWithTheirDegreesPerHour) {
  // The degrees per hour of the published constituents, which the table speeds are in units
  // of 1/8192 revolution.
  const double degreesPerHour[TIDE_CONSTITUENT_COUNT] = {
      28.98410, 30.00000, 28.43973, 15.04107,  57.96821, 13.94304, 86.95231, 44.02517,
      60.00000, 57.42383, 28.51258, 90.00000,  27.96821, 27.89535, 16.13910, 29.45563,
      15.00000, 14.49669, 15.58544, 0.54437,   0.08214,  0.04107,  1.01590,  1.09803,
      13.47151, 13.39866, 29.95893, 30.04107,  12.85429, 14.95893, 31.01590, 43.47616,
      29.52849, 42.92714, 30.08214, 115.93641, 58.98410};
  for (int k = 0; k < TIDE_CONSTITUENT_COUNT; ++k) {
    const auto& c = TideConstituents[static_cast<std::size_t>(k)];
    // Five decimals leave up to 5e-6 of rounding in the expected value; the rest allows for the
    // speed's single precision.
    EXPECT_NEAR(static_cast<double>(c.speed) * 360 / 8192, degreesPerHour[k], 6e-6) << c.name;
  }
}

// The indexes fit this rule: the phase is folded into the quarter wave, 1.5 is added except in the
// second quarter, and the fraction is cut off. So 1000.4 gives 1001.9 and entry 1001, 3000.5 gives
// 4096 - 3000.5 = 1095.5 and entry 1095, and 8191.9 gives 0.1 + 1.5 = 1.6 and entry 1. Half a turn
// still counts as the second quarter, which is why it reads entry 0.
TEST(TideLookup, ReadsEachQuarterOfTheRevolution) {
  struct Case {
    float theta;
    int index;
    // Whether the entry is subtracted, as it is in the second and third quarters.
    bool negative;
    const char* why;
  };
  const Case cases[] = {
      {0.0F, 1, false, "the 1.5 is added in the first quarter"},
      {1000.4F, 1001, false, "so 1000.4 does not round to 1000"},
      {1000.6F, 1002, false, "first quarter"},
      {2048.0F, 2049, false, "a quarter turn reads entry 2049, which holds 0"},
      {2048.5F, 2047, true, "second quarter: no 1.5"},
      {3000.5F, 1095, true, "second quarter"},
      {4096.0F, 0, true, "half a turn subtracts the full amplitude"},
      {4096.25F, 1, true, "third quarter"},
      {6144.0F, 2049, true, "three quarters read entry 2049 as well"},
      {6144.5F, 2049, false, "fourth quarter, mirrored"},
      {8191.9F, 1, false, "fourth quarter"},
  };
  for (const Case& c : cases) {
    const TideTableRead read = TideTableIndex(c.theta);
    EXPECT_EQ(read.index, c.index) << c.theta << ": " << c.why;
    EXPECT_EQ(read.negative, c.negative) << c.theta << ": " << c.why;
  }
  EXPECT_EQ(TideCosine(2048.0F), 0.0F);
  // The entry read here is negated, and a negative zero still compares equal to 0.
  EXPECT_EQ(TideCosine(6144.0F), 0.0F);
  EXPECT_EQ(TideCosine(4096.0F), -1.0F);
  // Every phase of a turn reads inside the table.
  for (float theta = 0.0F; theta < 8192.0F; theta += 0.25F) {
    // Steps of 0.25 are exact in single precision, so the loop lands on each quarter's boundary
    // and on the half units.
    const TideTableRead read = TideTableIndex(theta);
    ASSERT_GE(read.index, 0) << theta;
    ASSERT_LT(read.index, TIDE_COSINE_TABLE_SIZE) << theta;
  }
}

// Offsets are written as hours and minutes in one decimal number: 117 is 1 hour 17 minutes, and
// -16 is 16 minutes earlier. The start hour counts from midnight at the beginning of 1 January. It
// is 8 hours before the chart's date, less the offset, because a place that runs later than its
// station needs an earlier station time.
TEST(TideStartHours, TurnsThePlaceClockIntoTheStationClock) {
  struct OffsetCase {
    int offset;
    double hours;
  };
  const OffsetCase offsets[] = {
      {0, 0.0}, {117, 1 + 17 / 60.0}, {-16, -16 / 60.0}, {-117, -(1 + 17 / 60.0)}, {45, 0.75},
  };
  for (const OffsetCase& c : offsets) {
    EXPECT_NEAR(TideOffsetHours(c.offset), c.hours, 1e-6) << c.offset;
  }

  struct StartCase {
    // The month counts from 0 and the day from 1. For 15 June, 151 days of earlier months and 14
    // of June make 165, so the chart starts at hour 24 * 165 - 8 = 3952, before the offset.
    int year, month, day, offset;
    float hours;
  };
  const StartCase starts[] = {
      {1994, 0, 1, 0, -8.0F},  // 1 January's chart starts on 31 December
      {1994, 0, 1, -16, static_cast<float>(-8 + 16 / 60.0)},
      {1994, 0, 1, 117, static_cast<float>(-8 - 1 - 17 / 60.0)},
      {1994, 0, 2, 0, 16.0F},
      {1994, 2, 1, 0, 24.0F * 59 - 8},
      {1994, 11, 31, 0, 24.0F * 364 - 8},
      {1994, 5, 15, -16, static_cast<float>(24.0 * 165 - 8 + 16 / 60.0)},
      // A leap year's days after February lie a day later; February itself does not move.
      {2000, 2, 1, 0, 24.0F * 60 - 8},
      {2000, 1, 29, 0, 24.0F * 59 - 8},
  };
  for (const StartCase& c : starts) {
    EXPECT_FLOAT_EQ(TideStartHours(c.year, c.month, c.day, c.offset), c.hours)
        << c.year << "-" << c.month + 1 << "-" << c.day << " " << c.offset;
  }
}

TEST(TideScale, FollowsTheStationAndTheHeightRatio) {
  struct Case {
    // The station counts from 0, and the ratio is in percent.
    int station, ratio;
    float msl, top;
  };
  const Case cases[] = {
      {0, 100, 6.7F, 14.4F}, {1, 100, 5.0F, 10.2F},        {2, 100, 5.4F, 13.3F},
      {3, 100, 4.4F, 11.0F}, {0, 87, 6.7F, 14.4F * 0.87F}, {1, 54, 5.0F, 10.2F * 0.54F},
  };
  for (const Case& c : cases) {
    const TideStation& station = TideStations[c.station];
    EXPECT_FLOAT_EQ(TideLocalMSL(station), c.msl) << c.station;
    // A whole-number division of the ratio by 100 would give 0 here for ratios below 100.
    EXPECT_FLOAT_EQ(TideScaleTop(station, c.ratio), c.top) << c.station << " " << c.ratio;
  }
}

TEST_F(TideTest, LeavesOutConstituentsWithoutAmplitude) {
  // S2 has an epoch but no amplitude; K1 and M2 are used.
  const TideStation station = StationWith({{0, 1000, 100}, {1, 0, 1234}, {3, 2000, 3500}});
  PrepareTideFor(tide, station, 0, PREDICTION_YEAR, 5, 15);
  const auto prepared = tide.Constituents();
  // Asserted, not merely expected, because the lines below index both entries.
  ASSERT_EQ(prepared.size(), 2U);
  // Thousandths times thousandths, hence the division by a million: 1000 * 1024 gives 1.024.
  EXPECT_FLOAT_EQ(prepared[0].amplitude, 1000 * 1024 / 1e6F);
  // A column is a tenth of an hour, so the step is a tenth of the hourly speed.
  EXPECT_FLOAT_EQ(prepared[0].step, 659.54938F / 10);
  EXPECT_FLOAT_EQ(prepared[1].amplitude, 2000 * 937 / 1e6F);
  EXPECT_FLOAT_EQ(prepared[1].step, 342.26788F / 10);
  for (const PreparedConstituent& p : prepared) {
    EXPECT_GE(p.phase, 0.0F);
    EXPECT_LT(p.phase, 8192.0F);
  }

  // The same rule on a real station: the prepared list must be as long as the number of its
  // nonzero amplitudes.
  int used = 0;
  for (int k = 0; k < TIDE_CONSTITUENT_COUNT; ++k) {
    if (TideStations[0].words[static_cast<std::size_t>(TIDE_AMPLITUDE_WORD + k)] != 0) ++used;
  }
  PrepareTideFor(tide, TideStations[0], 0, PREDICTION_YEAR, 5, 15);
  EXPECT_EQ(tide.Constituents().size(), static_cast<std::size_t>(used));
}

TEST_F(TideTest, AnEpochAboveTheArgumentWrapsOnce) {
  // S2 has V0 + u = 0: an epoch of 90 degrees gives g = 270 degrees. With a start of 16 hours
  // the phase is 16 * 682.66669 + 270 * 22.755556 units, reduced to one turn.
  const TideStation station = StationWith({{1, 1000, 900}});
  PrepareTideFor(tide, station, 0, PREDICTION_YEAR, 0, 2);
  ASSERT_EQ(tide.Constituents().size(), 1U);
  // The sum is 10922.667 + 6144 = 17066.667 units; two whole turns of 8192 come off and leave
  // 682.667.
  const double expected = std::fmod(16 * 682.66669 + 270 * 8192 / 360.0, 8192);
  EXPECT_NEAR(tide.Constituents()[0].phase, expected, 0.01);
}

// The height at a chart column from the harmonic sum itself, in double precision with exact
// cosines, and how far the table method may stray from it: the table is read up to 1.5 units
// off the phase, the start phase is held in single precision, and the phases are stepped in
// single precision.
struct Expected {
  double height;
  double tolerance;
};

// The distance from the value's size to the next larger single-precision number. For 3952 it is
// 1/4096, about 0.00024; rounding to single precision loses at most half of it.
double Ulp(double value) {
  const float f = static_cast<float>(std::fabs(value));
  return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity()) - f);
}

// Computes one height directly from the time of its column, with no stepping and no cosine table,
// so it shares only the station and constituent data with the code under test. Month counts from
// 0, column from 1.
Expected HarmonicHeight(const TideStation& station, int month, int day, int offset, int column) {
  // Days before each month in a year without 29 February, so this sum suits common years only.
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // Division cuts toward zero, so the minutes keep the sign of the offset: -117 splits into -1
  // hour and -17 minutes, not -2 hours and 83 minutes.
  const int wholeHours = offset / 100;
  const double offsetHours = wholeHours + (offset - 100 * wholeHours) / 60.0;
  const double start = 24.0 * (kDaysBefore[month] + day - 1) - 8 - offsetHours;
  // Column 1 lies at the start itself, and each further column is a tenth of an hour later.
  const double t = start + 0.1 * (column - 1);

  Expected e{station.words[TIDE_LOCAL_MSL_WORD] / 10.0, 1e-4};
  for (int k = 0; k < TIDE_CONSTITUENT_COUNT; ++k) {
    const int a = station.words[static_cast<std::size_t>(TIDE_AMPLITUDE_WORD + k)];
    if (a == 0) continue;
    const int epoch = station.words[static_cast<std::size_t>(TIDE_EPOCH_WORD + k)];
    const auto& c = TideConstituents[static_cast<std::size_t>(k)];
    const double amplitude = a * c.nodeFactor / 1e6;
    double degrees = (c.equilibriumArgument - epoch) / 10.0;
    // A full turn does not change the cosine; it only keeps the phase positive.
    if (degrees < 0) degrees += 360;
    const auto speed = static_cast<double>(c.speed);
    const double units = speed * t + degrees * 8192 / 360;
    e.height += amplitude * std::cos(2 * kPi * units / 8192);
    // The error in table units. On 15 June S2 has a start phase near 2.7 million units, where
    // single precision is spaced 0.25 apart, so rounding costs up to 0.125; the start hour's own
    // rounding, times the speed, adds about 0.08. The last term grows with the column, since each
    // step may round again.
    const double phaseError =
        1.5 + 0.5 * Ulp(speed * start) + speed * 0.5 * Ulp(start) + 0.2 + 1e-3 * (column - 1);
    // The cosine never changes faster than its angle, so the phase error in radians times the
    // amplitude bounds the error in height. The 1.5 units of table reading alone allow about
    // 0.00115 of the amplitude.
    e.tolerance += amplitude * (2 * kPi * phaseError / 8192 + 1e-4);
  }
  return e;
}

TEST_F(TideTest, FollowsTheHarmonicSumAtEveryStation) {
  struct Case {
    int station, month, day, offset;
  };
  const Case cases[] = {
      {0, 5, 15, 0}, {0, 0, 1, 11},    {0, 11, 31, -10}, {1, 3, 3, -16},  {1, 8, 20, 117},
      {2, 6, 4, 0},  {2, 1, 28, -117}, {3, 9, 10, 45},   {3, 11, 29, -4},
  };
  const int columns[] = {1, 2, 20, 21, 160, 321, 500, 637, 638};
  for (const Case& c : cases) {
    const TideStation& station = TideStations[c.station];
    // Has to match the station, since Heights adds it to each sum and the harmonic sum takes it
    // from the station's words.
    localMSL = TideLocalMSL(station);
    PrepareTideFor(tide, station, c.offset, PREDICTION_YEAR, c.month, c.day);
    // The whole chart is stepped even though a few columns are compared, so the later ones carry
    // the rounding of all the steps before them.
    const std::vector<float> heights = Heights(638);
    for (const int column : columns) {
      const Expected e = HarmonicHeight(station, c.month, c.day, c.offset, column);
      EXPECT_NEAR(heights[static_cast<std::size_t>(column - 1)], e.height, e.tolerance)
          << "station " << c.station + 1 << " date " << c.month + 1 << "-" << c.day << " offset "
          << c.offset << " column " << column;
    }
  }
}

TEST_F(TideTest, BlocksOfColumnsGiveTheStepsHeightsToTheBit) {
  // Every station over dates of several years, the whole chart at once and in uneven pieces,
  // against the sum stepped column by column; and the phases left where the steps leave them.
  // Among so many phases some fall on a half unit of the table, which the blocks read apart.
  int onHalfUnits = 0;
  for (int s = 0; s < TIDE_STATION_COUNT; ++s) {
    const TideStation& station = TideStations[s];
    localMSL = TideLocalMSL(station);
    for (const int year : {1901, PREDICTION_YEAR, 2026, 2099}) {
      for (const auto& [month, day] : {std::pair{0, 1}, {2, 14}, {6, 4}, {10, 6}, {11, 31}}) {
        PrepareTideFor(tide, station, 45, year, month, day);
        // Copied before Heights moves the fixture's tide on; both block runs below begin from this
        // copy.
        const PreparedTideRecord start = tide;
        for (const PreparedConstituent& c : tide.Constituents()) {
          // Steps a copy of the phase just as the heights are stepped, only to look at the phases
          // on the way.
          float phase = c.phase;
          for (int i = 0; i < 638; ++i) {
            onHalfUnits += std::floor(2.0F * phase) == 2.0F * phase;
            phase += c.step;
            while (phase >= 8192.0F) phase -= 8192.0F;
          }
        }
        // The reference. It also leaves the fixture's tide after column 638, and the phases there
        // are kept in the next line.
        const std::vector<float> stepped = Heights(638);
        const PreparedTideRecord after = tide;

        std::vector<float> whole(638);
        tide = start;
        NextTideHeights(tide, localMSL, whole);
        std::vector<float> pieces(638);
        PreparedTideRecord pieceTide = start;
        std::size_t done = 0;
        // The sizes add up to 638. The empty piece must leave the record as it was, and the uneven
        // ones end blocks at columns where a single run over the chart would not stop.
        for (const std::size_t size : {0, 1, 31, 33, 64, 500, 9}) {
          NextTideHeights(pieceTide, localMSL, std::span<float>(pieces).subspan(done, size));
          done += size;
        }
        ASSERT_EQ(done, pieces.size());
        for (std::size_t x = 0; x < stepped.size(); ++x) {
          // The bits are compared because == would let a zero of the other sign pass.
          ASSERT_EQ(std::bit_cast<std::uint32_t>(whole[x]),
                    std::bit_cast<std::uint32_t>(stepped[x]))
              << "station " << s + 1 << " " << year << "-" << month + 1 << "-" << day << " column "
              << x + 1;
          ASSERT_EQ(std::bit_cast<std::uint32_t>(pieces[x]),
                    std::bit_cast<std::uint32_t>(stepped[x]))
              << "in pieces, station " << s + 1 << " column " << x + 1;
        }
        // Only the first preparedCount entries are in use. Equal phases here mean that single
        // steps and blocks can follow one another on the same record.
        for (int k = 0; k < after.preparedCount; ++k) {
          ASSERT_EQ(tide.prepared[static_cast<std::size_t>(k)].phase,
                    after.prepared[static_cast<std::size_t>(k)].phase);
          ASSERT_EQ(pieceTide.prepared[static_cast<std::size_t>(k)].phase,
                    after.prepared[static_cast<std::size_t>(k)].phase);
        }
      }
    }
  }
  // Without such a phase the test would pass without having tried that case.
  EXPECT_GT(onHalfUnits, 0);
}

TEST_F(TideTest, FirstOfJanuaryStartsOnTheEveningBefore) {
  // 1 January's chart starts at 16:00 on 31 December, a day before 2 January's: its column
  // x + 240 is 2 January's column x.
  for (const int offset : {0, -16, 117}) {
    localMSL = TideLocalMSL(TideStations[2]);
    PrepareTideFor(tide, TideStations[2], offset, PREDICTION_YEAR, 0, 1);
    const std::vector<float> first = Heights(638);
    PrepareTideFor(tide, TideStations[2], offset, PREDICTION_YEAR, 0, 2);
    const std::vector<float> second = Heights(638);
    for (std::size_t x = 0; x + 240 < first.size(); ++x) {
      // The two charts start from different hours, so their phases are rounded differently and may
      // read neighbouring table entries; exact equality cannot be asked. The 240 columns are 24
      // hours of ten columns each.
      EXPECT_NEAR(first[x + 240], second[x], 0.02) << offset << " column " << x + 1;
    }
  }
}

// The first run leaves the phases at the end of the chart. Preparing again must replace them
// entirely, so the heights are equal exactly and not just nearly.
TEST_F(TideTest, PreparingAgainRestartsAtTheChartStart) {
  localMSL = 6.7F;
  PrepareTideFor(tide, TideStations[0], -16, PREDICTION_YEAR, 6, 4);
  const std::vector<float> once = Heights(638);
  PrepareTideFor(tide, TideStations[0], -16, PREDICTION_YEAR, 6, 4);
  EXPECT_EQ(once, Heights(638));
}

TEST_F(TideTest, MeanSeaLevelShiftsEveryHeight) {
  localMSL = 0.0F;
  PrepareTideFor(tide, TideStations[1], 27, PREDICTION_YEAR, 9, 1);
  const std::vector<float> datum = Heights(638);
  localMSL = 5.0F;
  // Prepared again because the first reading used up the chart; otherwise the two series would
  // belong to different times.
  PrepareTideFor(tide, TideStations[1], 27, PREDICTION_YEAR, 9, 1);
  const std::vector<float> shifted = Heights(638);
  bool belowDatum = false;
  for (std::size_t i = 0; i < datum.size(); ++i) {
    // The small tolerance covers the rounding of sums taken at two different levels.
    EXPECT_NEAR(shifted[i] - datum[i], 5.0F, 1e-5F) << i;
    belowDatum = belowDatum || datum[i] < 0.0F;
  }
  // Without mean sea level the low waters lie below the datum.
  EXPECT_TRUE(belowDatum);
}

TEST_F(TideTest, PrepareTideReadsThePlaceTheDateAndTheYear) {
  ChartInputs inputs;
  // The first region after the inland ones, so the place is a coastal one.
  inputs.site.regionIndex = INLAND_REGION_COUNT;
  inputs.site.areaIndex = 0;  // Rosario Strait, north: station 2
  inputs.site.placeIndex = 1;
  // Fills in the station from the three indexes; PrepareTide then reads it from the site.
  SelectCurrentSite(inputs.site, SpecialPlaceTable{});
  ASSERT_EQ(inputs.site.tideStation, &TideStations[1]);
  inputs.date.month = 4;
  inputs.date.day = 9;
  localMSL = TideLocalMSL(*inputs.site.tideStation);
  // The date is in May, after the leap day, so in 2000 both the later start and that year's
  // constituents have to reach the heights.
  for (const int year : {PREDICTION_YEAR, 2000}) {
    inputs.year = year;
    PrepareTide(inputs, tide);
    const std::vector<float> fromInputs = Heights(638);
    PrepareTideFor(tide, TideStations[1], inputs.site.tideTimeOffset, year, 4, 9);
    EXPECT_EQ(fromInputs, Heights(638)) << year;
  }
}

TEST_F(TideTest, APlaceWithoutAStationHasNoConstituents) {
  // Fills the record first, to show that preparing a place without a station empties it and leaves
  // nothing of the earlier tide.
  PrepareTideFor(tide, TideStations[0], 0, PREDICTION_YEAR, 5, 15);
  ChartInputs inputs;
  inputs.site.tideStation = nullptr;
  PrepareTide(inputs, tide);
  EXPECT_TRUE(tide.Constituents().empty());
  localMSL = 3.5F;
  // With no constituents the sum is the mean sea level itself.
  EXPECT_EQ(NextTideHeight(tide, localMSL), 3.5F);
}

// The tide command, with TZ unset so that the column labels follow the default rule.
class TideCommandTest : public TideTest {
 protected:
  struct Result {
    int status;
    std::vector<std::string> lines;
    std::string err;
  };
  // Runs the command on string streams and returns its status, its output split into lines and its
  // error text as a whole.
  static Result Run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    Result r;
    r.status = cli::RunTideCommand(std::move(args), out, err);
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) r.lines.push_back(line);
    r.err = err.str();
    return r;
  }

 private:
  // A member, so that it is in force for the whole of each test, while Run makes the labels.
  testing::DefaultZone zone_;
};

TEST_F(TideCommandTest, CsvGivesEveryColumnWithItsLabelAndHeight) {
  // Mukilteo: station 1, 11 minutes after it.
  const Result r = Run({"--site", "7,2,0", "--date", "06-15", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The heading and 638 columns, which puts column n on line n.
  ASSERT_EQ(r.lines.size(), 639U);
  EXPECT_EQ(r.lines[0], "column,time,height");

  localMSL = TideLocalMSL(TideStations[0]);
  // The same place prepared directly. The loop below must take the lines in order, because each
  // NextTideHeight call yields the next column.
  PrepareTideFor(tide, TideStations[0], 11, PREDICTION_YEAR, 5, 15);
  for (int column = 1; column <= 638; ++column) {
    const std::string& line = r.lines[static_cast<std::size_t>(column)];
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, first), std::to_string(column));
    // The printed height reads back as the very same single-precision value.
    EXPECT_EQ(std::strtof(line.c_str() + second + 1, nullptr), NextTideHeight(tide, localMSL))
        << line;
  }
  // The chart's clock, with the offset of daylight saving time.
  EXPECT_EQ(r.lines[1].substr(0, 25), "1,1994-06-14T17:00-07:00,");
  // Column 71 is 70 tenths of an hour after the start: 17:00 plus 7 hours is midnight. Column 638
  // is 63 hours 42 minutes after it.
  EXPECT_EQ(r.lines[71].substr(0, 26), "71,1994-06-15T00:00-07:00,");
  EXPECT_EQ(r.lines[638].substr(0, 27), "638,1994-06-17T08:42-07:00,");
}

TEST_F(TideCommandTest, TextTableNamesThePlaceAndListsTheColumns) {
  const Result r = Run({"--place", "Richardson, Lopez Is.", "--date", "01-15"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GT(r.lines.size(), 638U);
  EXPECT_NE(r.lines[0].find("Richardson, Lopez Is."), std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[0].find("station 2"), std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[0].find("-0:16"), std::string::npos) << r.lines[0];
  // The columns are the last 638 lines, so counting from the end spares the test from knowing how
  // many heading lines there are.
  const std::string& first = r.lines[r.lines.size() - 638];
  EXPECT_NE(first.find("16:00"), std::string::npos) << first;
  // In January the labels are in standard time: 16:00 plus 63 hours 42 minutes ends at 07:42.
  EXPECT_NE(r.lines.back().find(" 07:42 "), std::string::npos) << r.lines.back();
}

// Each case must give status 2, no output at all, and an error of exactly one line. They cover
// places without a tide station, a missing or impossible date, a wrong date form and two output
// formats at once.
TEST_F(TideCommandTest, RefusesPlacesWithoutTidesAndBadDates) {
  const std::vector<std::vector<std::string>> bad = {
      {"--site", "0,0,0", "--date", "06-15"},         // inland
      {"--coords", "4736,12220", "--date", "06-15"},  // a position of one's own
      {"--site", "7,2,0"},                            // no date
      {"--site", "7,2,0", "--date", "06-31"},
      {"--site", "7,2,0", "--date", "6/15"},
      {"--site", "7,2,0", "--date"},
      {"--site", "7,2,0", "--date", "06-15", "--csv", "--json"},
      {"--date", "06-15"},  // no place
  };
  for (const auto& args : bad) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args.front();
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_NE(Run({"--site", "0,0,0", "--date", "06-15"}).err.find("not a coastal place"),
            std::string::npos);
}

}  // namespace
}  // namespace marshwick
