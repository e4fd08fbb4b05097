#include "astronomy/nutation.h"

#include <cmath>

namespace marshwick {

namespace {

// x minus its integer part, the integer part truncated toward zero.
double Frac(double x) {
  return x - std::trunc(x);
}

double ArcsecondsToRadians(double arcseconds) {
  return DegreesToRadians(arcseconds / 3600.0);
}

}  // namespace

double MeanObliquity(AstronomyContext& context, DayNumber dayNumber) {
  AstronomyContext::ObliquityCache& obliquityCache = context.obliquity;
  if (obliquityCache.filled && obliquityCache.dayNumber == dayNumber) {
    return obliquityCache.obliquity;
  }
  const double t = dayNumber / 36525.0;
  const double degrees = 23.45229444 - ((-0.00181 * t + 0.0059) * t + 46.845) * t / 3600.0;
  obliquityCache.obliquity = DegreesToRadians(degrees);
  obliquityCache.dayNumber = dayNumber;
  obliquityCache.filled = true;
  ++context.computations.obliquity;
  return obliquityCache.obliquity;
}

void Nutation(AstronomyContext& context, DayNumber dayNumber, double& nutationInObliquity,
              double& nutationInLongitude) {
  AstronomyContext::NutationCache& nutationCache = context.nutation;
  if (!nutationCache.filled || nutationCache.dayNumber != dayNumber) {
    const double t = dayNumber / 36525.0;
    const double t2 = t * t;
    // Fundamental arguments in degrees.
    const double l = 279.697 + 0.000303 * t2 + 360.0 * Frac(100.0021358 * t);
    const double d = 270.434 - 0.001133 * t2 + 360.0 * Frac(1336.855231 * t);
    const double m1Degrees = 358.476 - 0.00015 * t2 + 360.0 * Frac(99.99736056 * t);
    const double m2Degrees = 296.105 + 0.009192 * t2 + 360.0 * Frac(1325.552359 * t);
    const double n = 259.183 + 0.002078 * t2 - 360.0 * Frac(5.372616667 * t);

    const double l2 = 2.0 * DegreesToRadians(l);
    const double d2 = 2.0 * DegreesToRadians(d);
    const double m1 = DegreesToRadians(m1Degrees);
    const double m2 = DegreesToRadians(m2Degrees);
    const double n1 = DegreesToRadians(n);
    const double n2 = 2.0 * n1;

    const double psi =
        (-17.2327 - 0.01737 * t) * std::sin(n1) + (-1.2729 - 0.00013 * t) * std::sin(l2) +
        0.2088 * std::sin(n2) - 0.2037 * std::sin(d2) + (0.1261 - 0.00031 * t) * std::sin(m1) +
        0.0675 * std::sin(m2) - (0.0497 - 0.00012 * t) * std::sin(l2 + m1) -
        0.0342 * std::sin(d2 - n1) - 0.0261 * std::sin(d2 + m2) + 0.0214 * std::sin(l2 - m1) -
        0.0149 * std::sin(l2 - d2 + m2) + 0.0124 * std::sin(l2 - n1) + 0.0114 * std::sin(d2 - m2);
    const double epsilon = (9.21 + 0.00091 * t) * std::cos(n1) +
                           (0.5522 - 0.00029 * t) * std::cos(l2) - 0.0904 * std::cos(n2) +
                           0.0884 * std::cos(d2) + 0.0216 * std::cos(l2 + m1) +
                           0.0183 * std::cos(d2 - n1) + 0.0113 * std::cos(d2 + m2) -
                           0.0093 * std::cos(l2 - m1) - 0.0066 * std::cos(l2 - n1);

    nutationCache.inObliquity = ArcsecondsToRadians(epsilon);
    nutationCache.inLongitude = ArcsecondsToRadians(psi);
    nutationCache.dayNumber = dayNumber;
    nutationCache.filled = true;
    ++context.computations.nutation;
  }
  nutationInObliquity = nutationCache.inObliquity;
  nutationInLongitude = nutationCache.inLongitude;
}

void EclipticToEquatorial(AstronomyContext& context, DayNumber dayNumber, double eclipticLongitude,
                          double eclipticLatitude, double& rightAscension, double& declination) {
  AstronomyContext::EquatorCache& equatorCache = context.equator;
  if (!equatorCache.filled || equatorCache.dayNumber != dayNumber) {
    double inObliquity = 0.0;
    double inLongitude = 0.0;
    Nutation(context, dayNumber, inObliquity, inLongitude);
    const double trueObliquity = MeanObliquity(context, dayNumber) + inObliquity;
    equatorCache.sinObliquity = std::sin(trueObliquity);
    equatorCache.cosObliquity = std::cos(trueObliquity);
    equatorCache.dayNumber = dayNumber;
    equatorCache.filled = true;
    ++context.computations.equator;
  }
  const double sinE = equatorCache.sinObliquity;
  const double cosE = equatorCache.cosObliquity;

  double cosBeta = std::cos(eclipticLatitude);
  if (std::fabs(cosBeta) < 1e-20) cosBeta = 1e-20;
  const double sinBeta = std::sin(eclipticLatitude);
  const double tanBeta = sinBeta / cosBeta;
  const double sinLambda = std::sin(eclipticLongitude);
  const double cosLambda = std::cos(eclipticLongitude);

  declination = std::asin(sinBeta * cosE + cosBeta * sinE * sinLambda);
  double alpha = std::atan((sinLambda * cosE - tanBeta * sinE) / cosLambda);
  if (cosLambda < 0.0) alpha += PI;
  ReduceRange(alpha, kFullTurn);
  rightAscension = alpha;
}

}  // namespace marshwick
