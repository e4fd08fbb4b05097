/*
 * Checks the mean obliquity, the nutation and the conversion from ecliptic to equatorial
 * coordinates that depends on their sum. Reference values and yearly bounds pin the numbers,
 * computation counters in the context show when a cached result is reused, and the conversion is
 * compared with quadrant limits and with closed formulas. The caches and counters live in the
 * AstronomyContext, so every test creates its own and no test depends on what another has
 * computed.
 */
#include "astronomy/nutation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marshwick {
namespace {

// One second of arc in radians; dividing by it turns a result into arcseconds.
constexpr double ARCSECOND = PI / 180.0 / 3600.0;

TEST(MeanObliquityTest, KnownValue) {
  AstronomyContext context;
  // 1987 April 10, 0h: 23 deg 26' 27.4".
  EXPECT_NEAR(MeanObliquity(context, DayNumberFromDate(4, 10.0, 1987)),
              DegreesToRadians(23.0 + 26.0 / 60.0 + 27.407 / 3600.0), 0.1 * ARCSECOND);
}

TEST(MeanObliquityTest, DecreasesSlowlyThrough1994) {
  AstronomyContext context;
  const DayNumber start = DayNumberFromDate(1, 1.0, 1994);
  const double first = MeanObliquity(context, start);
  // The 364 days are about 0.00997 of a century, and 47 arcseconds times that gives the 0.468
  // expected below.
  const double last = MeanObliquity(context, start + 364.0);
  EXPECT_NEAR(first, DegreesToRadians(23.44007), DegreesToRadians(0.0001));
  // About 47 seconds of arc per century.
  EXPECT_NEAR((first - last) / ARCSECOND, 0.468, 0.01);
}

TEST(NutationTest, KnownValue) {
  AstronomyContext context;
  // 1987 April 10, 0h: -3.788" in longitude and +9.443" in obliquity.
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  // The correction in obliquity is the first output and the one in longitude the second. Both are
  // doubles, so a swap would compile, but the differing signs of the expected values would expose
  // it.
  Nutation(context, DayNumberFromDate(4, 10.0, 1987), inObliquity, inLongitude);
  EXPECT_NEAR(inLongitude / ARCSECOND, -3.788, 0.05);
  EXPECT_NEAR(inObliquity / ARCSECOND, 9.443, 0.05);
}

TEST(NutationTest, StaysWithinTwentyArcsecondsIn1994) {
  AstronomyContext context;
  const DayNumber start = DayNumberFromDate(1, 1.0, 1994);
  double largestLongitude = 0.0;
  // A step of 0.7 day gives a little over 500 samples. Both components are bounded in absolute
  // value because they swing to either side of zero.
  for (double dn = start; dn < start + 365.0; dn += 0.7) {
    double inObliquity = 0.0;
    double inLongitude = 0.0;
    Nutation(context, dn, inObliquity, inLongitude);
    EXPECT_LT(std::fabs(inLongitude), 20.0 * ARCSECOND) << dn;
    EXPECT_LT(std::fabs(inObliquity), 10.5 * ARCSECOND) << dn;
    largestLongitude = std::fmax(largestLongitude, std::fabs(inLongitude));
  }
  // In 1994 the node term dominated: the longitude nutation reached about 17".
  EXPECT_GT(largestLongitude, 12.0 * ARCSECOND);
}

TEST(NutationCacheTest, RepeatsAreServedFromTheCaches) {
  AstronomyContext context;
  const DayNumber a = DayNumberFromDate(5, 2.0, 1994) + 0.123;
  const DayNumber b = a + 0.5;
  double oa = 0.0, la = 0.0, ob = 0.0, lb = 0.0, ra = 0.0, da = 0.0;

  // These three calls fill the caches for the first instant, and the counters are copied only
  // afterwards, so a later increase means that something was computed again.
  Nutation(context, a, oa, la);
  MeanObliquity(context, a);
  EclipticToEquatorial(context, a, 1.0, 0.1, ra, da);
  const NutationComputations before = context.computations;
  double o = 0.0, l = 0.0, r = 0.0, d = 0.0;
  Nutation(context, a, o, l);
  EXPECT_EQ(MeanObliquity(context, a), MeanObliquity(context, a));
  EclipticToEquatorial(context, a, 1.0, 0.1, r, d);
  const NutationComputations repeated = context.computations;
  // Unchanged counters prove that the repeats did no new work; the exact comparisons after them
  // prove that the stored values were returned unaltered.
  EXPECT_EQ(repeated.nutation, before.nutation);
  EXPECT_EQ(repeated.obliquity, before.obliquity);
  EXPECT_EQ(repeated.equator, before.equator);
  EXPECT_EQ(o, oa);
  EXPECT_EQ(l, la);
  EXPECT_EQ(r, ra);
  EXPECT_EQ(d, da);

  // Half a day later counts as a different instant: one more nutation is computed and it displaces
  // the stored one, which is why returning to the first instant raises the count to two.
  Nutation(context, b, ob, lb);
  EXPECT_EQ(context.computations.nutation, before.nutation + 1);
  EXPECT_NE(ob, oa);
  EXPECT_NE(lb, la);
  // Back to the first instant: recomputed, and the same values as before.
  Nutation(context, a, o, l);
  EXPECT_EQ(context.computations.nutation, before.nutation + 2);
  EXPECT_EQ(o, oa);
  EXPECT_EQ(l, la);
}

TEST(NutationCacheTest, EquatorCacheFollowsTheDayNumber) {
  AstronomyContext context;
  // The true obliquity changes with the day number; a stale cache would give the first
  // day's declination for the second.
  const DayNumber a = DayNumberFromDate(1, 1.0, 1994);
  const DayNumber b = DayNumberFromDate(1, 1.0, 2094);
  double ra = 0.0, da = 0.0, rb = 0.0, db = 0.0;
  // At longitude 90 degrees and latitude 0 the declination equals the true obliquity, so the
  // cached angle can be read straight from the result. Over the century between the two dates the
  // mean obliquity alone drops by about 47 arcseconds, or 2.3e-4 radian, far beyond the 1e-12
  // tolerance.
  EclipticToEquatorial(context, a, PI / 2.0, 0.0, ra, da);
  EclipticToEquatorial(context, b, PI / 2.0, 0.0, rb, db);
  double oa = 0.0, la = 0.0, ob = 0.0, lb = 0.0;
  Nutation(context, a, oa, la);
  const double trueA = MeanObliquity(context, a) + oa;
  Nutation(context, b, ob, lb);
  const double trueB = MeanObliquity(context, b) + ob;
  EXPECT_NEAR(da, trueA, 1e-12);
  EXPECT_NEAR(db, trueB, 1e-12);
}

// True obliquity is the mean obliquity plus the nutation in obliquity. A context of its own keeps
// the expected value independent of the caches in the context being tested.
double TrueObliquity(DayNumber dn) {
  AstronomyContext context;
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  Nutation(context, dn, inObliquity, inLongitude);
  return MeanObliquity(context, dn) + inObliquity;
}

struct EquatorialCase {
  double longitude;
  double latitude;
  double rightAscensionLow;  // open interval, or equal when low == high
  double rightAscensionHigh;
};

TEST(EclipticToEquatorialTest, Quadrants) {
  AstronomyContext context;
  const DayNumber dn = DayNumberFromDate(3, 1.0, 1994);
  // An arctangent of a ratio cannot tell opposite quadrants apart. For longitude 3pi/4 it would
  // give about -0.742, while the right ascension is about 2.399, between pi/2 and pi. The row with
  // -pi/4 must land where 7pi/4 does, and the last row adds a latitude too small to change the
  // quadrant.
  const EquatorialCase cases[] = {
      {0.0, 0.0, 0.0, 0.0},
      {PI / 2.0, 0.0, PI / 2.0, PI / 2.0},
      {PI / 4.0, 0.0, 0.0, PI / 2.0},
      {3.0 * PI / 4.0, 0.0, PI / 2.0, PI},
      {5.0 * PI / 4.0, 0.0, PI, 1.5 * PI},
      {7.0 * PI / 4.0, 0.0, 1.5 * PI, 2.0 * PI},
      {-PI / 4.0, 0.0, 1.5 * PI, 2.0 * PI},
      {3.0 * PI / 4.0, 0.08, PI / 2.0, PI},
  };
  for (const EquatorialCase& c : cases) {
    // No row accepts -1, so an output that was never written fails.
    double ra = -1.0;
    double dec = -1.0;
    EclipticToEquatorial(context, dn, c.longitude, c.latitude, ra, dec);
    if (c.rightAscensionLow == c.rightAscensionHigh) {
      EXPECT_NEAR(ra, c.rightAscensionLow, 1e-12) << c.longitude;
    } else {
      EXPECT_GT(ra, c.rightAscensionLow) << c.longitude;
      EXPECT_LT(ra, c.rightAscensionHigh) << c.longitude;
    }
  }
  double ra = 0.0;
  double dec = 0.0;
  // On the ecliptic the declination runs from zero at the equinox to the true obliquity at 90
  // degrees, which fixes both ends.
  EclipticToEquatorial(context, dn, 0.0, 0.0, ra, dec);
  EXPECT_NEAR(dec, 0.0, 1e-15);
  EclipticToEquatorial(context, dn, PI / 2.0, 0.0, ra, dec);
  EXPECT_NEAR(dec, TrueObliquity(dn), 1e-12);
}

TEST(EclipticToEquatorialTest, AgreesWithTheTwoArgumentFormAllRoundTheEcliptic) {
  AstronomyContext context;
  const DayNumber dn = DayNumberFromDate(8, 8.0, 1994);
  const double e = TrueObliquity(dn);
  // From -7 to 7 radians is more than a full turn each way, so longitudes outside 0 to 2pi are
  // covered as well.
  for (double lambda = -7.0; lambda < 7.0; lambda += 0.01) {
    for (double beta : {-0.09, 0.0, 0.05}) {
      double ra = 0.0;
      double dec = 0.0;
      EclipticToEquatorial(context, dn, lambda, beta, ra, dec);
      ASSERT_GE(ra, 0.0);
      ASSERT_LT(ra, kFullTurn);
      double expected = std::atan2(std::sin(lambda) * std::cos(e) - std::tan(beta) * std::sin(e),
                                   std::cos(lambda));
      ReduceRange(expected, kFullTurn);
      // The remainder measures the shorter way round: a right ascension just above zero and an
      // expected value just below 2pi count as close, not a full turn apart.
      const double diff = std::remainder(ra - expected, kFullTurn);
      EXPECT_NEAR(diff, 0.0, 1e-9) << lambda << " " << beta;
      EXPECT_NEAR(
          dec,
          std::asin(std::sin(beta) * std::cos(e) + std::cos(beta) * std::sin(e) * std::sin(lambda)),
          1e-12);
    }
  }
}

TEST(EclipticToEquatorialTest, PoleOfTheEclipticKeepsFiniteValues) {
  AstronomyContext context;
  double ra = -1.0;
  double dec = 0.0;
  // At latitude pi/2 the tangent of the latitude is enormous, so the right ascension is only
  // required to be finite and in range. The declination is still well defined there, at 90 degrees
  // minus the true obliquity.
  EclipticToEquatorial(context, DayNumberFromDate(3, 1.0, 1994), 0.3, PI / 2.0, ra, dec);
  EXPECT_TRUE(std::isfinite(ra));
  EXPECT_GE(ra, 0.0);
  EXPECT_LT(ra, kFullTurn);
  EXPECT_NEAR(dec, PI / 2.0 - TrueObliquity(DayNumberFromDate(3, 1.0, 1994)), 1e-9);
}

}  // namespace
}  // namespace marshwick
