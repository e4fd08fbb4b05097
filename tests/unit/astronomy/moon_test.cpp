/*
 * Compares the Moon's computed longitude, latitude and parallax with reference values at fixed
 * instants, then with bounds that hold over long runs of dates. The later tests compare results
 * with each other: consecutive days, repeated calls, and the direction-only routine against the
 * full position. Angles come back in radians and are divided by DEGREE just before a check, while
 * differences of longitude first go through ReduceRange to remove the jump at a full turn.
 */
#include "astronomy/moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/sun.h"

namespace marshwick {
namespace {

constexpr double DEGREE = PI / 180.0;

TEST(MoonPositionTest, KnownValue) {
  // 1992 April 12, 0h: longitude 133.1627, latitude -3.2291, parallax 0.99199 deg.
  double longitude = 0.0;
  double latitude = 0.0;
  double parallax = 0.0;
  MoonPosition(DayNumberFromDate(4, 12.0, 1992), longitude, latitude, parallax);
  EXPECT_NEAR(longitude / DEGREE, 133.1627, 0.005);
  EXPECT_NEAR(latitude / DEGREE, -3.2291, 0.002);
  EXPECT_NEAR(parallax / DEGREE, 0.99199, 0.0002);
}

// The half-degree tolerance is worth about an hour, since the Moon gains roughly 12 degrees a day
// on the Sun.
TEST(MoonPositionTest, FullOnJanuary27Of1994) {
  // Full Moon at 13:23 UT.
  const DayNumber dn = DayNumberFromDate(1, 27.0 + 13.4 / 24.0, 1994);
  double moonLongitude = 0.0;
  double latitude = 0.0;
  double parallax = 0.0;
  double sunLongitude = 0.0;
  double distance = 0.0;
  MoonPosition(dn, moonLongitude, latitude, parallax);
  SunPosition(dn, sunLongitude, distance);
  double elongation = moonLongitude - sunLongitude;
  // In late January the Sun stands near 307 degrees and the full Moon near 127, so the raw
  // difference is about -180 and needs a full turn added before it can match +180.
  ReduceRange(elongation, kFullTurn);
  EXPECT_NEAR(elongation / DEGREE, 180.0, 0.5);
  // Half a day earlier the Moon is still about six degrees short of opposition.
  MoonPosition(dn - 0.5, moonLongitude, latitude, parallax);
  SunPosition(dn - 0.5, sunLongitude, distance);
  elongation = moonLongitude - sunLongitude;
  ReduceRange(elongation, kFullTurn);
  EXPECT_NEAR(elongation / DEGREE, 174.0, 1.0);
}

TEST(MoonPositionTest, RangesOverTwoDecades) {
  const DayNumber start = DayNumberFromDate(1, 1.0, 1985);
  double largestLatitude = 0.0;
  // One radian is about 57 degrees, far above a real lunar parallax, so the first sample replaces
  // it.
  double smallestParallax = 1.0;
  double largestParallax = 0.0;
  // A step of 0.37 day does not divide a day, so the roughly 19,700 samples fall at changing times
  // of day.
  for (DayNumber dn = start; dn < start + 20 * 365.25; dn += 0.37) {
    double longitude = 0.0;
    double latitude = 0.0;
    double parallax = 0.0;
    MoonPosition(dn, longitude, latitude, parallax);
    ASSERT_GE(longitude, 0.0);
    ASSERT_LT(longitude, kFullTurn);
    largestLatitude = std::fmax(largestLatitude, std::fabs(latitude));
    smallestParallax = std::fmin(smallestParallax, parallax);
    largestParallax = std::fmax(largestParallax, parallax);
  }
  EXPECT_LT(largestLatitude / DEGREE, 5.31);
  // The lower limit shows that the sweep really reached the extreme latitudes; the upper limit
  // alone would also pass if the latitude stayed at zero. The parallax extremes are bracketed the
  // same way.
  EXPECT_GT(largestLatitude / DEGREE, 5.2);
  EXPECT_GT(smallestParallax / DEGREE, 0.898);
  EXPECT_LT(smallestParallax / DEGREE, 0.905);
  EXPECT_LT(largestParallax / DEGREE, 1.025);
  EXPECT_GT(largestParallax / DEGREE, 1.015);
}

TEST(MoonPositionTest, MovesAboutThirteenDegreesADay) {
  const DayNumber start = DayNumberFromDate(1, 1.0, 1994);
  double previous = 0.0;
  double latitude = 0.0;
  double parallax = 0.0;
  MoonPosition(start, previous, latitude, parallax);
  for (int day = 1; day <= 365; ++day) {
    double longitude = 0.0;
    MoonPosition(start + day, longitude, latitude, parallax);
    double motion = longitude - previous;
    // When the longitude passes a full turn, say from 355 to 8 degrees, the raw motion is -347 and
    // the reduction makes it 13.
    ReduceRange(motion, kFullTurn);
    EXPECT_GT(motion / DEGREE, 11.5) << day;
    EXPECT_LT(motion / DEGREE, 15.5) << day;
    previous = longitude;
  }
}

TEST(MoonPositionTest, DependsOnlyOnTheDayNumber) {
  const DayNumber dn = DayNumberFromDate(7, 4.0, 1994) + 0.3141;
  double l1 = 0.0, b1 = 0.0, p1 = 0.0, l2 = 0.0, b2 = 0.0, p2 = 0.0, l3 = 0.0, b3 = 0.0, p3 = 0.0;
  MoonPosition(dn, l1, b1, p1);
  // A call for another day sits between two equal ones, so a value carried over from the previous
  // call would show up in the exact comparisons below.
  MoonPosition(dn + 3.0, l3, b3, p3);
  MoonPosition(dn, l2, b2, p2);
  EXPECT_EQ(l1, l2);
  EXPECT_EQ(b1, b2);
  EXPECT_EQ(p1, p2);
}

// The direction alone must be the very values of the full position: the transit and phase
// searches use it and their instants are compared to the last digit.
TEST(MoonPositionTest, DirectionIsThePositionsOwn) {
  for (const DayNumber dn : {DayNumberFromDate(1, 1.0, 1901), DayNumberFromDate(7, 4.3, 1994),
                             DayNumberFromDate(12, 31.9, 2099)}) {
    double longitude = 0.0, latitude = 0.0, parallax = 0.0;
    MoonPosition(dn, longitude, latitude, parallax);
    // Neither output can really be -1 radian, so a value left unwritten fails the comparison.
    double directionLongitude = -1.0, directionLatitude = -1.0;
    MoonDirection(dn, directionLongitude, directionLatitude);
    EXPECT_EQ(directionLongitude, longitude) << dn;
    EXPECT_EQ(directionLatitude, latitude) << dn;
  }
}

}  // namespace
}  // namespace marshwick
