/*
 * Computes nutation and the mean obliquity, and turns ecliptic into equatorial coordinates with
 * the two combined. EclipticToEquatorial asks Nutation and MeanObliquity for the day's tilt and
 * keeps its sine and cosine, so that bodies at one instant share them. Nutation takes its values
 * either from the series itself or from Chebyshev fits to that series, as the context asks. The
 * caches in the context hold one day number each and are refilled when another arrives, while the
 * fits belong to the thread.
 */
#include "astronomy/nutation.h"

#include <cmath>

#include "astronomy/span_fit.h"
#include "astronomy/turn.h"

namespace marshwick {

namespace {

// x minus its integer part, the integer part truncated toward zero.
double Frac(double x) {
  // The sign follows x: Frac(-1.25) is -0.25. Dropping whole turns before the factor 360 keeps the
  // angles small, and a negative one serves the sines and cosines equally well.
  return x - std::trunc(x);
}

double ArcsecondsToRadians(double arcseconds) {
  return DegreesToRadians(arcseconds / 3600.0);
}

// The sines and cosines of the arguments of the nutation terms, named by their arguments.
struct NutationTerms {
  // Both builders below fill these members by position and all have one type, so a changed order
  // here must be repeated in both; the compiler would not notice a mismatch.
  Turn n1, l2, n2, d2, m1, m2, l2PlusM1, d2MinusN1, d2PlusM2, l2MinusM1, l2MinusD2PlusM2, l2MinusN1,
      d2MinusM2;
};

Turn TurnOf(double angle) {
  return {std::cos(angle), std::sin(angle)};
}

// The reference: a sine and cosine of every argument.
NutationTerms NutationTermsOneByOne(double l2, double d2, double m1, double m2, double n1) {
  return {TurnOf(n1),           TurnOf(l2),      TurnOf(2.0 * n1), TurnOf(d2),      TurnOf(m1),
          TurnOf(m2),           TurnOf(l2 + m1), TurnOf(d2 - n1),  TurnOf(d2 + m2), TurnOf(l2 - m1),
          TurnOf(l2 - d2 + m2), TurnOf(l2 - n1), TurnOf(d2 - m2)};
}

// The same from one sine and cosine of each of the five base arguments, by angle addition.
NutationTerms NutationTermsByAddition(double l2, double d2, double m1, double m2, double n1) {
  const Turn l2Turn = TurnOf(l2);
  const Turn d2Turn = TurnOf(d2);
  const Turn m1Turn = TurnOf(m1);
  const Turn m2Turn = TurnOf(m2);
  const Turn n1Turn = TurnOf(n1);
  // Formed first because l2 - d2 + m2 takes two additions: this product, then the reversed d2
  // turn.
  const Turn l2PlusM2 = l2Turn * m2Turn;
  // Multiplying turns adds their angles, and a reversed factor subtracts its angle. Five sine and
  // cosine pairs thus yield all thirteen, equal to the reference but for rounding.
  return {n1Turn,
          l2Turn,
          n1Turn * n1Turn,
          d2Turn,
          m1Turn,
          m2Turn,
          l2Turn * m1Turn,
          d2Turn * n1Turn.Reversed(),
          d2Turn * m2Turn,
          l2Turn * m1Turn.Reversed(),
          l2PlusM2 * d2Turn.Reversed(),
          l2Turn * n1Turn.Reversed(),
          d2Turn * m2Turn.Reversed()};
}

}  // namespace

double MeanObliquity(AstronomyContext& context, DayNumber dayNumber) {
  AstronomyContext::ObliquityCache& obliquityCache = context.obliquity;
  // The match is exact, so even a tiny change of day number computes anew.
  if (obliquityCache.filled && obliquityCache.dayNumber == dayNumber) {
    return obliquityCache.obliquity;
  }
  const double t = dayNumber / 36525.0;
  // The bracket is in seconds of arc, hence the 3600. At dayNumber 36525, t is 1 and the result is
  // 23.45229444 - 46.84909 / 3600 = 23.43928 degrees.
  const double degrees = 23.45229444 - ((-0.00181 * t + 0.0059) * t + 46.845) * t / 3600.0;
  obliquityCache.obliquity = DegreesToRadians(degrees);
  obliquityCache.dayNumber = dayNumber;
  obliquityCache.filled = true;
  ++context.computations.obliquity;
  return obliquityCache.obliquity;
}

namespace {

// Nutation in obliquity and in longitude, radians, from the series evaluated as asked.
void NutationBySeries(SeriesEvaluation series, DayNumber dayNumber, double& inObliquity,
                      double& inLongitude) {
  const double t = dayNumber / 36525.0;
  const double t2 = t * t;
  // Fundamental arguments in degrees.
  const double l = 279.697 + 0.000303 * t2 + 360.0 * Frac(100.0021358 * t);
  const double d = 270.434 - 0.001133 * t2 + 360.0 * Frac(1336.855231 * t);
  const double m1Degrees = 358.476 - 0.00015 * t2 + 360.0 * Frac(99.99736056 * t);
  const double m2Degrees = 296.105 + 0.009192 * t2 + 360.0 * Frac(1325.552359 * t);
  // This argument runs backwards, so its turns are subtracted where the other four add theirs.
  const double n = 259.183 + 0.002078 * t2 - 360.0 * Frac(5.372616667 * t);

  // In l2 and d2 the 2 means a doubled angle; in m2 it only numbers the second of two single
  // angles. The amplitudes below rely on this.
  const double l2 = 2.0 * DegreesToRadians(l);
  const double d2 = 2.0 * DegreesToRadians(d);
  const double m1 = DegreesToRadians(m1Degrees);
  const double m2 = DegreesToRadians(m2Degrees);
  const double n1 = DegreesToRadians(n);

  NutationTerms terms;
  if (series == SeriesEvaluation::TermByTerm) {
    terms = NutationTermsOneByOne(l2, d2, m1, m2, n1);
  } else {
    terms = NutationTermsByAddition(l2, d2, m1, m2, n1);
  }
  // Amplitudes are in seconds of arc, some drifting with t: the leading one is -17.2327 at t = 0
  // and -17.25007 at t = 1. Longitude sums sines and obliquity cosines of the same arguments.
  const double psi = (-17.2327 - 0.01737 * t) * terms.n1.sine +
                     (-1.2729 - 0.00013 * t) * terms.l2.sine + 0.2088 * terms.n2.sine -
                     0.2037 * terms.d2.sine + (0.1261 - 0.00031 * t) * terms.m1.sine +
                     0.0675 * terms.m2.sine - (0.0497 - 0.00012 * t) * terms.l2PlusM1.sine -
                     0.0342 * terms.d2MinusN1.sine - 0.0261 * terms.d2PlusM2.sine +
                     0.0214 * terms.l2MinusM1.sine - 0.0149 * terms.l2MinusD2PlusM2.sine +
                     0.0124 * terms.l2MinusN1.sine + 0.0114 * terms.d2MinusM2.sine;
  const double epsilon = (9.21 + 0.00091 * t) * terms.n1.cosine +
                         (0.5522 - 0.00029 * t) * terms.l2.cosine - 0.0904 * terms.n2.cosine +
                         0.0884 * terms.d2.cosine + 0.0216 * terms.l2PlusM1.cosine +
                         0.0183 * terms.d2MinusN1.cosine + 0.0113 * terms.d2PlusM2.cosine -
                         0.0093 * terms.l2MinusM1.cosine - 0.0066 * terms.l2MinusN1.cosine;

  inObliquity = ArcsecondsToRadians(epsilon);
  inLongitude = ArcsecondsToRadians(psi);
}

// Nutation fitted over spans of 8 days, 16 coefficients each: the fits agree with the
// series to 2e-17 radians, their rounding. 64 spans kept per thread, more than a year has.
using NutationFits = SpanFits<2, 16, 64>;

void FittedNutation(DayNumber dayNumber, double& inObliquity, double& inLongitude) {
  // One set of fits per thread needs no lock. It outlives the context, which is sound because the
  // nutation depends on the day number alone.
  thread_local NutationFits fits(8.0);
  double x = 0.0;
  // Index 0 is obliquity and index 1 longitude, both in the sampled values and in the coefficients
  // read below. The call also sets x, the place within the span at which the Chebyshev sums are
  // taken.
  const NutationFits::Fit& fit = fits.At(
      dayNumber, x,
      [](DayNumber t, std::array<double, 2>& values) {
        NutationBySeries(SeriesEvaluation::AngleAddition, t, values[0], values[1]);
      },
      [](NutationFits::Samples&) {});
  inObliquity = SumChebyshev(fit.coefficients[0], x);
  inLongitude = SumChebyshev(fit.coefficients[1], x);
}

}  // namespace

void Nutation(AstronomyContext& context, DayNumber dayNumber, double& nutationInObliquity,
              double& nutationInLongitude) {
  AstronomyContext::NutationCache& nutationCache = context.nutation;
  if (!nutationCache.filled || nutationCache.dayNumber != dayNumber) {
    // The fits are sampled from the angle addition series, so a context that asks for the term by
    // term reference must bypass them.
    if (context.fitSeries && context.series == SeriesEvaluation::AngleAddition) {
      FittedNutation(dayNumber, nutationCache.inObliquity, nutationCache.inLongitude);
    } else {
      NutationBySeries(context.series, dayNumber, nutationCache.inObliquity,
                       nutationCache.inLongitude);
    }
    // The entry is keyed by the day number only, not by the series settings: a context should
    // settle these before its first call for an instant.
    nutationCache.dayNumber = dayNumber;
    nutationCache.filled = true;
    ++context.computations.nutation;
  }
  nutationInObliquity = nutationCache.inObliquity;
  nutationInLongitude = nutationCache.inLongitude;
}

// The longitude must already include the nutation in longitude; only the nutation in obliquity is
// applied here, through the true obliquity.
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

  // The Sun's latitude is +0 exactly: its sine and cosine need no library call.
  const bool onEcliptic = eclipticLatitude == 0.0 && !std::signbit(eclipticLatitude);
  double cosBeta = onEcliptic ? 1.0 : std::cos(eclipticLatitude);
  // Keeps the division for tanBeta finite at the ecliptic poles.
  if (std::fabs(cosBeta) < 1e-20) cosBeta = 1e-20;
  const double sinBeta = onEcliptic ? 0.0 : std::sin(eclipticLatitude);
  const double tanBeta = sinBeta / cosBeta;
  const double sinLambda = std::sin(eclipticLongitude);
  const double cosLambda = std::cos(eclipticLongitude);

  declination = std::asin(sinBeta * cosE + cosBeta * sinE * sinLambda);
  double alpha = std::atan((sinLambda * cosE - tanBeta * sinE) / cosLambda);
  // The arctangent covers only half a circle; the sign of cosLambda, which is also that of the
  // right ascension's cosine, picks the other half. Longitude 180 degrees gives 0 + 180. At 300
  // degrees the arctangent is about -57.8 degrees, no half turn is added, and ReduceRange makes it
  // 302.2.
  if (cosLambda < 0.0) alpha += PI;
  ReduceRange(alpha, kFullTurn);
  rightAscension = alpha;
}

}  // namespace marshwick
