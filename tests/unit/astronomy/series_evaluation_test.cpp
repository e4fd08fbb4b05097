// The Moon's series and the nutation by angle addition against the reference evaluation that
// takes a sine or cosine of every term's argument: the positions agree to rounding, and a year
// of events at several places prints the same texts with hours within 1e-9 h.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"

namespace marshwick {
namespace {

// The longitudes' difference across the wrap at 0 and 2pi.
double AngleDifference(double a, double b) {
  double difference = a - b;
  if (difference > PI) difference -= kFullTurn;
  if (difference < -PI) difference += kFullTurn;
  return difference;
}

TEST(SeriesEvaluationTest, MoonAndNutationAgreeWithTheTermByTermSeriesEveryHour) {
  // Every hour of 1994 and of 2026, and of the first year of the day-number scale.
  for (const int year : {1900, 1994, 2026}) {
    const DayNumber first = DayNumberFromDate(1, 1.0, year);
    for (int hour = 0; hour < 365 * 24; ++hour) {
      const DayNumber dn = first + hour / 24.0;
      double fast[3] = {};
      double reference[3] = {};
      MoonPosition(SeriesEvaluation::AngleAddition, dn, fast[0], fast[1], fast[2]);
      MoonPosition(SeriesEvaluation::TermByTerm, dn, reference[0], reference[1], reference[2]);
      ASSERT_NEAR(AngleDifference(fast[0], reference[0]), 0.0, 1e-13) << year << " " << hour;
      ASSERT_NEAR(fast[1], reference[1], 1e-14) << year << " " << hour;
      ASSERT_NEAR(fast[2], reference[2], 1e-15) << year << " " << hour;

      AstronomyContext fastContext;
      AstronomyContext referenceContext;
      referenceContext.series = SeriesEvaluation::TermByTerm;
      double fastNutation[2] = {};
      double referenceNutation[2] = {};
      Nutation(fastContext, dn, fastNutation[0], fastNutation[1]);
      Nutation(referenceContext, dn, referenceNutation[0], referenceNutation[1]);
      ASSERT_NEAR(fastNutation[0], referenceNutation[0], 1e-17) << year << " " << hour;
      ASSERT_NEAR(fastNutation[1], referenceNutation[1], 1e-17) << year << " " << hour;
    }
  }
  // The plain call is the fast one.
  const DayNumber dn = DayNumberFromDate(6, 21.5, 1994);
  double plain[3] = {};
  double fast[3] = {};
  MoonPosition(dn, plain[0], plain[1], plain[2]);
  MoonPosition(SeriesEvaluation::AngleAddition, dn, fast[0], fast[1], fast[2]);
  EXPECT_EQ(plain[0], fast[0]);
  EXPECT_EQ(plain[1], fast[1]);
  EXPECT_EQ(plain[2], fast[2]);
}

CurrentSite PlaceAt(int region, int area, int place) {
  CurrentSite site;
  site.regionIndex = static_cast<std::int16_t>(region);
  site.areaIndex = static_cast<std::int16_t>(area);
  site.placeIndex = static_cast<std::int16_t>(place);
  FillSiteFromIndices(site);
  return site;
}

CurrentSite SpecialPlace(const char* name, int latitude, int longitude, int timeZone) {
  CurrentSite site;
  site.placeName = name;
  site.latitude = static_cast<std::int16_t>(latitude);
  site.longitude = static_cast<std::int16_t>(longitude);
  site.timeZone = static_cast<std::int16_t>(timeZone);
  return site;
}

std::vector<DayReport> YearOf(const CurrentSite& site, int year, SeriesEvaluation series) {
  AstronomyContext context;
  context.series = series;
  const std::vector<AlmanacDate> dates = AlmanacDates(year);
  const std::vector<int> zones = AlmanacZones(year, site.timeZone);
  std::vector<DayReport> days;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    days.push_back(ComputeAlmanacDay(context, site, dates[i], zones[i]));
  }
  return days;
}

TEST(SeriesEvaluationTest, AYearOfEventsPrintsTheSameAtInlandCoastalAndSpecialPlaces) {
  const std::vector<CurrentSite> places = {
      PlaceAt(0, 1, 16),  // inland
      PlaceAt(7, 4, 6),   // coastal
      // Special places at the corners of the state and beyond its usual zone.
      SpecialPlace("North-west corner", 4823, 12444, 8),
      SpecialPlace("South-east corner", 4600, 11703, 7),
  };
  for (const int year : {PREDICTION_YEAR, 2026}) {
    for (const CurrentSite& site : places) {
      SCOPED_TRACE(site.placeName + " " + std::to_string(year));
      const std::vector<DayReport> fast = YearOf(site, year, SeriesEvaluation::AngleAddition);
      const std::vector<DayReport> reference = YearOf(site, year, SeriesEvaluation::TermByTerm);
      ASSERT_EQ(fast.size(), reference.size());
      for (std::size_t i = 0; i < fast.size(); ++i) {
        const DayEventTimes& a = fast[i].events;
        const DayEventTimes& b = reference[i].events;
        EXPECT_NEAR(a.sunrise, b.sunrise, 1e-9) << i;
        EXPECT_NEAR(a.sunset, b.sunset, 1e-9) << i;
        EXPECT_NEAR(a.moonrise, b.moonrise, 1e-9) << i;
        EXPECT_NEAR(a.moonset, b.moonset, 1e-9) << i;
        EXPECT_NEAR(fast[i].illumination, reference[i].illumination, 1e-4f) << i;
        EXPECT_NEAR(fast[i].nearness, reference[i].nearness, 1e-4f) << i;
      }
      // The clock texts, which is what people read, are the same to the byte.
      EXPECT_EQ(FormatPlaceAlmanac(AlmanacFormat::Text, site, year, fast),
                FormatPlaceAlmanac(AlmanacFormat::Text, site, year, reference));
    }
  }
}

}  // namespace
}  // namespace marshwick
