/*
 * Checks rise and set predictions in layers: sidereal times for given coordinates, the same for
 * the Sun or Moon at an instant, the refinement of a single event, and the clock times of a whole
 * day. The refinement tests call in a fixed order, taking the local sidereal time at noon and the
 * body's sidereal events at that same instant before passing both to RefineEvent. The latitude
 * cache, the last Moon parallax and the progress hook belong to the AstronomyContext, so each test
 * starts with a new one.
 */
#include "astronomy/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astronomy/clock_text.h"
#include "astronomy/moon.h"

namespace marshwick {
namespace {

// 47 deg 36' N, 122 deg 20' W.
const ObserverSite SEATTLE{DegreesToRadians(47.0 + 36.0 / 60.0),
                           -DegreesToRadians(122.0 + 20.0 / 60.0)};

TEST(RiseSetSiderealTimesTest, EquatorialBodyRisesAndSetsSymmetrically) {
  AstronomyContext context;
  double rise = -1.0;
  double set = -1.0;
  ASSERT_EQ(RiseSetSiderealTimes(context, 0.0, 0.0, SEATTLE.latitude, SunAltitudeOffset, rise, set),
            Crossing::normal);
  // A little before 18h and a little after 6h, because of the altitude offset.
  EXPECT_GT(rise, 17.8);
  EXPECT_LT(rise, 18.0);
  EXPECT_GT(set, 6.0);
  EXPECT_LT(set, 6.2);
  // A body at right ascension 0 crosses the meridian at sidereal time 0h, so rise and set lie
  // equally far on either side of it, for example at 17.9h and 6.1h.
  EXPECT_NEAR(rise + set, 24.0, 1e-12);

  double riseHalfTurn = -1.0;
  double setHalfTurn = -1.0;
  ASSERT_EQ(RiseSetSiderealTimes(context, PI, 0.0, SEATTLE.latitude, SunAltitudeOffset,
                                 riseHalfTurn, setHalfTurn),
            Crossing::normal);
  // Half a turn of right ascension is 12 hours. Rise goes from about 17.9h to 5.9h and set from
  // 6.1h to 18.1h, both staying between 0 and 24.
  EXPECT_NEAR(riseHalfTurn, rise - 12.0, 1e-12);
  EXPECT_NEAR(setHalfTurn, set + 12.0, 1e-12);
}

TEST(RiseSetSiderealTimesTest, NorthernBodyStaysUpLonger) {
  AstronomyContext context;
  double rise = 0.0;
  double set = 0.0;
  ASSERT_EQ(RiseSetSiderealTimes(context, 0.0, 0.4, SEATTLE.latitude, SunAltitudeOffset, rise, set),
            Crossing::normal);
  double up = set - rise;
  // The set time is numerically smaller than the rise time here: about 7.9h minus 16.1h gives
  // -8.2, which becomes 15.8 hours above the horizon.
  ReduceRange(up, 24.0);
  EXPECT_GT(up, 15.6);
  EXPECT_LT(up, 16.2);
}

struct NoCrossingCase {
  double declination;
  double latitude;
  Crossing crossing;
};

TEST(RiseSetSiderealTimesTest, NoCrossingLeavesTheTimes) {
  AstronomyContext context;
  // At Seattle a body stays up once its declination exceeds 90 degrees minus the latitude, about
  // 0.74 radian, so 0.8 never sets and -0.8 never rises. In the last two rows the observer or the
  // body is at a pole, where the altitude stays the same all day and no hour angle can be solved
  // for.
  const NoCrossingCase cases[] = {
      {0.8, SEATTLE.latitude, Crossing::neverSets},
      {-0.8, SEATTLE.latitude, Crossing::neverRises},
      {0.3, PI / 2.0, Crossing::degenerate},
      {PI / 2.0, SEATTLE.latitude, Crossing::degenerate},
  };
  for (const NoCrossingCase& c : cases) {
    // Arbitrary start values that must come back exactly, because a result without a crossing may
    // not touch the outputs.
    double rise = 3.25;
    double set = 9.5;
    EXPECT_EQ(
        RiseSetSiderealTimes(context, 1.0, c.declination, c.latitude, SunAltitudeOffset, rise, set),
        c.crossing)
        << c.declination << " " << c.latitude;
    EXPECT_EQ(rise, 3.25);
    EXPECT_EQ(set, 9.5);
  }
}

TEST(RiseSetSiderealTimesTest, LatitudeCacheFollowsTheLatitude) {
  AstronomyContext context;
  double riseA = 0.0, setA = 0.0, riseB = 0.0, setB = 0.0, riseC = 0.0, setC = 0.0;
  RiseSetSiderealTimes(context, 1.0, 0.3, 0.8, SunAltitudeOffset, riseA, setA);
  // Only the latitude changes between the calls. If the terms kept for 0.8 were reused here, the
  // two rise times would be equal; the third call then has to reproduce the first exactly.
  RiseSetSiderealTimes(context, 1.0, 0.3, 0.7, SunAltitudeOffset, riseB, setB);
  RiseSetSiderealTimes(context, 1.0, 0.3, 0.8, SunAltitudeOffset, riseC, setC);
  EXPECT_NE(riseA, riseB);
  EXPECT_EQ(riseA, riseC);
  EXPECT_EQ(setA, setC);
}

TEST(BodySiderealEventsTest, MoonEvaluationStoresItsParallaxInSinglePrecision) {
  AstronomyContext context;
  const DayNumber dn = DayNumberFromDate(3, 3.0, 1994) + 0.7;
  double rise = 0.0;
  double set = 0.0;
  context.lastMoonParallax = 0.0f;
  ASSERT_EQ(BodySiderealEvents(context, Body::Moon, dn, SEATTLE, rise, set), Crossing::normal);
  double longitude = 0.0;
  double latitude = 0.0;
  double parallax = 0.0;
  MoonPosition(dn, longitude, latitude, parallax);
  // The stored value is a float, so the double is narrowed before the exact comparison.
  EXPECT_EQ(context.lastMoonParallax, static_cast<float>(parallax));

  // The Sun leaves it alone.
  ASSERT_EQ(BodySiderealEvents(context, Body::Sun, dn + 5.0, SEATTLE, rise, set), Crossing::normal);
  EXPECT_EQ(context.lastMoonParallax, static_cast<float>(parallax));
}

// The local date of the instant 14:24 UT, as the daily driver passes it.
DayNumber DriverInstant(std::int16_t month, int day) {
  // With zone 8 this is 6:24 in the morning, and with zone 7 it is 7:24, so the UT date and the
  // local date agree.
  return DayNumberFromDate(month, day, 1994) + 0.6;
}

struct ExampleCase {
  Body body;
  std::int16_t month;
  int day;
  // Hours that local time is behind UT, so it is positive to the west, whereas the site's
  // longitude is negative there.
  double zone;
  const char* rise;  // nullptr: not found
  const char* set;
};

TEST(DayRiseSetTest, SeattleExamples) {
  AstronomyContext context;
  // Moonrise and moonset come later from day to day, by about 50 minutes on average, so now and
  // then a calendar day has no rise or no set. The last two rows are such days.
  const ExampleCase cases[] = {
      {Body::Sun, 6, 21, 7.0, " 5:12", "21:11"},
      {Body::Moon, 6, 21, 7.0, "19:27", " 3:39"},
      {Body::Moon, 1, 4, 8.0, nullptr, "11:13"},
      {Body::Moon, 1, 18, 8.0, "10:29", nullptr},
  };
  for (const ExampleCase& c : cases) {
    const DayRiseSetResult result =
        DayRiseSet(context, c.body, DriverInstant(c.month, c.day), SEATTLE, c.zone);
    const std::string label = std::to_string(c.month) + "-" + std::to_string(c.day);
    // A missing event on one day is reported as not found, which is distinct from a body that
    // stays above or below the horizon.
    EXPECT_FALSE(result.status.Has(RiseSetStatus::neverRises)) << label;
    EXPECT_FALSE(result.status.Has(RiseSetStatus::neverSets)) << label;
    EXPECT_EQ(result.status.Has(RiseSetStatus::riseNotFound), c.rise == nullptr) << label;
    EXPECT_EQ(result.status.Has(RiseSetStatus::setNotFound), c.set == nullptr) << label;
    if (c.rise != nullptr) {
      // Hours below ten are padded with a space, hence the leading blanks in the table.
      EXPECT_EQ(FormatClockTime(result.riseHours), c.rise) << label;
    }
    if (c.set != nullptr) {
      EXPECT_EQ(FormatClockTime(result.setHours), c.set) << label;
    }
  }
}

TEST(DayRiseSetTest, EventTimeFollowsTheZone) {
  AstronomyContext context;
  // The same UT date one zone further west reads one hour earlier on the clock.
  const DayNumber dn = DriverInstant(2, 10);
  const DayRiseSetResult pacific = DayRiseSet(context, Body::Sun, dn, SEATTLE, 8.0);
  const DayRiseSetResult alaska = DayRiseSet(context, Body::Sun, dn, SEATTLE, 9.0);
  EXPECT_NEAR(pacific.riseHours - alaska.riseHours, 1.0, 1e-3);
  EXPECT_NEAR(pacific.setHours - alaska.setHours, 1.0, 1e-3);
}

TEST(DayRiseSetTest, PolarSunNeverSetsOrNeverRises) {
  AstronomyContext context;
  const ObserverSite north{DegreesToRadians(80.0), 0.0};
  const DayRiseSetResult summer = DayRiseSet(context, Body::Sun, DriverInstant(6, 21), north, 0.0);
  // At 80 degrees north the June Sun stays at least 13 degrees up and the December Sun as far
  // below. Comparing the whole flag word also proves that no other status was set.
  EXPECT_EQ(summer.status.flags, RiseSetStatus::neverSets);
  const DayRiseSetResult winter = DayRiseSet(context, Body::Sun, DriverInstant(12, 21), north, 0.0);
  EXPECT_EQ(winter.status.flags, RiseSetStatus::neverRises);
}

TEST(RefineEventTest, ProgressHookRunsTwicePerStep) {
  AstronomyContext context;
  int calls = 0;
  context.progressHook = ([&calls] { ++calls; });
  // 20h UT is noon in zone 8.
  const DayNumber noon = DayNumberFromDate(3, 1.0, 1994) + 20.0 / 24.0;
  const double lstNoon = LocalSiderealTime(context, noon, SEATTLE.eastLongitude);
  double rise = 0.0;
  double set = 0.0;
  ASSERT_EQ(BodySiderealEvents(context, Body::Moon, noon, SEATTLE, rise, set), Crossing::normal);
  const RefinedEvent event =
      RefineEvent(context, Body::Moon, RiseOrSet::Set, lstNoon, noon, SEATTLE, rise, set);
  EXPECT_TRUE(event.found);
  EXPECT_GE(event.steps, 2);
  EXPECT_LE(event.steps, 5);
  // The hook runs twice per refinement step, so the count ties the reported number of steps to the
  // work done.
  EXPECT_EQ(calls, 2 * event.steps);

  // Every step runs the hook; a rise that never converges uses all five.
  calls = 0;
  const DayRiseSetResult result =
      DayRiseSet(context, Body::Moon, DriverInstant(1, 4), SEATTLE, 8.0);
  ASSERT_TRUE(result.status.Has(RiseSetStatus::riseNotFound));
  // The failed rise takes five steps and the set at least one, each with two hook calls, which
  // makes twelve the minimum.
  EXPECT_GE(calls, 2 * (5 + 1));
  EXPECT_EQ(calls % 2, 0);

  // An empty hook must be accepted: the calculation still runs, and the counter stays at zero.
  context.progressHook = {};
  calls = 0;
  DayRiseSet(context, Body::Sun, DriverInstant(1, 4), SEATTLE, 8.0);
  EXPECT_EQ(calls, 0);
}

TEST(RefineEventTest, ConvergedPredictionMatchesTheEventAltitude) {
  AstronomyContext context;
  // At the refined sunset the sidereal set time of the Sun's own position agrees with the
  // local sidereal time of that instant.
  const DayNumber noon = DayNumberFromDate(9, 9.0, 1994) + 20.0 / 24.0;
  const double lstNoon = LocalSiderealTime(context, noon, SEATTLE.eastLongitude);
  double rise = 0.0;
  double set = 0.0;
  BodySiderealEvents(context, Body::Sun, noon, SEATTLE, rise, set);
  const RefinedEvent event =
      RefineEvent(context, Body::Sun, RiseOrSet::Set, lstNoon, noon, SEATTLE, rise, set);
  ASSERT_TRUE(event.found);
  // The offset is in hours from the noon that was passed in, so it is divided by 24 to get days.
  const double lstAtEvent =
      LocalSiderealTime(context, noon + event.offset / 24.0, SEATTLE.eastLongitude);
  // Sidereal times wrap at 24h, and the remainder makes 23.99 and 0.01 differ by 0.02 hours. The
  // tolerance of 0.01 hour is 36 seconds.
  EXPECT_NEAR(std::remainder(set - lstAtEvent, 24.0), 0.0, 0.01);
}

}  // namespace
}  // namespace marshwick
