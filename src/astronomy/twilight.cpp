#include "astronomy/twilight.h"

#include <cmath>

namespace marshwick {

namespace {

// The Sun's hour angle advances by 360 degrees in one solar day.
constexpr double kSunHourAngleRate = kFullTurn;  // radians per day
constexpr int kMaxSteps = 8;
constexpr double kConvergedDays = 0.5 / 86400.0;

// The instant near start at which the Sun's hour angle is that of its centre at altitude, on
// the rising (east) or setting (west) side, by repeated correction of the position. Empty
// when the Sun does not reach the altitude at the declination it then has.
std::optional<DayNumber> SunAtAltitude(AstronomyContext& context, const ObserverSite& site,
                                       DayNumber start, double altitude, bool rising) {
  DayNumber t = start;
  for (int step = 0; step < kMaxSteps; ++step) {
    const EquatorialPlace sun = ApparentSunPlace(context, t);
    const double cosHour =
        (std::sin(altitude) - std::sin(site.latitude) * std::sin(sun.declination)) /
        (std::cos(site.latitude) * std::cos(sun.declination));
    if (!(std::fabs(cosHour) <= 1.0)) return std::nullopt;
    const double wanted = rising ? -std::acos(cosHour) : std::acos(cosHour);
    const double correction =
        SignedAngle(wanted - HourAngle(context, t, site, sun)) / kSunHourAngleRate;
    t += correction;
    if (std::fabs(correction) < kConvergedDays) return t;
  }
  return t;
}

std::optional<DateReading> OnTheDate(const LocalDate& date, std::optional<DayNumber> instant) {
  if (!instant) return std::nullopt;
  return ReadDateClock(date, *instant);
}

}  // namespace

CivilTwilight ComputeCivilTwilight(AstronomyContext& context, const ObserverSite& site,
                                   const LocalDate& date) {
  // Each search starts six hours before or after a local mean noon and finds the dawn before
  // that noon or the dusk after it. The date's own noon gives the usual dawn and dusk. Far
  // north, where the date's own dusk falls after midnight, the dusk of the day before can
  // fall after this date's midnight, and the dawn of the next day before its end: the date
  // then takes those.
  const DayNumber noon =
      LocalMidnight(date) + 0.5 - date.zone / 24.0 - site.eastLongitude / kFullTurn;
  const auto dawnOf = [&](double day) {
    return OnTheDate(date,
                     SunAtAltitude(context, site, noon + day - 0.25, kCivilTwilightAltitude, true));
  };
  const auto duskOf = [&](double day) {
    return OnTheDate(
        date, SunAtAltitude(context, site, noon + day + 0.25, kCivilTwilightAltitude, false));
  };
  std::optional<DateReading> dawn = dawnOf(0.0);
  if (!dawn) dawn = dawnOf(1.0);
  std::optional<DateReading> dusk = duskOf(0.0);
  if (!dusk) dusk = duskOf(-1.0);
  CivilTwilight twilight;
  if (dawn) {
    twilight.dawn = dawn->hours;
    twilight.dawnZoneShift = dawn->zoneShift;
  }
  if (dusk) {
    twilight.dusk = dusk->hours;
    twilight.duskZoneShift = dusk->zoneShift;
  }
  return twilight;
}

ShootingLight ComputeShootingLight(std::optional<double> sunrise, std::optional<double> sunset) {
  ShootingLight light;
  if (sunrise && *sunrise >= kShootingLightMarginHours) {
    light.start = *sunrise - kShootingLightMarginHours;
  }
  if (sunset && *sunset + kShootingLightMarginHours < 24.0) {
    light.end = *sunset + kShootingLightMarginHours;
  }
  return light;
}

ShootingLight ComputeShootingLight(const LocalDate& date, std::optional<DateReading> sunrise,
                                   std::optional<DateReading> sunset) {
  if (!date.Switches()) {
    return ComputeShootingLight(sunrise ? std::optional(sunrise->hours) : std::nullopt,
                                sunset ? std::optional(sunset->hours) : std::nullopt);
  }
  const auto shifted = [&](std::optional<DateReading> event,
                           double hours) -> std::optional<DateReading> {
    if (!event) return std::nullopt;
    std::optional<DateReading> reading =
        ReadDateClock(date, InstantOfReading(date, *event) + hours / 24.0);
    // On the event's own clock, the reading is the event's own moved by the margin.
    if (reading && reading->zoneShift == event->zoneShift) reading->hours = event->hours + hours;
    return reading;
  };
  ShootingLight light;
  if (const auto start = shifted(sunrise, -kShootingLightMarginHours)) {
    light.start = start->hours;
    light.startZoneShift = start->zoneShift;
  }
  if (const auto end = shifted(sunset, kShootingLightMarginHours)) {
    light.end = end->hours;
    light.endZoneShift = end->zoneShift;
  }
  return light;
}

}  // namespace marshwick
