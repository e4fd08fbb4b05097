#include "astronomy/moon.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astronomy/span_fit.h"
#include "astronomy/turn.h"

namespace marshwick {

namespace {

// One periodic term: coefficient in degrees, the power of E it carries, and the multiples of
// D, M, M' and F in its argument, summed in that order.
struct LunarTerm {
  double coefficient;
  int ePower;
  int d;
  int m;
  int mp;
  int f;
};

// Longitude terms (sines).
constexpr std::array<LunarTerm, 50> LONGITUDE_TERMS{{
    {6.28875, 0, 0, 0, 1, 0},     // sin(Mp)
    {1.27402, 0, 2, 0, -1, 0},    // sin(2D - Mp)
    {0.658309, 0, 2, 0, 0, 0},    // sin(2D)
    {0.213616, 0, 0, 0, 2, 0},    // sin(2Mp)
    {-0.185596, 1, 0, 1, 0, 0},   // E sin(M)
    {-0.114336, 0, 0, 0, 0, 2},   // sin(2F)
    {0.058793, 0, 2, 0, -2, 0},   // sin(2D - 2Mp)
    {0.057212, 1, 2, -1, -1, 0},  // E sin(2D - M - Mp)
    {0.05332, 0, 2, 0, 1, 0},     // sin(2D + Mp)
    {0.045874, 1, 2, -1, 0, 0},   // E sin(2D - M)
    {0.041024, 1, 0, -1, 1, 0},   // E sin(-M + Mp)
    {-0.034718, 0, 1, 0, 0, 0},   // sin(D)
    {-0.030465, 1, 0, 1, 1, 0},   // E sin(M + Mp)
    {0.015326, 0, 2, 0, 0, -2},   // sin(2D - 2F)
    {-0.012528, 0, 0, 0, 1, 2},   // sin(Mp + 2F)
    {-0.01098, 0, 0, 0, -1, 2},   // sin(-Mp + 2F)
    {0.010674, 0, 4, 0, -1, 0},   // sin(4D - Mp)
    {0.010034, 0, 0, 0, 3, 0},    // sin(3Mp)
    {0.008548, 0, 4, 0, -2, 0},   // sin(4D - 2Mp)
    {-0.00791, 1, 2, 1, -1, 0},   // E sin(2D + M - Mp)
    {-0.006783, 1, 2, 1, 0, 0},   // E sin(2D + M)
    {0.005162, 0, -1, 0, 1, 0},   // sin(-D + Mp)
    {0.005, 1, 1, 1, 0, 0},       // E sin(D + M)
    {0.004049, 1, 2, -1, 1, 0},   // E sin(2D - M + Mp)
    {0.003996, 0, 2, 0, 2, 0},    // sin(2D + 2Mp)
    {0.003862, 0, 4, 0, 0, 0},    // sin(4D)
    {0.003665, 0, 2, 0, -3, 0},   // sin(2D - 3Mp)
    {0.002695, 1, 0, -1, 2, 0},   // E sin(-M + 2Mp)
    {0.002602, 0, -2, 0, 1, -2},  // sin(-2D + Mp - 2F)
    {0.002396, 1, 2, -1, -2, 0},  // E sin(2D - M - 2Mp)
    {-0.002349, 0, 1, 0, 1, 0},   // sin(D + Mp)
    {0.002249, 2, 2, -2, 0, 0},   // E2 sin(2D - 2M)
    {-0.002125, 1, 0, 1, 2, 0},   // E sin(M + 2Mp)
    {-0.002079, 2, 0, 2, 0, 0},   // E2 sin(2M)
    {0.002059, 2, 2, -2, -1, 0},  // E2 sin(2D - 2M - Mp)
    {-0.001773, 0, 2, 0, 1, -2},  // sin(2D + Mp - 2F)
    {-0.001595, 0, 2, 0, 0, 2},   // sin(2D + 2F)
    {0.00122, 1, 4, -1, -1, 0},   // E sin(4D - M - Mp)
    {-0.00111, 0, 0, 0, 2, 2},    // sin(2Mp + 2F)
    {0.000892, 0, -3, 0, 1, 0},   // sin(-3D + Mp)
    {-0.000811, 1, 2, 1, 1, 0},   // E sin(2D + M + Mp)
    {0.000761, 1, 4, -1, -2, 0},  // E sin(4D - M - 2Mp)
    {0.000717, 2, 0, -2, 1, 0},   // E2 sin(-2M + Mp)
    {0.000704, 2, -2, -2, 1, 0},  // E2 sin(-2D - 2M + Mp)
    {0.000693, 1, 2, 1, -2, 0},   // E sin(2D + M - 2Mp)
    {0.000598, 1, 2, -1, 0, -2},  // E sin(2D - M - 2F)
    {0.00055, 0, 4, 0, 1, 0},     // sin(4D + Mp)
    {0.000538, 0, 0, 0, 4, 0},    // sin(4Mp)
    {0.000521, 1, 4, -1, 0, 0},   // E sin(4D - M)
    {0.000486, 0, -1, 0, 2, 0},   // sin(-D + 2Mp)
}};

// Latitude terms (sines).
constexpr std::array<LunarTerm, 45> LATITUDE_TERMS{{
    {5.12819, 0, 0, 0, 0, 1},      // sin(F)
    {0.280606, 0, 0, 0, 1, 1},     // sin(Mp + F)
    {0.277693, 0, 0, 0, 1, -1},    // sin(Mp - F)
    {0.173238, 0, 2, 0, 0, -1},    // sin(2D - F)
    {0.055413, 0, 2, 0, -1, 1},    // sin(2D - Mp + F)
    {0.046272, 0, 2, 0, -1, -1},   // sin(2D - Mp - F)
    {0.032573, 0, 2, 0, 0, 1},     // sin(2D + F)
    {0.017198, 0, 0, 0, 2, 1},     // sin(2Mp + F)
    {0.009267, 0, 2, 0, 1, -1},    // sin(2D + Mp - F)
    {0.008823, 0, 0, 0, 2, -1},    // sin(2Mp - F)
    {0.008247, 1, 2, -1, 0, -1},   // E sin(2D - M - F)
    {0.004323, 0, 2, 0, -2, -1},   // sin(2D - 2Mp - F)
    {0.0042, 0, 2, 0, 1, 1},       // sin(2D + Mp + F)
    {0.003372, 1, -2, -1, 0, 1},   // E sin(-2D - M + F)
    {0.002472, 1, 2, -1, -1, 1},   // E sin(2D - M - Mp + F)
    {0.002222, 1, 2, -1, 0, 1},    // E sin(2D - M + F)
    {0.002072, 1, 2, -1, -1, -1},  // E sin(2D - M - Mp - F)
    {0.001877, 1, 0, -1, 1, 1},    // E sin(-M + Mp + F)
    {0.001828, 0, 4, 0, -1, -1},   // sin(4D - Mp - F)
    {-0.001803, 1, 0, 1, 0, 1},    // E sin(M + F)
    {-0.00175, 0, 0, 0, 0, 3},     // sin(3F)
    {0.00157, 1, 0, -1, 1, -1},    // E sin(-M + Mp - F)
    {-0.001487, 0, 1, 0, 0, 1},    // sin(D + F)
    {-0.001481, 1, 0, 1, 1, 1},    // E sin(M + Mp + F)
    {0.001417, 1, 0, -1, -1, 1},   // E sin(-M - Mp + F)
    {0.00135, 1, 0, -1, 0, 1},     // E sin(-M + F)
    {0.00133, 0, -1, 0, 0, 1},     // sin(-D + F)
    {0.001106, 0, 0, 0, 3, 1},     // sin(3Mp + F)
    {0.00102, 0, 4, 0, 0, -1},     // sin(4D - F)
    {0.000833, 0, 4, 0, -1, 1},    // sin(4D - Mp + F)
    {0.000781, 0, 0, 0, 1, -3},    // sin(Mp - 3F)
    {0.00067, 0, 4, 0, -2, 1},     // sin(4D - 2Mp + F)
    {0.000606, 0, 2, 0, 0, -3},    // sin(2D - 3F)
    {0.000597, 0, 2, 0, 2, -1},    // sin(2D + 2Mp - F)
    {0.000492, 1, 2, -1, 1, -1},   // E sin(2D - M + Mp - F)
    {0.00045, 0, -2, 0, 2, -1},    // sin(-2D + 2Mp - F)
    {0.000439, 0, 0, 0, 3, -1},    // sin(3Mp - F)
    {0.000423, 0, 2, 0, 2, 1},     // sin(2D + 2Mp + F)
    {0.000422, 0, 2, 0, -3, -1},   // sin(2D - 3Mp - F)
    {-0.000367, 1, 2, 1, -1, 1},   // E sin(2D + M - Mp + F)
    {-0.000353, 1, 2, 1, 0, 1},    // E sin(2D + M + F)
    {0.000331, 0, 4, 0, 0, 1},     // sin(4D + F)
    {0.000317, 1, 2, -1, 1, 1},    // E sin(2D - M + Mp + F)
    {0.000306, 2, 2, -2, 0, -1},   // E2 sin(2D - 2M - F)
    {-0.000283, 0, 0, 0, 1, 3},    // sin(Mp + 3F)
}};

// Parallax terms (cosines).
constexpr std::array<LunarTerm, 30> PARALLAX_TERMS{{
    {0.051818, 0, 0, 0, 1, 0},    // cos(Mp)
    {0.009531, 0, 2, 0, -1, 0},   // cos(2D - Mp)
    {0.007843, 0, 2, 0, 0, 0},    // cos(2D)
    {0.002824, 0, 0, 0, 2, 0},    // cos(2Mp)
    {0.000857, 0, 2, 0, 1, 0},    // cos(2D + Mp)
    {0.000533, 1, 2, -1, 0, 0},   // E cos(2D - M)
    {0.000401, 1, 2, -1, -1, 0},  // E cos(2D - M - Mp)
    {0.00032, 1, 0, -1, 1, 0},    // E cos(-M + Mp)
    {-0.000271, 0, 1, 0, 0, 0},   // cos(D)
    {-0.000264, 1, 0, 1, 1, 0},   // E cos(M + Mp)
    {-0.000198, 0, 0, 0, -1, 2},  // cos(-Mp + 2F)
    {0.000173, 0, 0, 0, 3, 0},    // cos(3Mp)
    {0.000167, 0, 4, 0, -1, 0},   // cos(4D - Mp)
    {-0.000111, 1, 0, 1, 0, 0},   // E cos(M)
    {0.000103, 0, 4, 0, -2, 0},   // cos(4D - 2Mp)
    {-0.000084, 0, -2, 0, 2, 0},  // cos(-2D + 2Mp)
    {-0.000083, 1, 2, 1, 0, 0},   // E cos(2D + M)
    {0.000079, 0, 2, 0, 2, 0},    // cos(2D + 2Mp)
    {0.000072, 0, 4, 0, 0, 0},    // cos(4D)
    {0.000064, 1, 2, -1, 1, 0},   // E cos(2D - M + Mp)
    {-0.000063, 1, 2, 1, -1, 0},  // E cos(2D + M - Mp)
    {0.000041, 1, 1, 1, 0, 0},    // E cos(D + M)
    {0.000035, 1, 0, -1, 2, 0},   // E cos(-M + 2Mp)
    {-0.000033, 0, -2, 0, 3, 0},  // cos(-2D + 3Mp)
    {-0.00003, 0, 1, 0, 1, 0},    // cos(D + Mp)
    {-0.000029, 0, -2, 0, 0, 2},  // cos(-2D + 2F)
    {-0.000029, 1, 0, 1, 2, 0},   // E cos(M + 2Mp)
    {0.000026, 2, 2, -2, 0, 0},   // E2 cos(2D - 2M)
    {-0.000023, 0, -2, 0, 1, 2},  // cos(-2D + Mp + 2F)
    {0.000019, 1, 4, -1, -1, 0},  // E cos(4D - M - Mp)
}};

double Frac(double x) {
  return x - std::trunc(x);
}

double SinDegrees(double degrees) {
  return std::sin(DegreesToRadians(degrees));
}

struct MeanElements {
  double d;
  double m;
  double mp;
  double f;
};

// The argument of a term; multiples of 0 add exact zeros, so the sum equals the term's
// argument written out.
double Argument(const LunarTerm& term, const MeanElements& el) {
  return term.d * el.d + term.m * el.m + term.mp * el.mp + term.f * el.f;
}

// The reference evaluation: one sine or cosine of each term's argument.
template <std::size_t N>
double SumSines(const std::array<LunarTerm, N>& terms, const MeanElements& el,
                const double (&ePowers)[3]) {
  double sum = 0.0;
  for (const LunarTerm& term : terms) {
    sum += term.coefficient * ePowers[term.ePower] * std::sin(Argument(term, el));
  }
  return sum;
}

template <std::size_t N>
double SumCosines(const std::array<LunarTerm, N>& terms, const MeanElements& el,
                  const double (&ePowers)[3]) {
  double sum = 0.0;
  for (const LunarTerm& term : terms) {
    sum += term.coefficient * ePowers[term.ePower] * std::cos(Argument(term, el));
  }
  return sum;
}

// The multiples -4 ... 4 of one angle as turns, from one sine and cosine of the angle.
class AngleMultiples {
 public:
  explicit AngleMultiples(double angle) {
    const Turn one{std::cos(angle), std::sin(angle)};
    const Turn two = one * one;
    const Turn three = two * one;
    const Turn four = two * two;
    turns_ = {four.Reversed(),
              three.Reversed(),
              two.Reversed(),
              one.Reversed(),
              Turn{1.0, 0.0},
              one,
              two,
              three,
              four};
  }

  const Turn& operator[](int multiple) const {
    return turns_[static_cast<std::size_t>(multiple + 4)];
  }

 private:
  std::array<Turn, 9> turns_{};
};

// The turns of every combination a X + b Y of two angles for a in -3 ... 4 and b in -B ... B,
// the multiples of D and M (B = 2), and of M' and F (B = 3), that the terms use.
template <int B>
class PairTurns {
 public:
  PairTurns(const AngleMultiples& x, const AngleMultiples& y) {
    for (int a = -3; a <= 4; ++a) {
      for (int b = -B; b <= B; ++b) Cell(a, b) = b == 0 ? x[a] : x[a] * y[b];
    }
  }

  const Turn& operator()(int a, int b) const { return turns_[Index(a, b)]; }

 private:
  static std::size_t Index(int a, int b) {
    return static_cast<std::size_t>((a + 3) * (2 * B + 1) + b + B);
  }
  Turn& Cell(int a, int b) { return turns_[Index(a, b)]; }

  std::array<Turn, 8 * (2 * B + 1)> turns_{};
};

struct ElementMultiples {
  PairTurns<2> dm;   // multiples of D and M
  PairTurns<3> mpf;  // of M' and F
};

// The sine and the cosine of a term's argument, from the turns of its two pairs of elements:
// the two halves of the product of the turns.
double TermSine(const LunarTerm& term, const ElementMultiples& multiples) {
  const Turn& a = multiples.dm(term.d, term.m);
  const Turn& b = multiples.mpf(term.mp, term.f);
  return a.sine * b.cosine + a.cosine * b.sine;
}

double TermCosine(const LunarTerm& term, const ElementMultiples& multiples) {
  const Turn& a = multiples.dm(term.d, term.m);
  const Turn& b = multiples.mpf(term.mp, term.f);
  return a.cosine * b.cosine - a.sine * b.sine;
}

// The fast evaluation: the sine and cosine of every term's argument by angle addition.
template <std::size_t N>
double SumSinesByAddition(const std::array<LunarTerm, N>& terms, const ElementMultiples& multiples,
                          const double (&ePowers)[3]) {
  double sum = 0.0;
  for (const LunarTerm& term : terms) {
    sum += term.coefficient * ePowers[term.ePower] * TermSine(term, multiples);
  }
  return sum;
}

template <std::size_t N>
double SumCosinesByAddition(const std::array<LunarTerm, N>& terms,
                            const ElementMultiples& multiples, const double (&ePowers)[3]) {
  double sum = 0.0;
  for (const LunarTerm& term : terms) {
    sum += term.coefficient * ePowers[term.ePower] * TermCosine(term, multiples);
  }
  return sum;
}

// The parallax series is summed only when moonParallax is given: the searches that need only
// the Moon's direction spare its 30 terms.
void EvaluateMoonPosition(SeriesEvaluation series, DayNumber dayNumber, double& moonLongitude,
                          double& moonLatitude, double* moonParallax) {
  const double d = dayNumber;
  const double t = d / 36525.0;
  const double t2 = t * t;

  // Mean elements in degrees.
  double meanLongitude =
      270.434164 + 360.0 * Frac(d / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  double sunAnomaly = 358.475833 + 360.0 * Frac(d / 365.2596407) - (0.00015 + 0.0000033 * t) * t2;
  double moonAnomaly = 296.104608 + 360.0 * Frac(d / 27.55455094) + (0.009192 + 0.0000144 * t) * t2;
  double elongation = 350.737486 + 360.0 * Frac(d / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  double nodeDistance = 11.250889 + 360.0 * Frac(d / 27.21222039) - (0.003211 + 0.0000003 * t) * t2;
  const double node = 259.183275 - 360.0 * Frac(d / 6798.363307) + (0.002078 + 0.0000022 * t) * t2;
  const double nodeRadians = DegreesToRadians(node);
  const double sinNode = std::sin(nodeRadians);
  const double cosNode = std::cos(nodeRadians);

  // Additive corrections.
  const double a = SinDegrees(51.2 + 20.2 * t);
  const double n = sinNode;
  const double b = 0.003964 * SinDegrees(346.56 + 132.87 * t - 0.0091731 * t2);
  const double nodeArgument = DegreesToRadians(node + 275.05 - 2.3 * t);
  const double g = std::sin(nodeArgument);
  // The latitude's factor takes the cosine of the same angle, which angle addition takes from
  // the one evaluation with g; the reference sums the angle in radians.
  const double cosNodeArgument = series == SeriesEvaluation::TermByTerm
                                     ? std::cos(nodeRadians + DegreesToRadians(275.05 - 2.3 * t))
                                     : std::cos(nodeArgument);
  meanLongitude += 0.000233 * a + b + 0.001964 * n;
  sunAnomaly -= 0.001778 * a;
  moonAnomaly += 0.000817 * a + b + 0.002541 * n;
  nodeDistance += b - 0.024691 * n - 0.004328 * g;
  elongation += 0.002011 * a + b + 0.001964 * n;

  const double e = 1.0 - 0.002495 * t - 0.00000752 * t2;
  const double ePowers[3] = {1.0, e, e * e};

  const MeanElements el{DegreesToRadians(elongation), DegreesToRadians(sunAnomaly),
                        DegreesToRadians(moonAnomaly), DegreesToRadians(nodeDistance)};
  const double longitude0 = DegreesToRadians(meanLongitude);

  double longitudeSum = 0.0;
  double latitudeSum = 0.0;
  double parallaxSum = 0.0;
  if (series == SeriesEvaluation::TermByTerm) {
    longitudeSum = SumSines(LONGITUDE_TERMS, el, ePowers);
    latitudeSum = SumSines(LATITUDE_TERMS, el, ePowers);
    if (moonParallax != nullptr) parallaxSum = SumCosines(PARALLAX_TERMS, el, ePowers);
  } else {
    const ElementMultiples multiples{PairTurns<2>(AngleMultiples(el.d), AngleMultiples(el.m)),
                                     PairTurns<3>(AngleMultiples(el.mp), AngleMultiples(el.f))};
    longitudeSum = SumSinesByAddition(LONGITUDE_TERMS, multiples, ePowers);
    latitudeSum = SumSinesByAddition(LATITUDE_TERMS, multiples, ePowers);
    if (moonParallax != nullptr) {
      parallaxSum = SumCosinesByAddition(PARALLAX_TERMS, multiples, ePowers);
    }
  }

  double longitude = longitude0 + DegreesToRadians(longitudeSum);
  ReduceRange(longitude, kFullTurn);
  moonLongitude = longitude;

  moonLatitude =
      DegreesToRadians(latitudeSum) * (1.0 - 0.0004664 * cosNode - 0.0000754 * cosNodeArgument);

  if (moonParallax != nullptr) *moonParallax = DegreesToRadians(0.950724 + parallaxSum);
}

// The Moon's longitude (without the wrap at 2pi), latitude and horizontal parallax fitted over
// spans of 16 days, 28 coefficients each: they agree with the series to its own rounding.
using MoonFits = SpanFits<3, 28, 64>;

// The fit of the span holding the instant: 64 spans kept per thread, more than two years,
// so that a year's fits serve every chart and place the thread computes.
const MoonFits::Fit& FitAt(DayNumber dayNumber, double& x) {
  thread_local MoonFits fits(16.0);
  return fits.At(
      dayNumber, x,
      [](DayNumber t, std::array<double, 3>& values) {
        EvaluateMoonPosition(SeriesEvaluation::AngleAddition, t, values[0], values[1], &values[2]);
      },
      [](MoonFits::Samples& samples) {
        // The Moon moves well under half a turn between points.
        std::array<double, 28>& longitude = samples[0];
        for (std::size_t j = 1; j < longitude.size(); ++j) {
          longitude[j] += kFullTurn * std::round((longitude[j - 1] - longitude[j]) / kFullTurn);
        }
      });
}

bool UsesFit(const AstronomyContext& context) {
  return context.fitSeries && context.series == SeriesEvaluation::AngleAddition;
}

// The Moon from the fit of its span where the context asks for fits, else from its series;
// the parallax only where it is asked for.
void ContextMoon(AstronomyContext& context, DayNumber dayNumber, double& moonLongitude,
                 double& moonLatitude, double* moonParallax) {
  if (!UsesFit(context)) {
    EvaluateMoonPosition(context.series, dayNumber, moonLongitude, moonLatitude, moonParallax);
    return;
  }
  double x = 0.0;
  const MoonFits::Fit& fit = FitAt(dayNumber, x);
  double longitude = SumChebyshev(fit.coefficients[0], x);
  ReduceRange(longitude, kFullTurn);
  moonLongitude = longitude;
  moonLatitude = SumChebyshev(fit.coefficients[1], x);
  if (moonParallax != nullptr) *moonParallax = SumChebyshev(fit.coefficients[2], x);
}

}  // namespace

void MoonPosition(AstronomyContext& context, DayNumber dayNumber, double& moonLongitude,
                  double& moonLatitude, double& moonParallax) {
  ContextMoon(context, dayNumber, moonLongitude, moonLatitude, &moonParallax);
}

void MoonDirection(AstronomyContext& context, DayNumber dayNumber, double& moonLongitude,
                   double& moonLatitude) {
  ContextMoon(context, dayNumber, moonLongitude, moonLatitude, nullptr);
}

void MoonPosition(DayNumber dayNumber, double& moonLongitude, double& moonLatitude,
                  double& moonParallax) {
  EvaluateMoonPosition(SeriesEvaluation::AngleAddition, dayNumber, moonLongitude, moonLatitude,
                       &moonParallax);
}

void MoonPosition(SeriesEvaluation series, DayNumber dayNumber, double& moonLongitude,
                  double& moonLatitude, double& moonParallax) {
  EvaluateMoonPosition(series, dayNumber, moonLongitude, moonLatitude, &moonParallax);
}

void MoonDirection(DayNumber dayNumber, double& moonLongitude, double& moonLatitude) {
  EvaluateMoonPosition(SeriesEvaluation::AngleAddition, dayNumber, moonLongitude, moonLatitude,
                       nullptr);
}

}  // namespace marshwick
