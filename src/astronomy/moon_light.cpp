#include "astronomy/moon_light.h"

#include <array>
#include <cmath>
#include <vector>

#include "astronomy/astronomy_context.h"
#include "astronomy/moon.h"
#include "astronomy/moon_phases.h"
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

struct Positions {
  double moonLongitude = 0.0, moonLatitude = 0.0, parallax = 0.0;
  double sunLongitude = 0.0, sunDistance = 0.0;
};

// From the series themselves, or from the fits the searches use (this thread's fits of the
// span): the same positions to some 1e-11 rad, for a few multiplications instead of a series.
Positions PositionsAt(DayNumber dayNumber, bool fitted) {
  Positions p;
  if (fitted) {
    AstronomyContext context;
    MoonPosition(context, dayNumber, p.moonLongitude, p.moonLatitude, p.parallax);
    SunPosition(context, dayNumber, p.sunLongitude, p.sunDistance);
  } else {
    MoonPosition(dayNumber, p.moonLongitude, p.moonLatitude, p.parallax);
    SunPosition(dayNumber, p.sunLongitude, p.sunDistance);
  }
  return p;
}

double LitFraction(const Positions& p) {
  // The angle at the Earth between Moon and Sun, then the angle at the Moon between Sun and
  // Earth (the phase angle).
  const double cosElongation =
      std::cos(p.moonLatitude) * std::cos(p.moonLongitude - p.sunLongitude);
  const double elongation = std::acos(std::fmax(-1.0, std::fmin(1.0, cosElongation)));
  const double moonDistance = kEarthRadiusKm / std::sin(p.parallax);
  const double sunKm = p.sunDistance * kAstronomicalUnitKm;
  const double phaseAngle =
      std::atan2(sunKm * std::sin(elongation), moonDistance - sunKm * std::cos(elongation));
  return (1.0 + std::cos(phaseAngle)) / 2.0;
}

// The Moon's ecliptic longitude east of the Sun's, in [0, 2pi).
double LongitudeElongation(const Positions& p) {
  double difference = p.moonLongitude - p.sunLongitude;
  ReduceRange(difference, kFullTurn);
  return difference;
}

constexpr std::array<std::string_view, 4> kBetween = {"waxing crescent", "waxing gibbous",
                                                      "waning gibbous", "waning crescent"};

// The phase of a date from the Moon's elongation at its 12:00; the principal phases are
// solved for only when one lies near enough to fall within the date.
std::string_view PhaseName(const LocalDate& date, double noon) {
  const double quarter = kFullTurn / 4.0;
  // The elongation grows by less than 16 degrees a day: 8 in half a day.
  constexpr double kHalfDay = 9.0 * PI / 180.0;
  const double fromQuarter = std::remainder(noon, quarter);
  if (std::fabs(fromQuarter) < kHalfDay) {
    // The instants of the principal phases (apparent places at the theories' own time), so
    // that a phase a minute from midnight falls on the date the outlook's phases give it.
    // From the midnight that opens the date to the one that closes it, each on its own clock.
    const std::vector<PrincipalMoonPhase> phases = PrincipalMoonPhasesBetween(
        LocalDayNumber(date.year, date.month, date.day, 0.0, static_cast<int>(date.openingZone)),
        LocalDayNumber(date.year, date.month, date.day, 24.0, static_cast<int>(date.closingZone)));
    if (!phases.empty()) return MoonPhaseName(phases.front().phase);
  }
  return kBetween[static_cast<std::size_t>(noon / quarter) % 4];
}

}  // namespace

double MoonLitFractionAt(DayNumber dayNumber) {
  return LitFraction(PositionsAt(dayNumber, false));
}

double MoonLitFraction(int year, int month, int day, int zone) {
  return MoonLitFractionAt(LocalDayNumber(year, month, day, 12.0, zone));
}

std::string_view MoonPhaseName(int year, int month, int day, int zone) {
  return MoonLightOn(year, month, day, zone).phase;
}

MoonLight MoonLightOn(int year, int month, int day, int zone) {
  return MoonLightOn(LocalDate{year, month, day, static_cast<double>(zone)});
}

MoonLight MoonLightOn(const LocalDate& date) {
  const Positions noon = PositionsAt(
      LocalDayNumber(date.year, date.month, date.day, 12.0, static_cast<int>(date.zone)), true);
  return {LitFraction(noon), PhaseName(date, LongitudeElongation(noon))};
}

}  // namespace marshwick
