/*
 * Checks the solution of Kepler's equation by itself, then the longitude and distance of the Sun
 * at reference instants and through 1994. The solver is tested on circular orbits, where the
 * answer is known outright, and on elliptic ones by putting the result back into the equation. The
 * seasons are tested by bracketing, with one position shortly before and one shortly after each
 * known instant.
 */
#include "astronomy/sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marshwick {
namespace {

struct KeplerCase {
  double meanAnomaly;
  double eccentricity;
  double eccentricAnomaly;
  double trueAnomaly;
};

TEST(SolveKeplerTest, CircularOrbitsAndWholeTurnReduction) {
  // With zero eccentricity all three anomalies are equal apart from whole turns. For 20.0 three
  // turns come off, leaving about 1.150; for 4.0 the eccentric anomaly is kept but the true
  // anomaly becomes about -2.283.
  const KeplerCase cases[] = {
      {0.5, 0.0, 0.5, 0.5},
      {-2.0, 0.0, -2.0, -2.0},
      {4.0, 0.0, 4.0, 4.0 - kFullTurn},  // E keeps 4.0; the true anomaly is in (-pi, pi)
      {7.0, 0.0, 7.0 - kFullTurn, 7.0 - kFullTurn},
      {-7.0, 0.0, -7.0 + kFullTurn, -7.0 + kFullTurn},  // reduced toward zero, sign kept
      {20.0, 0.0, 20.0 - 3.0 * kFullTurn, 20.0 - 3.0 * kFullTurn},
  };
  for (const KeplerCase& c : cases) {
    double v = 0.0;
    double e = 0.0;
    // The true anomaly comes out before the eccentric one, the reverse of the order in the table.
    SolveKepler(c.meanAnomaly, c.eccentricity, v, e);
    EXPECT_NEAR(e, c.eccentricAnomaly, 1e-12) << c.meanAnomaly;
    EXPECT_NEAR(v, c.trueAnomaly, 1e-12) << c.meanAnomaly;
  }
}

TEST(SolveKeplerTest, EllipticOrbitsSolveTheEquation) {
  const double eccentricities[] = {0.016751, 0.1, 0.5, 0.9};
  for (double ecc : eccentricities) {
    // Steps of 0.25 are exact in binary, so the loop hits 0.0 precisely, and the sign check below
    // can skip it with a plain comparison.
    for (double m = -3.0; m <= 3.0; m += 0.25) {
      double v = 0.0;
      double e = 0.0;
      SolveKepler(m, ecc, v, e);
      // The residual of E - e sin E = M, which tests the solution without needing a table of
      // answers.
      EXPECT_LT(std::fabs(e - ecc * std::sin(e) - m), 1e-6) << m << " " << ecc;
      // The true anomaly from the eccentric anomaly, by the cosine relation.
      const double cosV = (std::cos(e) - ecc) / (1.0 - ecc * std::cos(e));
      EXPECT_NEAR(std::cos(v), cosV, 1e-9);
      EXPECT_GT(v, -PI);
      EXPECT_LT(v, PI);
      if (m != 0.0) {
        // The cosine is the same for v and -v, so the sign needs its own check: it must follow the
        // mean anomaly.
        EXPECT_EQ(std::signbit(v), std::signbit(m));
      }
    }
  }
  double v = 0.0;
  double e = 0.0;
  SolveKepler(1.0, 0.5, v, e);
  EXPECT_NEAR(e, 1.498701, 1e-5);
}

TEST(SunPositionTest, KnownValue) {
  // 1992 October 13, 0h: geometric longitude 199.9099 deg, radius vector 0.99761.
  double longitude = 0.0;
  double distance = 0.0;
  SunPosition(DayNumberFromDate(10, 13.0, 1992), longitude, distance);
  EXPECT_NEAR(longitude * 180.0 / PI, 199.9099, 0.01);
  // The distance is in astronomical units; 2e-5 of one is about 3000 km.
  EXPECT_NEAR(distance, 0.99761, 2e-5);
}

struct CrossingCase {
  std::int16_t month;
  // Days of the month with a fraction: 21.5 and 21.7 are 12:00 and 16:48 on June 21, on either
  // side of 14:48.
  double before;
  double after;
  double degrees;
};

TEST(SunPositionTest, SolsticesAndEquinoxesOf1994) {
  // 1994: March 20 20:28 UT, June 21 14:48, September 23 06:19, December 22 02:23.
  const CrossingCase cases[] = {
      {6, 21.5, 21.7, 90.0},
      {9, 23.2, 23.35, 180.0},
      {12, 22.05, 22.15, 270.0},
  };
  for (const CrossingCase& c : cases) {
    double before = 0.0;
    double after = 0.0;
    double distance = 0.0;
    SunPosition(DayNumberFromDate(c.month, c.before, 1994), before, distance);
    SunPosition(DayNumberFromDate(c.month, c.after, 1994), after, distance);
    EXPECT_LT(before * 180.0 / PI, c.degrees) << c.month;
    EXPECT_GT(after * 180.0 / PI, c.degrees) << c.month;
  }
  // The March equinox wraps the longitude from just below a full turn to just above zero.
  double before = 0.0;
  double after = 0.0;
  double distance = 0.0;
  SunPosition(DayNumberFromDate(3, 20.8, 1994), before, distance);
  SunPosition(DayNumberFromDate(3, 20.9, 1994), after, distance);
  // Days 20.8 and 20.9 are 19:12 and 21:36, around the equinox at 20:28. Because the longitude
  // restarts at zero, the two sides are checked against opposite ends of the range, each within
  // 0.01 radian.
  EXPECT_GT(before, kFullTurn - 0.01);
  EXPECT_LT(after, 0.01);
}

TEST(SunPositionTest, DistanceAndLongitudeThroughTheYear) {
  const DayNumber start = DayNumberFromDate(1, 1.0, 1994);
  // Both start values lie beyond any distance the Sun can have, so the first sample sets both
  // extremes and their days.
  double nearest = 10.0;
  double farthest = 0.0;
  DayNumber nearestDay = 0.0;
  DayNumber farthestDay = 0.0;
  for (DayNumber dn = start; dn < start + 365.0; dn += 0.25) {
    double longitude = 0.0;
    double distance = 0.0;
    SunPosition(dn, longitude, distance);
    ASSERT_GE(longitude, 0.0);
    ASSERT_LT(longitude, kFullTurn);
    EXPECT_LT(std::fabs(distance - 1.0), 0.02);
    // Near the extremes the distance hardly changes, by only a few millionths within a day, so the
    // day found is compared with a tolerance of three days.
    if (distance < nearest) {
      nearest = distance;
      nearestDay = dn;
    }
    if (distance > farthest) {
      farthest = distance;
      farthestDay = dn;
    }
  }
  // Perihelion 1994 January 2, aphelion July 5.
  EXPECT_NEAR(nearestDay, DayNumberFromDate(1, 2.0, 1994), 3.0);
  EXPECT_NEAR(farthestDay, DayNumberFromDate(7, 5.0, 1994), 3.0);
}

}  // namespace
}  // namespace marshwick
