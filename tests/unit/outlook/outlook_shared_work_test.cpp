// The outlook reads its charts without drawing them and computes each date's astronomy once:
// a chart computed without its picture keeps what the drawn chart computes, the days that
// consecutive charts share come from one computation, and a month is the same as its days
// computed one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "chart/chart.h"
#include "chart/chart_clock.h"
#include "chart/chart_state.h"
#include "chart/tide.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "outlook/outlook.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "support/default_zone.h"

namespace marshwick::outlook {
namespace {

struct Place {
  const char* name;
  int region, area, place;  // region -1: a place of the user's own at latitude, longitude
  int latitude, longitude;
};

const Place kPlaces[] = {
    {"inland", 0, 1, 16, 0, 0},
    {"coastal", 7, 4, 6, 0, 0},
    {"own place", -1, 0, 0, 4823, 12444},
};

CurrentSite Choose(const Place& place) {
  CurrentSite site;
  if (place.region >= 0) {
    site.regionIndex = static_cast<std::int16_t>(place.region);
    site.areaIndex = static_cast<std::int16_t>(place.area);
    site.placeIndex = static_cast<std::int16_t>(place.place);
    SelectCurrentSite(site, SpecialPlaceTable{});
    return site;
  }
  site.placeName = place.name;
  site.latitude = static_cast<std::int16_t>(place.latitude);
  site.longitude = static_cast<std::int16_t>(place.longitude);
  site.timeZone = 8;
  return site;
}

class SharedWorkTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetPc(); }
  void TearDown() override { platform::Pc().graphics.SetDrawing(true); }
  testing::DefaultZone zone;
};

// The chart of a date as the outlook opens it, drawn or not, with an optional day memo.
std::unique_ptr<ChartState> ChartOf(const CurrentSite& site, int month, int day, bool drawing,
                                    AstronomyDayMemo* memo = nullptr) {
  ChartInputs inputs;
  inputs.site = site;
  inputs.date.month = static_cast<std::int16_t>(month - 1);
  inputs.date.day = static_cast<std::int16_t>(day);
  inputs.date.firstWeekday = static_cast<std::int16_t>(WeekdayOf(inputs.year, month, 1));
  platform::Pc().graphics.SetAdapter(platform::GraphicsAdapter::kVga);
  platform::Pc().graphics.SetDrawing(drawing);
  auto chart = std::make_unique<ChartState>();
  chart->astronomyMemo = memo;
  std::string error;
  EXPECT_TRUE(DrawChartForBatch(*chart, inputs, -1, error)) << error;
  CloseChartGraphics();
  platform::Pc().graphics.SetDrawing(true);
  return chart;
}

TEST_F(SharedWorkTest, AChartWithoutItsPictureComputesWhatTheDrawnOneDoes) {
  // Ordinary days, both changes of the clock and the year's ends.
  const std::pair<int, int> dates[] = {{1, 1}, {4, 3}, {6, 21}, {10, 30}, {12, 31}};
  for (const Place& place : kPlaces) {
    const CurrentSite site = Choose(place);
    for (const auto& [month, day] : dates) {
      SCOPED_TRACE(std::string(place.name) + " " + std::to_string(month) + "-" +
                   std::to_string(day));
      const auto drawn = ChartOf(site, month, day, true);
      const auto computed = ChartOf(site, month, day, false);
      const std::vector<std::uint8_t>& pixels = platform::Pc().graphics.Pixels();
      EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ssize(pixels))
          << "a pixel was drawn";
      EXPECT_EQ(computed->ActivityCurve, drawn->ActivityCurve);
      EXPECT_EQ(computed->DisplayState, drawn->DisplayState);
      EXPECT_EQ(computed->ColumnTimeLabels, drawn->ColumnTimeLabels);
      for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
        const auto u = static_cast<std::size_t>(x);
        EXPECT_EQ(computed->ColumnReadings[u].dayOfYear, drawn->ColumnReadings[u].dayOfYear);
        EXPECT_EQ(computed->ColumnReadings[u].hour, drawn->ColumnReadings[u].hour);
        EXPECT_EQ(computed->ColumnReadings[u].minute, drawn->ColumnReadings[u].minute);
      }
      for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_EQ(computed->DayEvents[u].sunrise, drawn->DayEvents[u].sunrise);
        EXPECT_EQ(computed->DayEvents[u].moonset, drawn->DayEvents[u].moonset);
        EXPECT_EQ(computed->MoonIllumination[u], drawn->MoonIllumination[u]);
      }
      if (computed->DisplayState == ChartView::kTide) {
        // The heights the sweep keeps are those of a fresh pass over the tide.
        PreparedTideRecord tide;
        PrepareTide(computed->inputs, tide);
        for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
          ASSERT_EQ(computed->TideHeights[static_cast<std::size_t>(x)],
                    NextTideHeight(tide, computed->localMSL))
              << x;
        }
      }
    }
  }
}

TEST_F(SharedWorkTest, ConsecutiveChartsComputeTheirSharedDaysOnce) {
  const CurrentSite coastal = Choose(kPlaces[1]);
  AstronomyDayMemo memo;
  // 31 October and 1 November share three days, one of them across the change of the month.
  (void)ChartOf(coastal, 10, 31, false, &memo);
  EXPECT_EQ(memo.Size(), 4U);
  const auto withMemo = ChartOf(coastal, 11, 1, false, &memo);
  EXPECT_EQ(memo.Size(), 5U);
  const auto& sharedEvents = withMemo->DayEvents;
  const auto& sharedNearness = withMemo->MoonNearness;
  const auto alone = ChartOf(coastal, 11, 1, false);
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    const auto u = static_cast<std::size_t>(i);
    EXPECT_EQ(sharedEvents[u].sunrise, alone->DayEvents[u].sunrise) << i;
    EXPECT_EQ(sharedEvents[u].sunset, alone->DayEvents[u].sunset) << i;
    EXPECT_EQ(sharedEvents[u].moonrise, alone->DayEvents[u].moonrise) << i;
    EXPECT_EQ(sharedEvents[u].moonset, alone->DayEvents[u].moonset) << i;
    EXPECT_EQ(sharedNearness[u], alone->MoonNearness[u]) << i;
  }
  EXPECT_EQ(withMemo->ActivityCurve, alone->ActivityCurve);
  // Another place asks for the same instants and gets its own days.
  (void)ChartOf(Choose(kPlaces[0]), 11, 1, false, &memo);
  EXPECT_EQ(memo.Size(), 9U);
}

void ExpectSameDay(const DayOutlook& a, const DayOutlook& b) {
  EXPECT_EQ(a.weekday, b.weekday);
  EXPECT_EQ(a.peak, b.peak);
  EXPECT_EQ(a.ratingValue, b.ratingValue);
  EXPECT_EQ(a.rating, b.rating);
  ASSERT_EQ(a.periods.size(), b.periods.size());
  for (std::size_t i = 0; i < a.periods.size(); ++i) {
    EXPECT_EQ(a.periods[i].start.minutes, b.periods[i].start.minutes);
    EXPECT_EQ(a.periods[i].end.minutes, b.periods[i].end.minutes);
    EXPECT_EQ(a.periods[i].firstColumn, b.periods[i].firstColumn);
    EXPECT_EQ(a.periods[i].lastColumn, b.periods[i].lastColumn);
    EXPECT_EQ(a.periods[i].startClock, b.periods[i].startClock);
    EXPECT_EQ(a.periods[i].endClock, b.periods[i].endClock);
  }
  for (const auto& [x, y] : {std::pair{a.sunrise, b.sunrise}, std::pair{a.sunset, b.sunset},
                             std::pair{a.moonrise, b.moonrise}, std::pair{a.moonset, b.moonset}}) {
    EXPECT_EQ(x.found, y.found);
    EXPECT_EQ(x.hours, y.hours);
  }
  EXPECT_EQ(a.moonIllumination, b.moonIllumination);
  ASSERT_EQ(a.tides.size(), b.tides.size());
  for (std::size_t i = 0; i < a.tides.size(); ++i) {
    EXPECT_EQ(a.tides[i].high, b.tides[i].high);
    EXPECT_EQ(a.tides[i].time.minutes, b.tides[i].time.minutes);
    EXPECT_EQ(a.tides[i].column, b.tides[i].column);
    EXPECT_EQ(a.tides[i].heightFeet, b.tides[i].heightFeet);
  }
}

TEST_F(SharedWorkTest, AMonthIsItsDaysComputedOneByOne) {
  // January (from the year before's last day), both changes of the clock, and December (into
  // the next year); 2024 for its leap day.
  const std::pair<int, int> months[] = {{1994, 1}, {1994, 4}, {1994, 10}, {1994, 12}, {2024, 2}};
  for (const Place& place : kPlaces) {
    const CurrentSite site = Choose(place);
    for (const auto& [year, month] : months) {
      SCOPED_TRACE(std::string(place.name) + " " + std::to_string(year) + "-" +
                   std::to_string(month));
      MonthOutlook whole;
      std::string error;
      ASSERT_TRUE(ComputeMonthOutlook(site, year, month, whole, error)) << error;
      for (const DayOutlook& day : whole.days) {
        SCOPED_TRACE(day.day);
        DayOutlook alone;
        ASSERT_TRUE(ComputeDayOutlook(site, year, month, day.day, alone, error)) << error;
        ExpectSameDay(day, alone);
      }
    }
  }
}

}  // namespace
}  // namespace marshwick::outlook
