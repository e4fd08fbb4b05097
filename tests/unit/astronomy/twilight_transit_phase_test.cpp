// Civil twilight, shooting light, the Moon's transits and its phases. The expected times are
// PyEphem's (libastro) for the same definitions; the reference test compares whole years.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/moon_light.h"
#include "astronomy/moon_phases.h"
#include "astronomy/moon_transit.h"
#include "astronomy/twilight.h"

namespace marshwick {
namespace {

constexpr double kMinute = 1.0 / 60.0;

ObserverSite Degrees(double north, double east) {
  return {DegreesToRadians(north), DegreesToRadians(east)};
}

struct DayCase {
  const char* place;
  ObserverSite site;
  LocalDate date;
  double dawn;
  double dusk;
  double overhead;
  double underfoot;
};

TEST(HuntingDayTest, TwilightAndTransitsAgreeWithAnEphemeris) {
  const std::vector<DayCase> cases = {
      {"Seattle, midsummer, daylight saving",
       Degrees(47.6, -122.3333),
       {2026, 6, 21, 7.0},
       4.5147,
       21.8591,
       19.2403,
       6.8843},
      {"Spokane, midwinter",
       Degrees(47.6667, -117.4167),
       {1994, 12, 21, 8.0},
       6.9868,
       16.6082,
       2.3720,
       14.7647},
      {"Neah Bay, equinox",
       Degrees(48.3667, -124.6167),
       {1994, 3, 20, 8.0},
       5.8382,
       19.0419,
       18.9337,
       6.5076},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.place);
    AstronomyContext context;
    const CivilTwilight twilight = ComputeCivilTwilight(context, c.site, c.date);
    ASSERT_TRUE(twilight.dawn && twilight.dusk);
    EXPECT_NEAR(*twilight.dawn, c.dawn, 0.2 * kMinute);
    EXPECT_NEAR(*twilight.dusk, c.dusk, 0.2 * kMinute);
    const MoonTransits transits = ComputeMoonTransits(context, c.site, c.date);
    ASSERT_TRUE(transits.overhead && transits.underfoot);
    EXPECT_NEAR(*transits.overhead, c.overhead, 0.2 * kMinute);
    EXPECT_NEAR(*transits.underfoot, c.underfoot, 0.2 * kMinute);
  }
}

TEST(HuntingDayTest, ADateWithoutATransitHasNoneAndItsNeighboursHaveOneNearMidnight) {
  // Seattle 2026: the Moon crosses the meridian just before midnight of January 1 and just
  // after that of January 3, so January 2 has no overhead Moon; January 18 has no underfoot.
  const ObserverSite seattle = Degrees(47.6, -122.3333);
  AstronomyContext context;
  const MoonTransits first = ComputeMoonTransits(context, seattle, {2026, 1, 1, 8.0});
  const MoonTransits second = ComputeMoonTransits(context, seattle, {2026, 1, 2, 8.0});
  const MoonTransits third = ComputeMoonTransits(context, seattle, {2026, 1, 3, 8.0});
  ASSERT_TRUE(first.overhead && third.overhead);
  EXPECT_GT(*first.overhead, 23.0);
  EXPECT_FALSE(second.overhead);
  EXPECT_TRUE(second.underfoot);
  EXPECT_LT(*third.overhead, 1.0);
  EXPECT_FALSE(ComputeMoonTransits(context, seattle, {2026, 1, 18, 8.0}).underfoot);
}

TEST(HuntingDayTest, TwilightThatDoesNotEndOrBeginIsEmpty) {
  AstronomyContext context;
  // 70 N at midsummer: the Sun stays above 6 degrees below the horizon all night.
  const CivilTwilight white =
      ComputeCivilTwilight(context, Degrees(70.0, -122.0), {2026, 6, 21, 7.0});
  EXPECT_FALSE(white.dawn);
  EXPECT_FALSE(white.dusk);
  // 80 N at midwinter: it stays below all day.
  const CivilTwilight dark =
      ComputeCivilTwilight(context, Degrees(80.0, -122.0), {2026, 12, 21, 8.0});
  EXPECT_FALSE(dark.dawn);
  EXPECT_FALSE(dark.dusk);
  // 70 N in late April: the evening's dusk falls after midnight, on the next date (0:16 on
  // the 26th, by the ephemeris 0:16 too); the 28th is the first night it does not end.
  const CivilTwilight late =
      ComputeCivilTwilight(context, Degrees(70.0, -122.0), {2026, 4, 26, 7.0});
  ASSERT_TRUE(late.dusk && late.dawn);
  EXPECT_NEAR(*late.dusk, 0.2624, 0.5 * kMinute);
  EXPECT_GT(*late.dawn, *late.dusk);
  const CivilTwilight none =
      ComputeCivilTwilight(context, Degrees(70.0, -122.0), {2026, 4, 28, 7.0});
  EXPECT_FALSE(none.dawn);
  EXPECT_FALSE(none.dusk);
}

TEST(HuntingDayTest, ShootingLightIsHalfAnHourOutsideSunriseAndSunset) {
  const ShootingLight light = ComputeShootingLight(5.2, 21.1);
  ASSERT_TRUE(light.start && light.end);
  EXPECT_DOUBLE_EQ(*light.start, 4.7);
  EXPECT_DOUBLE_EQ(*light.end, 21.6);
  const ShootingLight noSunrise = ComputeShootingLight(std::nullopt, 21.1);
  EXPECT_FALSE(noSunrise.start);
  EXPECT_TRUE(noSunrise.end);
  // Half an hour from midnight would be another date's time.
  const ShootingLight nearMidnight = ComputeShootingLight(0.25, 23.75);
  EXPECT_FALSE(nearMidnight.start);
  EXPECT_FALSE(nearMidnight.end);
}

struct PhaseCase {
  MoonPhase phase;
  double instant;  // PyEphem, Universal Time day number
};

TEST(HuntingDayTest, PrincipalPhasesOfAMonthInOrder) {
  // 1994 January (a last quarter 32 seconds into the month) and 2026 May (two full Moons).
  const std::vector<std::pair<LocalDate, std::vector<PhaseCase>>> months = {
      {{1994, 1, 1, 0.0},
       {{MoonPhase::lastQuarter, 34337.50036615},
        {MoonPhase::newMoon, 34344.46552287},
        {MoonPhase::firstQuarter, 34352.35182111},
        {MoonPhase::fullMoon, 34360.05754013}}},
      {{2026, 5, 1, 0.0},
       {{MoonPhase::fullMoon, 46142.22438124},
        {MoonPhase::lastQuarter, 46150.38220105},
        {MoonPhase::newMoon, 46157.33400701},
        {MoonPhase::firstQuarter, 46163.96587883},
        {MoonPhase::fullMoon, 46171.86467161}}},
  };
  for (const auto& [first, expected] : months) {
    SCOPED_TRACE(first.year);
    const DayNumber from = LocalMidnight(first);
    LocalDate next = first;
    next.month += 1;
    const std::vector<PrincipalMoonPhase> phases =
        PrincipalMoonPhasesBetween(from, LocalMidnight(next));
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
      EXPECT_EQ(phases[i].phase, expected[i].phase) << i;
      EXPECT_NEAR(phases[i].instant, expected[i].instant, 1.0 / 1440.0) << i;
    }
  }
  // The span includes its start and excludes its end.
  const DayNumber lastQuarter = PrincipalMoonPhasesBetween(34337.0, 34338.0).at(0).instant;
  EXPECT_EQ(PrincipalMoonPhasesBetween(lastQuarter, lastQuarter + 1.0).size(), 1u);
  EXPECT_TRUE(PrincipalMoonPhasesBetween(lastQuarter - 1.0, lastQuarter).empty());
}

TEST(HuntingDayTest, PhaseOfADateFollowsTheLocalDateOfThePhase) {
  // The last quarter of 1994 January 5, 00:00 UT falls on January 4 in Pacific time; the full
  // Moon of 2026 April 2, 02:12 UT on April 1 in daylight time.
  const std::vector<std::pair<LocalDate, MoonPhase>> cases = {
      {{1994, 1, 3, 8.0}, MoonPhase::waningGibbous},
      {{1994, 1, 4, 8.0}, MoonPhase::lastQuarter},
      {{1994, 1, 5, 8.0}, MoonPhase::waningCrescent},
      {{1994, 1, 5, 0.0}, MoonPhase::lastQuarter},
      {{1994, 1, 11, 8.0}, MoonPhase::newMoon},
      {{1994, 1, 12, 8.0}, MoonPhase::waxingCrescent},
      {{1994, 1, 19, 8.0}, MoonPhase::firstQuarter},
      {{1994, 1, 20, 8.0}, MoonPhase::waxingGibbous},
      {{2026, 4, 1, 7.0}, MoonPhase::fullMoon},
      {{2026, 4, 2, 7.0}, MoonPhase::waningGibbous},
      // The new Moon of 1950 January 18, 07:59:30 UT is 23:59:30 on the 17th in Pacific time.
      {{1950, 1, 17, 8.0}, MoonPhase::newMoon},
      {{1950, 1, 18, 8.0}, MoonPhase::waxingCrescent},
  };
  for (const auto& [date, phase] : cases) {
    EXPECT_EQ(MoonPhaseOfDate(date), phase)
        << date.year << "-" << date.month << "-" << date.day << " zone " << date.zone;
    // The name the commands give a date's moonPhase agrees.
    EXPECT_EQ(MoonPhaseName(date.year, date.month, date.day, static_cast<int>(date.zone)),
              MoonPhaseName(phase))
        << date.year << "-" << date.month << "-" << date.day << " zone " << date.zone;
  }
  EXPECT_EQ(MoonPhaseName(MoonPhase::waxingGibbous), "waxing gibbous");
  EXPECT_EQ(MoonPhaseName(MoonPhase::fullMoon), "full");
}

// A date's light takes the Moon and the Sun at 12:00 from the fitted series the searches use:
// every date of four years gives the fraction of the series themselves to 1e-11 and the
// phase that the series give the date.
TEST(HuntingDayTest, TheLightOfEveryDateFromTheFitsIsTheSeriesLight) {
  for (const int year : {1901, 1994, 2026, 2099}) {
    for (int month = 1; month <= 12; ++month) {
      const int length = static_cast<int>(static_cast<unsigned>(
          std::chrono::year_month_day_last(std::chrono::year{year} /
                                           std::chrono::month{static_cast<unsigned>(month)} /
                                           std::chrono::last)
              .day()));
      for (int day = 1; day <= length; ++day) {
        const MoonLight light = MoonLightOn(year, month, day, 8);
        ASSERT_NEAR(light.litFraction, MoonLitFraction(year, month, day, 8), 1e-11)
            << year << "-" << month << "-" << day;
        ASSERT_EQ(light.phase, MoonPhaseName(MoonPhaseOfDate({year, month, day, 8.0})))
            << year << "-" << month << "-" << day;
      }
    }
  }
}

TEST(HuntingDayTest, DeltaTFollowsTheRecordAndIsContinuous) {
  // Observed values: about 0 s in 1902, 29 s in 1950, 60 s in 1994, 64 s in 2000.
  EXPECT_NEAR(DeltaTSeconds(1902.0), 0.0, 2.0);
  EXPECT_NEAR(DeltaTSeconds(1950.0), 29.1, 1.0);
  EXPECT_NEAR(DeltaTSeconds(1994.5), 60.0, 1.0);
  EXPECT_NEAR(DeltaTSeconds(2000.0), 63.8, 1.0);
  for (const double boundary : {1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0}) {
    EXPECT_NEAR(DeltaTSeconds(boundary - 1e-9), DeltaTSeconds(boundary), 1.0) << boundary;
  }
}

}  // namespace
}  // namespace marshwick

namespace marshwick {
namespace {

// A switch date's clock: the instant (UTC hours after the date's 00:00 UT) read on the date,
// on standard time before the spring change and daylight time before the autumn one, and
// nothing outside its 23 or 25 hours.
TEST(HuntingDayTest, SwitchDateClockReadsEachInstantOnTheClockThenInForce) {
  struct Case {
    int month, day;
    double utcHours;
    std::optional<double> hours;  // the reading, empty outside the date
    int zoneShift;
  };
  const Case cases[] = {
      // 8 March 2026: 00:00 PST (08:00 UT) to 24:00 PDT (31:00 UT); 02:00 PST is 03:00 PDT.
      {3, 8, 7.99, std::nullopt, 0},
      {3, 8, 8.0, 0.0, 1},
      {3, 8, 9.5, 1.5, 1},
      {3, 8, 10.0, 3.0, 0},
      {3, 8, 9.9999, 2.9999, 0},  // told at 02:00, which the clock skips: read as 03:00
      {3, 8, 30.99, 23.99, 0},
      {3, 8, 31.0, std::nullopt, 0},
      // 1 November 2026: 00:00 PDT (07:00 UT) to 24:00 PST (32:00 UT); 01:xx twice.
      {11, 1, 6.99, std::nullopt, 0},
      {11, 1, 7.0, 0.0, -1},
      {11, 1, 8.5, 1.5, -1},
      {11, 1, 9.5, 1.5, 0},
      {11, 1, 31.99, 23.99, 0},
      {11, 1, 32.0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const LocalDate date = DateOfClock(8, 2026, c.month, c.day, c.month == 3 ? 7 : 8);
    const DayNumber instant = LocalMidnight({2026, c.month, c.day, 0.0}) + c.utcHours / 24.0;
    const std::optional<DateReading> reading = ReadDateClock(date, instant);
    SCOPED_TRACE(std::to_string(c.month) + " " + std::to_string(c.utcHours));
    ASSERT_EQ(reading.has_value(), c.hours.has_value());
    if (!reading) continue;
    EXPECT_NEAR(reading->hours, *c.hours, 1e-6);
    EXPECT_EQ(reading->zoneShift, c.zoneShift);
    EXPECT_NEAR(InstantOfReading(date, *reading), instant, 1e-9);
  }
}

}  // namespace
}  // namespace marshwick
