#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "astronomy/astronomy_days.h"
#include "chart/chart_clock.h"
#include "chart/chart_private.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "support/chart_fixture.h"
#include "support/default_zone.h"

namespace marshwick {
namespace {

// A chart in graphics mode for an inland place, with astronomy made up by each test.
class SweepTest : public testing::ChartTest {
 protected:
  void SetUp() override {
    platform::ResetPc();
    testing::OpenChart(chart, testing::ChartOf(0, 0, 0, 0, 10));
    SetDate(0, 10);
    // Sun and Moon never up, new moon, a short day: nothing but a known base level.
    for (int d = 0; d < 4; ++d) {
      chart.DayEvents[d] = {24.0, 0.0, 24.0, 0.0};
      chart.MoonIllumination[d] = 50.0F;
      chart.MoonNearness[d] = 0.0F;
    }
  }
  void TearDown() override { CloseChartGraphics(); }

  void SetDate(int month, int day) {
    chart.inputs.date.month = static_cast<std::int16_t>(month);
    chart.inputs.date.day = static_cast<std::int16_t>(day);
    chart.ChartClock = ChartStartClock(chart.inputs.year, month, day);
  }

  testing::DefaultZone zone;
};

TEST(DailyBaseLevel, MoonPhaseAndDaylightBeyondTenHours) {
  struct Case {
    float illumination;
    double sunrise, sunset;
    float level;
  };
  const Case cases[] = {
      {0.0F, 8.0, 16.0, 1.0F},    // new moon, an eight-hour day
      {100.0F, 8.0, 18.0, 1.0F},  // full moon, exactly ten hours
      {50.0F, 5.0, 21.0, 3.0F},   // quarter, sixteen hours: 0.5 per hour beyond ten
      {75.0F, 7.0, 18.0, 1.0F},   // 0.5 + 0.5
  };
  const auto state = std::make_unique<ChartState>();
  ChartState& chart = *state;
  for (const Case& c : cases) {
    chart.DayEvents[2] = {c.sunrise, c.sunset, 0.0, 24.0};
    chart.MoonIllumination[2] = c.illumination;
    EXPECT_FLOAT_EQ(DailyBaseLevel(chart, 2), c.level) << c.illumination << " " << c.sunrise;
  }
}

TEST_F(SweepTest, EveryVisitedColumnGetsItsDaysBaseLevel) {
  chart.MoonIllumination = {0.0F, 50.0F, 100.0F, 50.0F};  // levels 1, 0, 1, 0
  SweepChartColumns(chart);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[0], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[1], 1.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[81], 1.0F);  // midnight keeps the previous day's level
  EXPECT_FLOAT_EQ(chart.ActivityCurve[82], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[321], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[322], 1.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[562], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[638], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[639], 0.0F);
}

TEST_F(SweepTest, WindowsAtTheEdgesOfTheChart) {
  // Moon and Sun up all the time: both stretches open at column 1.
  for (int d = 0; d < 4; ++d) chart.DayEvents[d] = {0.0, 24.0, 0.0, 24.0};
  chart.MoonNearness = {1.0F, 0.0F, 0.0F, 0.0F};
  SweepChartColumns(chart);
  const float moonrise = 6.0F * (1.0F / 2.0F + 0.25F);  // nearness of day 0
  const float moonset = 5.0F * (0.0F / 2.0F + 0.5F);    // nearness of day 3
  const float overhead = 6.0F * (1.0F - 1.0F / 2.0F);
  const float sunrise = 5.0F;  // after the sweep, for the stretch still open; no sunset window
  const float base = 7.0F;     // 24 hours of daylight: 0.5 for each hour beyond 10
  EXPECT_FLOAT_EQ(chart.ActivityCurve[0], sunrise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[1], base + moonrise + sunrise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[6], base + moonrise + sunrise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[7], base + moonrise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[8], base + moonrise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[9], base);
  // The moon stretch ends at column 638: its set window covers 630-639.
  EXPECT_FLOAT_EQ(chart.ActivityCurve[629], base);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[630], base + moonset);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[639], moonset);
  // Overhead at (1 + 638) / 2 = 319: columns 311-326. No underfoot without an earlier moonset.
  EXPECT_FLOAT_EQ(chart.ActivityCurve[310], base);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[311], base + overhead);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[326], base + overhead);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[327], base);
}

TEST_F(SweepTest, ASunAlreadyUpGetsNoSunriseWindowButItsSunset) {
  chart.DayEvents[0] = {10.0, 18.0, 24.0,
                        0.0};  // up at 16:00 on day 0, down from 18:06 (column 22)
  SweepChartColumns(chart);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[1], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[16], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[17], 2.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[27], 2.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[28], 0.0F);
}

TEST_F(SweepTest, LaterMoonsetsAddTheUnderfootWindow) {
  // The Moon rises at 18:00 and sets at 20:00 every day.
  for (int d = 0; d < 4; ++d) chart.DayEvents[d] = {24.0, 0.0, 18.0, 20.0};
  SweepChartColumns(chart);
  // Day 0: up from column 21 (18:00) to 41 (20:00), the stretch ends at 42; no underfoot.
  // Day 1: up from column 261, ends at 282; underfoot at (261 + 42) / 2 = 151.
  const float underfoot = 5.0F;
  EXPECT_FLOAT_EQ(chart.ActivityCurve[142], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[143], underfoot);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[158], underfoot);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[159], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[31], 6.0F);  // the first stretch's overhead window
}

TEST_F(SweepTest, TheColumnClockFollowsDaylightSaving) {
  struct Case {
    int month, day;
    const char* first;
    int midnight;
  };
  const Case cases[] = {{5, 21, "17:00", 71}, {0, 10, "16:00", 81}};
  for (const Case& c : cases) {
    SetDate(c.month, c.day);
    chart.ActivityCurve.fill(0.0F);
    SweepChartColumns(chart);
    EXPECT_EQ(chart.ColumnTimeLabels[1], c.first) << c.month;
    EXPECT_EQ(chart.ColumnTimeLabels[c.midnight], "0:00") << c.month;
    EXPECT_EQ(chart.ColumnTimeLabels[c.midnight - 1], "23:54") << c.month;
    EXPECT_EQ(chart.ColumnTimeLabels[2].substr(chart.ColumnTimeLabels[2].size() - 2), "06")
        << c.month;
  }
}

// The sum of all the raw scores of the sweep.
float CurveTotal(const ChartState& chart) {
  float total = 0.0F;
  for (float v : chart.ActivityCurve) total += v;
  return total;
}

// A moon event found at the midnight column that happened in the last minutes of the day
// before takes that day's time and nearness (January 10: midnight at column 81).
TEST_F(SweepTest, AnEventAtTheMidnightColumnBelongsToTheDayItHappened) {
  chart.MoonNearness = {0.4F, 1.0F, 0.0F, 0.0F};
  // The Moon sets at 23:57 on day 0, and day 1 has no moonset.
  chart.DayEvents[0] = {24.0, 0.0, 18.0, 23.95};
  chart.DayEvents[1] = {24.0, 0.0, 15.5, 24.0};
  SweepChartColumns(chart);
  // The stretch from column 21 ends at the midnight column 81: the set window (73-88) has the
  // nearness of day 0.
  EXPECT_FLOAT_EQ(chart.ActivityCurve[88], 5.0F * (0.4F / 2.0F + 0.5F));

  // The mirror case: the Moon rises at 23:57 on day 0, and day 1 has no moonrise; the band
  // opens at the midnight column, and its rise window (73-88) has the nearness of day 0.
  chart.ActivityCurve.fill(0.0F);
  SetDate(0, 10);
  chart.DayEvents[0] = {24.0, 0.0, 23.95, 14.0};
  chart.DayEvents[1] = {24.0, 0.0, 0.0, 15.0};
  SweepChartColumns(chart);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[73], 6.0F * (0.4F / 2.0F + 0.25F));
  // Away from midnight the day of the column counts: day 1's set at 15:00 (column 232).
  EXPECT_FLOAT_EQ(chart.ActivityCurve[239], 5.0F * (1.0F / 2.0F + 0.5F));
}

// October 30: the clocks go back at 2:00, and the wall clock reads 1:00 to 1:54 twice
// (columns 81-90 on daylight time, 91-100 on standard time). A moonrise at 1:43 counts once,
// in the pass of the clock it reads on; the other pass keeps the band as it is and opens no
// window.
TEST_F(SweepTest, TheRepeatedHourCountsEachEventOnceOnItsOwnClock) {
  struct Case {
    const char* clock;
    int zoneShift;   // -1: the moonrise reads on daylight time, before the change
    int riseColumn;  // the first reading at or after 1:43 on that clock
  };
  for (const Case c : {Case{"daylight", -1, 89}, Case{"standard", 0, 99}}) {
    SetDate(9, 30);
    chart.ActivityCurve = {};
    chart.MoonNearness = {0.0F, 0.5F, 0.0F, 0.0F};
    chart.DayEvents[1] = {24.0, 0.0, 1.0 + 43.0 / 60.0, 14.5};
    chart.DayEvents[1].moonriseZoneShift = c.zoneShift;
    SweepChartColumns(chart);
    ASSERT_EQ(chart.ColumnTimeLabels[89], "1:48");
    ASSERT_EQ(chart.ColumnTimeLabels[91], "1:00");
    ASSERT_EQ(chart.ColumnTimeLabels[99], "1:48");
    ASSERT_EQ(chart.ColumnTimeLabels[101], "2:00");
    const float rise = 6.0F * (0.5F / 2.0F + 0.25F);
    const float set = 5.0F * (0.5F / 2.0F + 0.5F);
    const float overhead = 6.0F * (1.0F - 0.5F / 2.0F);
    // One stretch from the rise to the column after 14:30 (14:36, column 227).
    const int r = c.riseColumn;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[r - 9], 0.0F) << c.clock;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[r - 8], rise) << c.clock;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[r + 7], rise) << c.clock;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[r + 8], 0.0F) << c.clock;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[234], set) << c.clock;
    EXPECT_FLOAT_EQ(chart.ActivityCurve[(r + 227) / 2], overhead) << c.clock;
    EXPECT_FLOAT_EQ(CurveTotal(chart), 16.0F * (rise + set + overhead)) << c.clock;
  }
}

// April 3: the clocks go forward at 2:00 and the wall clock skips to 3:00 (column 101); a
// moonrise at 2:30 counts at the first reading after it, once.
TEST_F(SweepTest, TheSkippedHourCountsItsEventAtTheNextReading) {
  SetDate(3, 3);
  chart.DayEvents[1] = {24.0, 0.0, 2.5, 14.0};
  SweepChartColumns(chart);
  ASSERT_EQ(chart.ColumnTimeLabels[100], "1:54");
  ASSERT_EQ(chart.ColumnTimeLabels[101], "3:00");
  const float rise = 6.0F * 0.25F;
  EXPECT_FLOAT_EQ(chart.ActivityCurve[92], 0.0F);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[93], rise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[108], rise);
  EXPECT_FLOAT_EQ(chart.ActivityCurve[109], 0.0F);
}

TEST_F(SweepTest, SmoothingZeroesTheEdgesAndScalesByTheDisplayState) {
  for (int x = 0; x < kChartColumns; ++x) chart.ActivityCurve[x] = static_cast<float>((x * 7) % 13);
  const auto raw = chart.ActivityCurve;
  chart.DisplayState = ChartView::kTide;
  SmoothActivityCurve(chart);
  const auto tide = chart.ActivityCurve;
  for (int x : {0, 1, 638, 639}) EXPECT_EQ(tide[x], 0.0F) << x;
  EXPECT_GT(tide[320], 0.0F);
  chart.ActivityCurve = raw;
  chart.DisplayState = ChartView::kFreshwaterRanking;
  SmoothActivityCurve(chart);
  for (int x = 2; x < 638; ++x) EXPECT_NEAR(chart.ActivityCurve[x], 1.5F * tide[x], 1e-3F) << x;
  // Six toggles of the busy indicator leave it as it was.
  EXPECT_FALSE(chart.busyShown);
}

TEST_F(SweepTest, OneScoreSpreadsAboutAnHourEitherSide) {
  chart.ActivityCurve[320] = 20.0F;
  chart.DisplayState = ChartView::kTide;
  SmoothActivityCurve(chart);
  const float f = static_cast<float>(chart.Layout().curveHeight);
  EXPECT_GT(chart.ActivityCurve[320], 0.15F * f);
  EXPECT_GT(chart.ActivityCurve[330], 0.0F);
  EXPECT_EQ(chart.ActivityCurve[331], 0.0F);
  EXPECT_EQ(chart.ActivityCurve[309], 0.0F);
  float sum = 0.0F;
  for (float v : chart.ActivityCurve) sum += v;
  EXPECT_NEAR(sum, f, 1e-3F * f);  // the kernel's weights sum to 1
}

}  // namespace
}  // namespace marshwick
