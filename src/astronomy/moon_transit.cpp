#include "astronomy/moon_transit.h"

#include <cmath>

namespace marshwick {

namespace {

// The Moon's hour angle grows by a full turn in a mean lunar day of 1.0350 days; its true rate
// varies by a few per cent, which the repeated correction absorbs.
constexpr double kMoonHourAngleRate = kFullTurn / 1.0350;  // radians per day
constexpr int kMaxSteps = 10;
constexpr double kConvergedDays = 0.5 / 86400.0;

// The first instant from midnight on at which the Moon's hour angle is targetHourAngle, if it
// falls on the date.
std::optional<double> Transit(AstronomyContext& context, const ObserverSite& site,
                              const LocalDate& date, double targetHourAngle) {
  const DayNumber midnight = LocalMidnight(date);
  const double atMidnight =
      HourAngle(context, midnight, site, ApparentMoonPlace(context, midnight));
  // Angle still to go, in [0, 2pi): a transit at midnight itself belongs to the date.
  double ahead = targetHourAngle - atMidnight;
  ReduceRange(ahead, kFullTurn);
  DayNumber t = midnight + ahead / kMoonHourAngleRate;
  for (int step = 0; step < kMaxSteps; ++step) {
    const double hourAngle = HourAngle(context, t, site, ApparentMoonPlace(context, t));
    const double correction = SignedAngle(targetHourAngle - hourAngle) / kMoonHourAngleRate;
    t += correction;
    if (std::fabs(correction) < kConvergedDays) break;
  }
  const double hours = LocalHoursOf(date, t);
  if (hours < 0.0 || hours >= 24.0) return std::nullopt;
  return hours;
}

}  // namespace

MoonTransits ComputeMoonTransits(AstronomyContext& context, const ObserverSite& site,
                                 const LocalDate& date) {
  return {Transit(context, site, date, 0.0), Transit(context, site, date, PI)};
}

}  // namespace marshwick
