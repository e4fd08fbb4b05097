#include "chart/tide_arguments.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numbers>

namespace marshwick {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

constexpr double Degrees(double degrees, double minutes, double seconds) {
  return degrees + minutes / 60.0 + seconds / 3600.0;
}
constexpr double Arcseconds(double seconds) {
  return seconds / 3600.0;
}

double Reduce(double degrees) {
  const double reduced = std::fmod(degrees, 360.0);
  return reduced < 0.0 ? reduced + 360.0 : reduced;
}

// A mean longitude as a polynomial in Julian centuries, degrees.
struct Polynomial {
  double c0, c1, c2, c3;
  double At(double centuries) const {
    return c0 + centuries * (c1 + centuries * (c2 + centuries * c3));
  }
};

// The mean longitudes, referred to the mean equinox of date, in Julian centuries of 36525
// days from Greenwich mean noon of 1899 December 31.
constexpr Polynomial kMoon = {Degrees(270, 26, 14.72), 1336 * 360.0 + Arcseconds(1108411.20),
                              Arcseconds(9.09), Arcseconds(0.0068)};
constexpr Polynomial kSun = {Degrees(279, 41, 48.04), Arcseconds(129602768.13), Arcseconds(1.089),
                             0.0};
constexpr Polynomial kLunarPerigee = {Degrees(334, 19, 40.87), 11 * 360.0 + Arcseconds(392515.94),
                                      -Arcseconds(37.24), -Arcseconds(0.045)};
constexpr Polynomial kLunarNode = {Degrees(259, 10, 57.12), -(5 * 360.0 + Arcseconds(482912.63)),
                                   Arcseconds(7.58), Arcseconds(0.008)};
constexpr Polynomial kSolarPerigee = {Degrees(281, 13, 15.0), Arcseconds(6189.03), Arcseconds(1.63),
                                      Arcseconds(0.012)};

constexpr double kHoursPerCentury = 36525.0 * 24.0;

// The inclination of the Moon's orbit to the ecliptic and the obliquity of the ecliptic.
constexpr double kLunarInclination = Degrees(5, 8, 43.3546) * kDegree;
constexpr double kObliquity = Degrees(23, 27, 8.26) * kDegree;

// Days from Greenwich mean noon of 1899 December 31 to 00:00 of January 1 of the year
// (Gregorian calendar).
double YearStartDays(int year) {
  const auto leapDaysBefore = [](long y) { return (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400; };
  const long days = 365L * (year - 1900) + leapDaysBefore(year) - leapDaysBefore(1900);
  return static_cast<double>(days) + 0.5;
}

// The astronomical arguments that the nodal corrections rest on, radians.
struct LunarOrbit {
  double inclination;  // I: of the Moon's orbit to the equator
  double xi;           // the longitude in the Moon's orbit of its intersection with the equator
  double nu;           // the right ascension of that intersection
  double nuPrime;      // nu' of the lunisolar diurnal constituent K1
  double nuSecond2;    // 2 nu'' of the lunisolar semidiurnal constituent K2
  double perigee;      // P = p - xi: the lunar perigee measured from that intersection
};

LunarOrbit OrbitAt(double node, double lunarPerigee) {
  const double n = node * kDegree;
  LunarOrbit orbit{};
  orbit.inclination = std::acos(std::cos(kLunarInclination) * std::cos(kObliquity) -
                                std::sin(kLunarInclination) * std::sin(kObliquity) * std::cos(n));
  // Napier's analogies in the triangle of equator, ecliptic and the Moon's orbit give the
  // half sum and half difference of the two angles; atan2 keeps them in N/2's half turn.
  const double halfSum =
      std::atan2(std::cos(0.5 * (kObliquity - kLunarInclination)) * std::sin(0.5 * n),
                 std::cos(0.5 * (kObliquity + kLunarInclination)) * std::cos(0.5 * n));
  const double halfDifference =
      std::atan2(std::sin(0.5 * (kObliquity - kLunarInclination)) * std::sin(0.5 * n),
                 std::sin(0.5 * (kObliquity + kLunarInclination)) * std::cos(0.5 * n));
  orbit.nu = halfSum - halfDifference;
  orbit.xi = n - halfSum - halfDifference;
  const double i = orbit.inclination;
  orbit.nuPrime = std::atan2(std::sin(2 * i) * std::sin(orbit.nu),
                             std::sin(2 * i) * std::cos(orbit.nu) + 0.3347);
  const double sinSquared = std::sin(i) * std::sin(i);
  orbit.nuSecond2 =
      std::atan2(sinSquared * std::sin(2 * orbit.nu), sinSquared * std::cos(2 * orbit.nu) + 0.0727);
  orbit.perigee = lunarPerigee * kDegree - orbit.xi;
  return orbit;
}

// The basic nodal modulations; compound constituents combine them.
enum class Nodal : std::uint8_t { kNone, kM2, kO1, kK1, kK2, kJ1, kOO1, kMm, kMf, kM3, kM1, kL2 };

struct NodalCorrection {
  double f;
  double u;  // radians
};

NodalCorrection Correction(Nodal kind, const LunarOrbit& o) {
  const double i = o.inclination;
  const double cosHalf = std::cos(0.5 * i);
  const double sinHalf = std::sin(0.5 * i);
  const double m2 = std::pow(cosHalf, 4) / 0.9154;
  const double o1 = std::sin(i) * cosHalf * cosHalf / 0.3800;
  switch (kind) {
    case Nodal::kNone:
      return {1.0, 0.0};
    case Nodal::kM2:
      return {m2, 2 * o.xi - 2 * o.nu};
    case Nodal::kO1:
      return {o1, 2 * o.xi - o.nu};
    case Nodal::kK1:
      return {std::sqrt(0.8965 * std::pow(std::sin(2 * i), 2) +
                        0.6001 * std::sin(2 * i) * std::cos(o.nu) + 0.1006),
              -o.nuPrime};
    case Nodal::kK2:
      return {std::sqrt(19.0444 * std::pow(std::sin(i), 4) +
                        2.7702 * std::pow(std::sin(i), 2) * std::cos(2 * o.nu) + 0.0981),
              -o.nuSecond2};
    case Nodal::kJ1:
      return {std::sin(2 * i) / 0.7214, -o.nu};
    case Nodal::kOO1:
      return {std::sin(i) * sinHalf * sinHalf / 0.01640, -2 * o.xi - o.nu};
    case Nodal::kMm:
      return {(2.0 / 3.0 - std::pow(std::sin(i), 2)) / 0.5021, 0.0};
    case Nodal::kMf:
      return {std::pow(std::sin(i), 2) / 0.1578, -2 * o.xi};
    case Nodal::kM3:
      return {std::pow(cosHalf, 6) / 0.8758, 3 * o.xi - 3 * o.nu};
    case Nodal::kM1: {
      // The two lunar terms of M1 combine into one whose amplitude and phase Q follow the
      // perigee: tan Q = 0.483 tan P, with Q in P's half turn.
      const double p = o.perigee;
      const double q = std::atan2(0.483 * std::sin(p), std::cos(p));
      return {o1 * std::sqrt(2.310 + 1.435 * std::cos(2 * p)), o.xi - o.nu + q};
    }
    case Nodal::kL2: {
      const double p = o.perigee;
      const double tanHalf = std::tan(0.5 * i);
      const double tanHalfSquared = tanHalf * tanHalf;
      const double r = std::atan2(std::sin(2 * p), 1.0 / (6.0 * tanHalfSquared) - std::cos(2 * p));
      const double amplitude = std::sqrt(1.0 - 12.0 * tanHalfSquared * std::cos(2 * p) +
                                         36.0 * tanHalfSquared * tanHalfSquared);
      return {m2 * amplitude, 2 * o.xi - 2 * o.nu - r};
    }
  }
  return {1.0, 0.0};
}

// A constituent's argument: V = a T + b s + c h + d p + e p1 + constant, and its nodal
// modulation as a product of basic ones (f multiplies by each factor to the power's size; u
// adds each correction times the power).
struct NodalTerm {
  Nodal kind;
  int power;
};
struct ArgumentFormula {
  const char* name;
  std::array<int, 5> coefficients;  // of T, s, h, p, p1
  int constant;                     // degrees
  std::array<NodalTerm, 2> nodal;
};

constexpr NodalTerm kNoTerm = {Nodal::kNone, 0};

// clang-format off
constexpr std::array<ArgumentFormula, TIDE_CONSTITUENT_COUNT> kFormulas = {{
    {"M2",   {2, -2,  2,  0,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"S2",   {2,  0,  0,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"N2",   {2, -3,  2,  1,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"K1",   {1,  0,  1,  0,  0},  -90, {{{Nodal::kK1, 1}, kNoTerm}}},
    {"M4",   {4, -4,  4,  0,  0},    0, {{{Nodal::kM2, 2}, kNoTerm}}},
    {"O1",   {1, -2,  1,  0,  0},   90, {{{Nodal::kO1, 1}, kNoTerm}}},
    {"M6",   {6, -6,  6,  0,  0},    0, {{{Nodal::kM2, 3}, kNoTerm}}},
    {"MK3",  {3, -2,  3,  0,  0},  -90, {{{Nodal::kM2, 1}, {Nodal::kK1, 1}}}},
    {"S4",   {4,  0,  0,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"MN4",  {4, -5,  4,  1,  0},    0, {{{Nodal::kM2, 2}, kNoTerm}}},
    {"NU2",  {2, -3,  4, -1,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"S6",   {6,  0,  0,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"MU2",  {2, -4,  4,  0,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"2N2",  {2, -4,  2,  2,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"OO1",  {1,  2,  1,  0,  0},  -90, {{{Nodal::kOO1, 1}, kNoTerm}}},
    {"LAM2", {2, -1,  0,  1,  0},  180, {{{Nodal::kM2, 1}, kNoTerm}}},
    {"S1",   {1,  0,  0,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"M1",   {1, -1,  1,  0,  0},  -90, {{{Nodal::kM1, 1}, kNoTerm}}},
    {"J1",   {1,  1,  1, -1,  0},  -90, {{{Nodal::kJ1, 1}, kNoTerm}}},
    {"MM",   {0,  1,  0, -1,  0},    0, {{{Nodal::kMm, 1}, kNoTerm}}},
    {"SSA",  {0,  0,  2,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"SA",   {0,  0,  1,  0,  0},    0, {{kNoTerm, kNoTerm}}},
    {"MSF",  {0,  2, -2,  0,  0},    0, {{{Nodal::kM2, -1}, kNoTerm}}},  // S2 - M2
    {"MF",   {0,  2,  0,  0,  0},    0, {{{Nodal::kMf, 1}, kNoTerm}}},
    {"RHO1", {1, -3,  3, -1,  0},   90, {{{Nodal::kO1, 1}, kNoTerm}}},
    {"Q1",   {1, -3,  1,  1,  0},   90, {{{Nodal::kO1, 1}, kNoTerm}}},
    {"T2",   {2,  0, -1,  0,  1},    0, {{kNoTerm, kNoTerm}}},
    {"R2",   {2,  0,  1,  0, -1},  180, {{kNoTerm, kNoTerm}}},
    {"2Q1",  {1, -4,  1,  2,  0},   90, {{{Nodal::kO1, 1}, kNoTerm}}},
    {"P1",   {1,  0, -1,  0,  0},   90, {{kNoTerm, kNoTerm}}},
    {"2SM2", {2,  2, -2,  0,  0},    0, {{{Nodal::kM2, -1}, kNoTerm}}},  // 2 S2 - M2
    {"M3",   {3, -3,  3,  0,  0},    0, {{{Nodal::kM3, 1}, kNoTerm}}},
    {"L2",   {2, -1,  2, -1,  0},  180, {{{Nodal::kL2, 1}, kNoTerm}}},
    {"2MK3", {3, -4,  3,  0,  0},   90, {{{Nodal::kM2, 2}, {Nodal::kK1, -1}}}},  // 2 M2 - K1
    {"K2",   {2,  0,  2,  0,  0},    0, {{{Nodal::kK2, 1}, kNoTerm}}},
    {"M8",   {8, -8,  8,  0,  0},    0, {{{Nodal::kM2, 4}, kNoTerm}}},
    {"MS4",  {4, -2,  2,  0,  0},    0, {{{Nodal::kM2, 1}, kNoTerm}}},  // M2 + S2
}};
// clang-format on

// The hour angle of the mean Sun at 00:00 Greenwich time.
constexpr double kMidnightHourAngle = 180.0;

}  // namespace

bool IsTideYear(int year) {
  return year >= kTideFirstYear && year <= kTideLastYear;
}

TideArguments ComputeTideArguments(int year) {
  const double start = YearStartDays(year) / 36525.0;
  const std::array<double, 5> longitudes = {kMidnightHourAngle, kMoon.At(start), kSun.At(start),
                                            kLunarPerigee.At(start), kSolarPerigee.At(start)};
  // The nodal terms change slowly; they are taken at the middle of the year.
  const double middleDays = 0.5 * (YearStartDays(year) + YearStartDays(year + 1));
  const double middle = middleDays / 36525.0;
  const LunarOrbit orbit = OrbitAt(Reduce(kLunarNode.At(middle)), kLunarPerigee.At(middle));

  TideArguments arguments{};
  for (std::size_t k = 0; k < kFormulas.size(); ++k) {
    const ArgumentFormula& formula = kFormulas[k];
    double v = formula.constant;
    for (std::size_t j = 0; j < longitudes.size(); ++j) {
      v += formula.coefficients[j] * Reduce(longitudes[j]);
    }
    double f = 1.0;
    double u = 0.0;
    for (const NodalTerm& term : formula.nodal) {
      if (term.kind == Nodal::kNone) continue;
      const NodalCorrection c = Correction(term.kind, orbit);
      f *= std::pow(c.f, std::abs(term.power));
      u += term.power * c.u;
    }
    arguments[k] = {f, Reduce(v + u / kDegree)};
  }
  return arguments;
}

TideYearTable ComputeTideYearTable(int year) {
  const TideArguments arguments = ComputeTideArguments(year);
  TideYearTable table = TideConstituents;
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k].nodeFactor = static_cast<std::int16_t>(std::lround(arguments[k].nodeFactor * 1000.0));
    const long tenths = std::lround(arguments[k].equilibriumArgument * 10.0) % 3600;
    table[k].equilibriumArgument = static_cast<std::int16_t>(tenths);
  }
  return table;
}

const TideYearTable& TideConstituentsForYear(int year) {
  // 1994 keeps the compiled-in table, which differs from the computed one by one unit of
  // rounding in seven places (see tide_constituents.cpp).
  if (year == 1994) return TideConstituents;
  // A memo of a pure function of the year, safe to share between threads: a map's entries
  // stay where they are when others are added, so the reference outlives the lock.
  static std::mutex guard;
  static std::map<int, TideYearTable> computed;
  const std::lock_guard lock(guard);
  auto found = computed.find(year);
  if (found == computed.end()) found = computed.emplace(year, ComputeTideYearTable(year)).first;
  return found->second;
}

double TideArgumentSpeed(int k) {
  const ArgumentFormula& formula = kFormulas[static_cast<std::size_t>(k)];
  const std::array<double, 5> rates = {
      15.0, kMoon.c1 / kHoursPerCentury, kSun.c1 / kHoursPerCentury,
      kLunarPerigee.c1 / kHoursPerCentury, kSolarPerigee.c1 / kHoursPerCentury};
  double speed = 0.0;
  for (std::size_t j = 0; j < rates.size(); ++j) speed += formula.coefficients[j] * rates[j];
  if (formula.nodal[0].kind == Nodal::kM1) speed += rates[3];
  return speed;
}

}  // namespace marshwick
