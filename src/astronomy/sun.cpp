/*
 * Computes the Sun's ecliptic longitude and distance from a Kepler orbit plus small periodic
 * corrections. Both SunPosition overloads end in SunPositionWith and differ only in where the
 * corrections come from: summed directly, or read from Chebyshev fits held per thread. The day
 * number becomes centuries of 36525 days before any series is evaluated. Angles stay in degrees
 * through the series and turn into radians for the Kepler step and the result.
 */
#include "astronomy/sun.h"

#include <array>
#include <cmath>

#include "astronomy/astronomy_context.h"
#include "astronomy/span_fit.h"

namespace marshwick {

namespace {

// Keeps the sign of x: Frac(-2.25) is -0.25, and the resulting -90 degrees serves sine and cosine
// as well as 270 would.
double Frac(double x) {
  return x - std::trunc(x);
}

double SinDegrees(double degrees) {
  return std::sin(DegreesToRadians(degrees));
}
double CosDegrees(double degrees) {
  return std::cos(DegreesToRadians(degrees));
}

}  // namespace

void SolveKepler(double meanAnomaly, double eccentricity, double& trueAnomaly,
                 double& eccentricAnomaly) {
  const double m = meanAnomaly - kFullTurn * std::trunc(meanAnomaly / kFullTurn);
  const double e = eccentricity;
  double anomaly = m;
  // Newton's method, with no limit on steps: an eccentricity below 1 keeps the divisor above zero.
  for (;;) {
    const double d = anomaly - e * std::sin(anomaly) - m;
    if (std::fabs(d) < 1e-6) break;
    anomaly -= d / (1.0 - e * std::cos(anomaly));
  }
  // The half-angle form folds the result into (-pi, pi), while the eccentric anomaly keeps the
  // turn of m. With e = 0 and m = 5, they come out as about -1.283 and 5.
  trueAnomaly = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(anomaly / 2.0));
  eccentricAnomaly = anomaly;
}

namespace {

// The perturbations by Venus, Jupiter and the Moon, and a long-period term: the longitude's
// in degrees, the distance's in astronomical units.
struct SunPerturbations {
  double longitude = 0.0;
  double distance = 0.0;
};

SunPerturbations PerturbationsAt(double t) {
  const double t2 = t * t;
  const double a1 = 153.23 + 360.0 * Frac(62.55209472 * t);
  const double a2 = 216.57 + 360.0 * Frac(125.1041894 * t);
  const double a3 = 312.69 + 360.0 * Frac(91.56766028 * t);
  const double a4 = 350.74 - 0.00144 * t2 + 360.0 * Frac(1236.853095 * t);
  const double a5 = 231.19 + 20.2 * t;
  const double a6 = 353.4 + 360.0 * Frac(183.1353208 * t);

  SunPerturbations perturbations;
  perturbations.longitude = 0.00134 * CosDegrees(a1) + 0.00154 * CosDegrees(a2) +
                            0.002 * CosDegrees(a3) + 0.00179 * SinDegrees(a4) +
                            0.00178 * SinDegrees(a5);
  perturbations.distance = 0.00000543 * SinDegrees(a1) + 0.00001575 * SinDegrees(a2) +
                           0.00001627 * SinDegrees(a3) + 0.00003076 * CosDegrees(a4) +
                           0.00000927 * SinDegrees(a6);
  return perturbations;
}

// The position from the Kepler solution and the given perturbations.
void SunPositionWith(DayNumber dayNumber, const SunPerturbations& perturbations,
                     double& sunLongitude, double& sunDistance) {
  const double t = dayNumber / 36525.0;
  const double t2 = t * t;
  const double meanLongitude = 279.69668 + 0.0003025 * t2 + 360.0 * Frac(100.0021359 * t);
  const double meanAnomaly =
      358.47583 - (0.00015 + 0.0000033 * t) * t2 + 360.0 * Frac(99.99736042 * t);
  const double e = 0.016751 - 0.0000418 * t - 0.000000126 * t2;

  double trueAnomaly = 0.0;
  double eccentricAnomaly = 0.0;
  SolveKepler(DegreesToRadians(meanAnomaly), e, trueAnomaly, eccentricAnomaly);

  // The true anomaly and the Frac terms may each be off by whole turns, which the reduction below
  // removes.
  double longitude =
      trueAnomaly + DegreesToRadians(meanLongitude - meanAnomaly + perturbations.longitude);
  ReduceRange(longitude, kFullTurn);
  sunLongitude = longitude;
  sunDistance = 1.0000002 * (1.0 - e * std::cos(eccentricAnomaly)) + perturbations.distance;
}

// The perturbations fitted over spans of 16 days, 16 coefficients each: they agree with their
// sums to about 1e-19 degrees. The Kepler solution is not fitted: it stops at a residual of
// 1e-6, so it jumps wherever the number of its steps changes.
using PerturbationFits = SpanFits<2, 16, 64>;

SunPerturbations FittedPerturbations(DayNumber dayNumber) {
  // Day 40 is position 2.5, so span 2 at x = 0. Day 1064 falls in span 66, which shares slot 2 (66
  // % 64) and replaces that fit.
  thread_local PerturbationFits fits(16.0);
  double x = 0.0;
  const PerturbationFits::Fit& fit = fits.At(
      dayNumber, x,
      [](DayNumber t, std::array<double, 2>& values) {
        // Here t is in days, whereas PerturbationsAt takes centuries.
        const SunPerturbations perturbations = PerturbationsAt(t / 36525.0);
        // Index 0 is longitude and 1 distance, the order in which the return below reads the
        // coefficients.
        values[0] = perturbations.longitude;
        values[1] = perturbations.distance;
      },
      [](PerturbationFits::Samples&) {});
  return {SumChebyshev(fit.coefficients[0], x), SumChebyshev(fit.coefficients[1], x)};
}

}  // namespace

void SunPosition(DayNumber dayNumber, double& sunLongitude, double& sunDistance) {
  SunPositionWith(dayNumber, PerturbationsAt(dayNumber / 36525.0), sunLongitude, sunDistance);
}

void SunPosition(AstronomyContext& context, DayNumber dayNumber, double& sunLongitude,
                 double& sunDistance) {
  if (context.fitSeries && context.series == SeriesEvaluation::AngleAddition) {
    SunPositionWith(dayNumber, FittedPerturbations(dayNumber), sunLongitude, sunDistance);
  } else {
    SunPosition(dayNumber, sunLongitude, sunDistance);
  }
}

}  // namespace marshwick
