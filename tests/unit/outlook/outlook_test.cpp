#include "outlook/outlook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_clock.h"
#include "locations/place_database.h"
#include "outlook/outlook_format.h"
#include "platform/machine.h"
#include "support/default_zone.h"
#include "support/select_place.h"

namespace marshwick::outlook {
namespace {

TEST(ReadCurve, PeakRatingAndRunsAtThreeQuartersOfThePeak) {
  using Runs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::vector<float> values;
    double curveHeight;
    double peak;
    double rating;
    Runs runs;
  };
  const Case cases[] = {
      {"one run around the peak", {1, 2, 8, 7, 5, 2}, 10.0, 8.0, 80.0, {{2, 3}}},
      {"exactly three quarters counts", {6, 8, 6, 5.99F}, 10.0, 8.0, 80.0, {{0, 2}}},
      {"two runs", {8, 1, 1, 7, 6.5F, 1}, 16.0, 8.0, 50.0, {{0, 0}, {3, 4}}},
      {"a run up to the last column", {1, 1, 7, 8}, 10.0, 8.0, 80.0, {{2, 3}}},
      {"a curve above the scale is capped at 100", {100, 400, 390}, 200.0, 400.0, 100.0, {{1, 2}}},
      {"a flat curve is one run", {3, 3, 3}, 366.0, 3.0, 300.0 / 366.0, {{0, 2}}},
      {"a curve of zeros has no best period", {0, 0, 0}, 366.0, 0.0, 0.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CurveReading reading = ReadCurve(c.values, c.curveHeight);
    EXPECT_DOUBLE_EQ(reading.peak, c.peak);
    EXPECT_NEAR(reading.ratingValue, c.rating, 1e-9);
    EXPECT_EQ(reading.runs, c.runs);
  }
}

TEST(FindTurningPoints, StrictHighsAndLowsAsTheChartMarksThem) {
  struct Case {
    const char* what;
    std::vector<float> heights;
    std::vector<std::pair<int, bool>> turns;  // index, high
  };
  const Case cases[] = {
      {"a high and a low", {1, 3, 2, 0, 1}, {{1, true}, {3, false}}},
      {"a flat top is no turning point", {1, 3, 3, 1}, {}},
      {"the ends never turn", {5, 1, 5}, {{1, false}}},
      {"a falling curve", {5, 4, 3, 2}, {}},
      {"below the datum", {-1, -2, -1}, {{1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, bool>> turns;
    for (const TurningPoint& p : FindTurningPoints(c.heights)) turns.emplace_back(p.index, p.high);
    EXPECT_EQ(turns, c.turns);
  }
}

TEST(FindTideTurns, SlackWaterWobblesAreNoTurns) {
  struct Case {
    const char* what;
    std::vector<float> heights;
    std::vector<std::pair<double, bool>> turns;  // column, high
    double tolerance;                            // of the column
  };
  const Case cases[] = {
      {"clean turns stay at the chart's marks", {1, 3, 2, 0, 1}, {{1, true}, {3, false}}, 0.0},
      // A low, a high and a low 6 minutes apart, all within the noise: one low, between them.
      {"a wobble at the bottom is one low",
       {7.0F, 6.8F, 6.6F, 6.562F, 6.565F, 6.563F, 6.6F, 6.8F, 7.0F},
       {{4.0, false}},
       1.0},
      // A wobble on a falling slope: a high and a low within the noise, and no turn at all.
      {"a stand on a falling tide is no turn",
       {7.0F, 6.8F, 6.6F, 6.595F, 6.598F, 6.4F, 6.2F},
       {},
       0.0},
      // A real reversal larger than the noise stays.
      {"a small real turn stays", {7.0F, 6.9F, 6.95F, 6.9F, 6.8F}, {{1, false}, {2, true}}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TideTurnPoint> turns = FindTideTurns(c.heights, kTideNoiseFeet);
    ASSERT_EQ(turns.size(), c.turns.size());
    for (std::size_t i = 0; i < turns.size(); ++i) {
      EXPECT_NEAR(turns[i].column, c.turns[i].first, c.tolerance);
      EXPECT_EQ(turns[i].high, c.turns[i].second);
    }
  }
  // The fitted low lies where the sampled curve is lowest, not at either false turn.
  std::vector<float> bowl;
  for (int i = 0; i <= 20; ++i) {
    const double x = (i - 12.4) / 3.0;
    bowl.push_back(static_cast<float>(5.0 + 0.004 * x * x + ((i % 2) != 0 ? 0.003 : 0.0)));
  }
  const std::vector<TideTurnPoint> turns = FindTideTurns(bowl, kTideNoiseFeet);
  ASSERT_EQ(turns.size(), 1U);
  EXPECT_FALSE(turns[0].high);
  EXPECT_NEAR(turns[0].column, 12.4, 1.0);
}

TEST(OutlookTexts, WeekdaysTimesAndBars) {
  EXPECT_EQ(WeekdayOf(1994, 6, 1), 3);  // a Wednesday
  EXPECT_EQ(WeekdayOf(1994, 1, 1), 6);
  EXPECT_EQ(WeekdayOf(2026, 3, 8), 0);
  EXPECT_STREQ(WeekdayName(3), "Wed");
  EXPECT_EQ(FormatMinutes({0}), "00:00");
  EXPECT_EQ(FormatMinutes({5 * 60 + 6}), "05:06");
  EXPECT_EQ(FormatMinutes({24 * 60}), "24:00");
  EXPECT_EQ(FormatEventTime(6.25), "06:15");
  EXPECT_EQ(FormatEventTime(23.999), "00:00");  // rounded as the chart rounds it

  struct Bar {
    double rating;
    std::string bar;
  };
  const std::string full = "█";
  const Bar bars[] = {
      {0.0, std::string(4, ' ')},
      {100.0, full + full + full + full},
      {150.0, full + full + full + full},
      {50.0, full + full + "  "},
      {12.5, "▌   "},  // half a cell
      {40.625, full + "▋  "},
      {-3.0, std::string(4, ' ')},
  };
  for (const Bar& b : bars) EXPECT_EQ(RatingBar(b.rating, 4), b.bar) << b.rating;
  EXPECT_EQ(FormatAngle(4736, 'N', 'S'), "47°36′ N");
  EXPECT_EQ(FormatAngle(12220, 'W', 'E'), "122°20′ W");
}

// The outlook of real dates, read from their charts.
class DayOutlookTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetPc(); }
  // A place of the database.
  static CurrentSite Place(int region, int area, int place) {
    return testing::SiteAt(region, area, place);
  }
  testing::DefaultZone zone;
};

TEST_F(DayOutlookTest, PeriodsFollowTheColumnReadingsOfTheDate) {
  // Midnight is column 81 in standard time and column 71 on a daylight-saving date, where
  // the first column reads 17:00.
  struct Case {
    int month, day;
    int midnightColumn;
  };
  const Case cases[] = {{1, 10, 81}, {6, 21, 71}, {12, 31, 81}};
  const CurrentSite site = Place(0, 1, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
    DayOutlook day;
    std::string error;
    ASSERT_TRUE(ComputeDayOutlook(site, 1994, c.month, c.day, day, error)) << error;
    ASSERT_FALSE(day.periods.empty());
    EXPECT_GT(day.rating, 0);
    EXPECT_LE(day.rating, 100);
    int previousEnd = -1;
    for (const BestPeriod& p : day.periods) {
      EXPECT_GE(p.firstColumn, c.midnightColumn);
      EXPECT_LT(p.lastColumn, c.midnightColumn + 240);
      EXPECT_EQ(p.start.minutes, (p.firstColumn - c.midnightColumn) * 6);
      EXPECT_EQ(p.end.minutes, (p.lastColumn + 1 - c.midnightColumn) * 6);
      EXPECT_GT(p.start.minutes, previousEnd);  // separate runs
      previousEnd = p.end.minutes;
    }
  }
}

TEST_F(DayOutlookTest, SpringChangeOfTheClockLeavesAShorterDay) {
  // 1994-04-03 has 23 hours: 02:00 standard time reads 03:00. Every column of the date is
  // between column 81 (midnight) and 81 + 230.
  const CurrentSite site = Place(0, 1, 16);
  DayOutlook day;
  std::string error;
  ASSERT_TRUE(ComputeDayOutlook(site, 1994, 4, 3, day, error)) << error;
  ASSERT_FALSE(day.periods.empty());
  for (const BestPeriod& p : day.periods) {
    EXPECT_GE(p.firstColumn, 81);
    EXPECT_LT(p.lastColumn, 81 + 230);
    const int standardMinutes = (p.firstColumn - 81) * 6;
    EXPECT_EQ(p.start.minutes, standardMinutes < 120 ? standardMinutes : standardMinutes + 60);
  }
}

// When the clocks go back a best period can run from the first 01:xx into the second: it
// keeps its true length and its end reads after its start.
TEST_F(DayOutlookTest, APeriodAcrossTheRepeatedHourKeepsItsLength) {
  const CurrentSite site = Place(5, 3, 11);
  DayOutlook day;
  std::string error;
  ASSERT_TRUE(ComputeDayOutlook(site, 2000, 10, 29, day, error)) << error;
  ASSERT_FALSE(day.periods.empty());
  const BestPeriod& first = day.periods.front();
  EXPECT_EQ(PeriodMinutes(first), (first.lastColumn + 1 - first.firstColumn) * kColumnMinutes);
  EXPECT_TRUE(first.start.repeatedHour);
  EXPECT_TRUE(first.start.daylight);
  EXPECT_TRUE(first.end.repeatedHour);
  EXPECT_FALSE(first.end.daylight);
  EXPECT_EQ(FormatMinutes(first.start) + "-" + FormatMinutes(first.end), "01:54PDT-01:54PST");
  for (const BestPeriod& p : day.periods) EXPECT_GT(p.endClock, p.startClock);
}

TEST(MinutesAt, MarksOnlyTheHourTheClockReadsTwice) {
  // 2026 November 1: 01:00-02:00 daylight time (08:00-09:00 UTC), then 01:00-02:00 standard.
  const std::int64_t utc0800 = 1793520000;  // 2026-11-01 08:00 UTC
  struct Case {
    std::int64_t clock;
    int minutes;
    bool repeated, daylight;
  };
  const Case cases[] = {
      {utc0800 - 1800, 30, false, true},          // 00:30 daylight time
      {utc0800 + 600, 70, true, true},            // 01:10 daylight time
      {utc0800 + 3600 + 600, 70, true, false},    // 01:10 standard time
      {utc0800 + 7200 + 600, 130, false, false},  // 02:10
  };
  for (const Case& c : cases) {
    const ClockMinutes m = MinutesAt(c.clock);
    EXPECT_EQ(m.minutes, c.minutes) << c.clock;
    EXPECT_EQ(m.repeatedHour, c.repeated) << c.clock;
    EXPECT_EQ(m.daylight, c.daylight) << c.clock;
  }
}

TEST_F(DayOutlookTest, CoastalDaysHaveAlternatingTidesOnTheDate) {
  CurrentSite site = Place(7, 4, 6);
  DayOutlook day;
  std::string error;
  ASSERT_TRUE(ComputeDayOutlook(site, 1994, 2, 1, day, error)) << error;
  ASSERT_GE(day.tides.size(), 3U);
  ASSERT_LE(day.tides.size(), 5U);
  for (std::size_t i = 1; i < day.tides.size(); ++i) {
    EXPECT_NE(day.tides[i].high, day.tides[i - 1].high);
    EXPECT_GT(day.tides[i].time.minutes, day.tides[i - 1].time.minutes);
    EXPECT_EQ(day.tides[i].time.minutes, (day.tides[i].column - 81) * 6);
  }
  for (const TideTurn& t : day.tides) {
    EXPECT_GT(t.heightFeet, -5.0);
    EXPECT_LT(t.heightFeet, 16.0);
  }

  site = Place(0, 1, 16);
  ASSERT_TRUE(ComputeDayOutlook(site, 1994, 2, 1, day, error)) << error;
  EXPECT_TRUE(day.tides.empty());
}

TEST_F(DayOutlookTest, EventsAreThoseOfTheDateItself) {
  const CurrentSite site = Place(0, 1, 16);
  DayOutlook day;
  std::string error;
  ASSERT_TRUE(ComputeDayOutlook(site, 1994, 6, 14, day, error)) << error;
  // The events command gives Ritzville's June 14: sunrise 4:57, sunset 20:50, moonrise 10:37
  // and no moonset.
  EXPECT_EQ(FormatEventTime(day.sunrise.hours), "04:57");
  EXPECT_EQ(FormatEventTime(day.sunset.hours), "20:50");
  EXPECT_TRUE(day.moonrise.found);
  EXPECT_EQ(FormatEventTime(day.moonrise.hours), "10:37");
  EXPECT_FALSE(day.moonset.found);
  EXPECT_NEAR(day.moonIllumination, 34.37F, 0.01F);
}

TEST_F(DayOutlookTest, MonthsAndYears) {
  const CurrentSite site = Place(0, 1, 16);
  MonthOutlook month;
  std::string error;
  ASSERT_TRUE(ComputeMonthOutlook(site, 1994, 2, month, error)) << error;
  ASSERT_EQ(month.days.size(), 28U);
  EXPECT_EQ(month.days[27].day, 28);
  EXPECT_EQ(month.days[0].weekday, 2);  // 1994-02-01 was a Tuesday
  EXPECT_FALSE(month.coastal);

  EXPECT_FALSE(ComputeMonthOutlook(site, 1994, 13, month, error));

  // Any year from 1901 to 2099: its calendar, and its own clock changes.
  struct Year {
    int year, month;
    std::size_t days;
    int firstWeekday;
  };
  const Year years[] = {{1901, 1, 31, 2}, {2000, 2, 29, 2}, {2026, 3, 31, 0}, {2099, 12, 31, 2}};
  for (const Year& y : years) {
    SCOPED_TRACE(y.year);
    ASSERT_TRUE(ComputeMonthOutlook(site, y.year, y.month, month, error)) << error;
    EXPECT_EQ(month.year, y.year);
    ASSERT_EQ(month.days.size(), y.days);
    EXPECT_EQ(month.days[0].weekday, y.firstWeekday);
    for (const DayOutlook& day : month.days) {
      EXPECT_EQ(day.year, y.year);
      EXPECT_GT(day.rating, 0);
    }
  }
  // 2026-03-08: the clock goes forward at 02:00 on the second Sunday in March, so the day has
  // 230 columns from column 81.
  ASSERT_TRUE(ComputeDayOutlook(site, 2026, 3, 8, month.days[0], error)) << error;
  for (const BestPeriod& p : month.days[0].periods) {
    EXPECT_LT(p.lastColumn, 81 + 230);
    const int standardMinutes = (p.firstColumn - 81) * 6;
    EXPECT_EQ(p.start.minutes, standardMinutes < 120 ? standardMinutes : standardMinutes + 60);
  }
  for (const int year : {1900, 2100}) {
    EXPECT_FALSE(ComputeMonthOutlook(site, year, 6, month, error));
    EXPECT_NE(error.find(std::to_string(year)), std::string::npos) << error;
    EXPECT_NE(error.find("1901-2099"), std::string::npos) << error;
  }
}

TEST_F(DayOutlookTest, TwilightShootingLightTransitsAndPhasesOfTheMonth) {
  const CurrentSite site = Place(0, 1, 16);
  MonthOutlook month;
  std::string error;
  ASSERT_TRUE(ComputeMonthOutlook(site, 1994, 1, month, error)) << error;
  // 1994 January on the Pacific clock: last quarter on the 4th (00:00 UT on the 5th), new
  // Moon on the 11th, first quarter on the 19th, full Moon on the 27th.
  ASSERT_EQ(month.moonPhases.size(), 4U);
  const std::vector<std::pair<MoonPhase, int>> phases = {{MoonPhase::lastQuarter, 4},
                                                         {MoonPhase::newMoon, 11},
                                                         {MoonPhase::firstQuarter, 19},
                                                         {MoonPhase::fullMoon, 27}};
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(month.moonPhases[i].phase, phases[i].first) << i;
    EXPECT_EQ(month.moonPhases[i].day, phases[i].second) << i;
    EXPECT_EQ(month.days[static_cast<std::size_t>(phases[i].second - 1)].moonPhase,
              MoonPhaseName(phases[i].first));
  }
  EXPECT_EQ(month.days[2].moonPhase, "waning gibbous");
  EXPECT_EQ(month.days[4].moonPhase, "waning crescent");
  EXPECT_NEAR(month.moonPhases[0].hours, 16.0, 2.0 / 60.0);

  int withoutOverhead = 0;
  for (const DayOutlook& day : month.days) {
    SCOPED_TRACE(day.day);
    EXPECT_EQ(day.zone, 8);
    ASSERT_TRUE(day.sunrise.found && day.sunset.found);
    ASSERT_TRUE(day.civilDawn && day.civilDusk);
    // Civil twilight lasts about 35-40 minutes in a Washington January.
    EXPECT_GT(day.sunrise.hours - *day.civilDawn, 0.5);
    EXPECT_LT(day.sunrise.hours - *day.civilDawn, 0.75);
    EXPECT_GT(*day.civilDusk - day.sunset.hours, 0.5);
    EXPECT_DOUBLE_EQ(*day.shootingLightStart, day.sunrise.hours - 0.5);
    EXPECT_DOUBLE_EQ(*day.shootingLightEnd, day.sunset.hours + 0.5);
    if (!day.moonOverhead) ++withoutOverhead;
    ASSERT_TRUE(day.moonUnderfoot || day.moonOverhead);
    if (day.moonOverhead && day.moonUnderfoot) {
      // Half a lunar day apart, give or take the Moon's uneven motion.
      EXPECT_NEAR(std::fabs(*day.moonOverhead - *day.moonUnderfoot), 12.4, 0.5);
    }
  }
  EXPECT_EQ(withoutOverhead, 1);
}

}  // namespace
}  // namespace marshwick::outlook
