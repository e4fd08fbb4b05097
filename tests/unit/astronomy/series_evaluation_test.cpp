// The Moon's series and the nutation by angle addition against the reference evaluation that
// takes a sine or cosine of every term's argument, and the fits of both over spans of days
// against the series they are fitted to: the positions agree to rounding, and a year of
// events at several places prints the same texts with hours within 1e-9 h.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "astronomy/sun.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "support/select_place.h"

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

TEST(SeriesEvaluationTest, FitsAgreeWithTheirSeriesEveryHourAndAcrossTheirSpans) {
  // Every hour, and a minute either side of every span's edge (the Moon's spans are 16 days
  // long, the nutation's 8, both from day 0).
  for (const int year : {1900, 1994, 2026, 2099}) {
    const DayNumber first = DayNumberFromDate(1, 1.0, year);
    std::vector<DayNumber> instants;
    for (int hour = 0; hour < 365 * 24; ++hour) instants.push_back(first + hour / 24.0);
    for (DayNumber edge = 8.0 * std::ceil(first / 8.0); edge < first + 365.0; edge += 8.0) {
      instants.push_back(edge - 1.0 / 1440.0);
      instants.push_back(edge);
      instants.push_back(edge + 1.0 / 1440.0);
    }
    for (const DayNumber dn : instants) {
      AstronomyContext fitted;
      AstronomyContext series;
      series.fitSeries = false;
      double fit[3] = {};
      double exact[3] = {};
      MoonPosition(fitted, dn, fit[0], fit[1], fit[2]);
      MoonPosition(series, dn, exact[0], exact[1], exact[2]);
      // The series itself jitters by about 1e-12 rad from one instant to the next (its mean
      // elements are fractions of turns of day numbers of some 10^4); the fit runs smooth
      // through it.
      ASSERT_GE(fit[0], 0.0);
      ASSERT_LT(fit[0], kFullTurn);
      ASSERT_NEAR(AngleDifference(fit[0], exact[0]), 0.0, 1e-11) << year << " " << dn;
      ASSERT_NEAR(fit[1], exact[1], 1e-12) << year << " " << dn;
      ASSERT_NEAR(fit[2], exact[2], 1e-14) << year << " " << dn;
      double direction[2] = {};
      MoonDirection(fitted, dn, direction[0], direction[1]);
      ASSERT_EQ(direction[0], fit[0]);
      ASSERT_EQ(direction[1], fit[1]);

      // The Sun's perturbations are fitted, its Kepler solution is not: a rounding apart.
      double fitSun[2] = {};
      double exactSun[2] = {};
      SunPosition(fitted, dn, fitSun[0], fitSun[1]);
      SunPosition(series, dn, exactSun[0], exactSun[1]);
      ASSERT_NEAR(AngleDifference(fitSun[0], exactSun[0]), 0.0, 4e-15) << year << " " << dn;
      ASSERT_NEAR(fitSun[1], exactSun[1], 1e-15) << year << " " << dn;

      double fitNutation[2] = {};
      double exactNutation[2] = {};
      Nutation(fitted, dn, fitNutation[0], fitNutation[1]);
      Nutation(series, dn, exactNutation[0], exactNutation[1]);
      ASSERT_NEAR(fitNutation[0], exactNutation[0], 1e-16) << year << " " << dn;
      ASSERT_NEAR(fitNutation[1], exactNutation[1], 1e-16) << year << " " << dn;
    }
  }
  // Term by term is never fitted: it stays the reference.
  const DayNumber dn = DayNumberFromDate(6, 21.5, 1994);
  AstronomyContext reference;
  reference.series = SeriesEvaluation::TermByTerm;
  double viaContext[3] = {};
  double direct[3] = {};
  MoonPosition(reference, dn, viaContext[0], viaContext[1], viaContext[2]);
  MoonPosition(SeriesEvaluation::TermByTerm, dn, direct[0], direct[1], direct[2]);
  EXPECT_EQ(viaContext[0], direct[0]);
  EXPECT_EQ(viaContext[1], direct[1]);
  EXPECT_EQ(viaContext[2], direct[2]);
}

CurrentSite SpecialPlace(const char* name, int latitude, int longitude, int timeZone) {
  CurrentSite site;
  site.placeName = name;
  site.latitude = static_cast<std::int16_t>(latitude);
  site.longitude = static_cast<std::int16_t>(longitude);
  site.timeZone = static_cast<std::int16_t>(timeZone);
  return site;
}

std::vector<DayReport> YearOf(const CurrentSite& site, int year, SeriesEvaluation series,
                              bool fitSeries = true) {
  AstronomyContext context;
  context.series = series;
  context.fitSeries = fitSeries;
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
      testing::SiteAt(0, 1, 16),  // inland
      testing::SiteAt(7, 4, 6),   // coastal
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
      EXPECT_EQ(
          FormatPlaceAlmanac(AlmanacFormat::Text, site, SpecialPlaceTable{}, year, fast),
          FormatPlaceAlmanac(AlmanacFormat::Text, site, SpecialPlaceTable{}, year, reference));
    }
  }
}

void ExpectHoursNear(std::optional<double> a, std::optional<double> b, std::size_t day) {
  ASSERT_EQ(a.has_value(), b.has_value()) << day;
  if (a) {
    EXPECT_NEAR(*a, *b, 1e-9) << day;
  }
}

TEST(SeriesEvaluationTest, AYearOfTheFittedSeriesMatchesTheSeriesInEveryField) {
  const std::vector<CurrentSite> places = {
      testing::SiteAt(0, 1, 16),
      testing::SiteAt(7, 4, 6),
      SpecialPlace("North-west corner", 4823, 12444, 8),
      SpecialPlace("South-east corner", 4600, 11703, 7),
  };
  for (const int year : {PREDICTION_YEAR, 2026}) {
    for (const CurrentSite& site : places) {
      SCOPED_TRACE(site.placeName + " " + std::to_string(year));
      const std::vector<DayReport> fitted =
          YearOf(site, year, SeriesEvaluation::AngleAddition, true);
      const std::vector<DayReport> series =
          YearOf(site, year, SeriesEvaluation::AngleAddition, false);
      ASSERT_EQ(fitted.size(), series.size());
      for (std::size_t i = 0; i < fitted.size(); ++i) {
        const DayReport& a = fitted[i];
        const DayReport& b = series[i];
        EXPECT_NEAR(a.events.sunrise, b.events.sunrise, 1e-9) << i;
        EXPECT_NEAR(a.events.sunset, b.events.sunset, 1e-9) << i;
        EXPECT_NEAR(a.events.moonrise, b.events.moonrise, 1e-9) << i;
        EXPECT_NEAR(a.events.moonset, b.events.moonset, 1e-9) << i;
        EXPECT_EQ(a.illumination, b.illumination) << i;
        EXPECT_EQ(a.nearness, b.nearness) << i;
        EXPECT_EQ(a.litFraction, b.litFraction) << i;
        EXPECT_EQ(a.phase, b.phase) << i;
        ExpectHoursNear(a.hunting.twilight.dawn, b.hunting.twilight.dawn, i);
        ExpectHoursNear(a.hunting.twilight.dusk, b.hunting.twilight.dusk, i);
        ExpectHoursNear(a.hunting.shootingLight.start, b.hunting.shootingLight.start, i);
        ExpectHoursNear(a.hunting.shootingLight.end, b.hunting.shootingLight.end, i);
        ExpectHoursNear(a.hunting.moonTransits.overhead, b.hunting.moonTransits.overhead, i);
        ExpectHoursNear(a.hunting.moonTransits.underfoot, b.hunting.moonTransits.underfoot, i);
      }
      EXPECT_EQ(FormatPlaceAlmanac(AlmanacFormat::Text, site, SpecialPlaceTable{}, year, fitted),
                FormatPlaceAlmanac(AlmanacFormat::Text, site, SpecialPlaceTable{}, year, series));
    }
  }
}

}  // namespace
}  // namespace marshwick
