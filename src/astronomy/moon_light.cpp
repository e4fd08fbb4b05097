#include "astronomy/moon_light.h"

#include <array>
#include <cmath>

#include "astronomy/moon.h"
#include "astronomy/sun.h"

namespace marshwick {

namespace {

constexpr double kEarthRadiusKm = 6378.14;
constexpr double kAstronomicalUnitKm = 149597870.7;

// Day number of hours on the local clock of a date in zone hours west.
DayNumber LocalDayNumber(int year, int month, int day, double hours, int zone) {
  return DayNumberFromDate(static_cast<std::int16_t>(month), day + (hours + zone) / 24.0,
                           static_cast<std::int16_t>(year));
}

// The Moon's ecliptic longitude east of the Sun's, in [0, 2pi).
double Elongation(DayNumber dayNumber) {
  double moonLongitude = 0.0, moonLatitude = 0.0, parallax = 0.0;
  double sunLongitude = 0.0, sunDistance = 0.0;
  MoonPosition(dayNumber, moonLongitude, moonLatitude, parallax);
  SunPosition(dayNumber, sunLongitude, sunDistance);
  double difference = moonLongitude - sunLongitude;
  ReduceRange(difference, kFullTurn);
  return difference;
}

}  // namespace

double MoonLitFractionAt(DayNumber dayNumber) {
  double moonLongitude = 0.0, moonLatitude = 0.0, parallax = 0.0;
  double sunLongitude = 0.0, sunDistance = 0.0;
  MoonPosition(dayNumber, moonLongitude, moonLatitude, parallax);
  SunPosition(dayNumber, sunLongitude, sunDistance);
  // The angle at the Earth between Moon and Sun, then the angle at the Moon between Sun and
  // Earth (the phase angle).
  const double cosElongation = std::cos(moonLatitude) * std::cos(moonLongitude - sunLongitude);
  const double elongation = std::acos(std::fmax(-1.0, std::fmin(1.0, cosElongation)));
  const double moonDistance = kEarthRadiusKm / std::sin(parallax);
  const double sunKm = sunDistance * kAstronomicalUnitKm;
  const double phaseAngle =
      std::atan2(sunKm * std::sin(elongation), moonDistance - sunKm * std::cos(elongation));
  return (1.0 + std::cos(phaseAngle)) / 2.0;
}

double MoonLitFraction(int year, int month, int day, int zone) {
  return MoonLitFractionAt(LocalDayNumber(year, month, day, 12.0, zone));
}

std::string_view MoonPhaseName(int year, int month, int day, int zone) {
  static constexpr std::array<std::string_view, 4> kPrincipal = {"new", "first quarter", "full",
                                                                 "last quarter"};
  static constexpr std::array<std::string_view, 4> kBetween = {"waxing crescent", "waxing gibbous",
                                                               "waning gibbous", "waning crescent"};
  const double quarter = kFullTurn / 4.0;
  const double start = Elongation(LocalDayNumber(year, month, day, 0.0, zone));
  double end = Elongation(LocalDayNumber(year, month, day, 24.0, zone));
  if (end < start) end += kFullTurn;
  // The first principal phase at or after the date's start, if the date reaches it.
  const double next = std::ceil(start / quarter) * quarter;
  if (next < end) return kPrincipal[static_cast<std::size_t>(std::lround(next / quarter)) % 4];
  const double noon = Elongation(LocalDayNumber(year, month, day, 12.0, zone));
  return kBetween[static_cast<std::size_t>(noon / quarter) % 4];
}

}  // namespace marshwick
