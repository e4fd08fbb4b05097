/*
 * Finds when the Sun or the Moon rises and sets on a local date by repeated prediction. DayRiseSet
 * takes the body's place at local noon, turns it into sidereal times of rise and set, and hands
 * these to RefineEvent, first for the rise and then for the set. Each step there converts a
 * sidereal time into an offset from noon, recomputes the place at that moment and overwrites both
 * sidereal times. The order matters, since the set search starts from what the rise search left.
 * Places at noon may be shared between sites through the context, but refined ones are computed
 * afresh.
 */
#include "astronomy/rise_set.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "astronomy/sun.h"

namespace marshwick {

namespace {

// Ratio of the Moon's radius to the Earth's: turns parallax into semidiameter.
constexpr double MOON_RADIUS_RATIO = 0.27249;
// Aberration of the Sun's longitude, 20.4 seconds of arc.
constexpr double SUN_ABERRATION = 0.00009890199094634533;
constexpr double SOLAR_PER_SIDEREAL = 0.9972695677;
// A sidereal day in solar hours, 24 times the ratio above: the step by which an event moves to its
// neighbour on the previous or next turn of the sky.
constexpr double SIDEREAL_DAY_HOURS = 23.9344696248;
constexpr double CONVERGENCE_HOURS = 0.004166666666666667;
constexpr int LAST_STEP = 5;

void Progress(const AstronomyContext& context) {
  if (context.progressHook) context.progressHook();
}

// Assigns the flags, so earlier ones are replaced; whatever is not neverRises, degenerate
// included, is recorded as neverSets.
void SetNeverFlag(RiseSetStatus& status, Crossing crossing) {
  status.flags =
      crossing == Crossing::neverRises ? RiseSetStatus::neverRises : RiseSetStatus::neverSets;
}

}  // namespace

Crossing RiseSetSiderealTimes(AstronomyContext& context, double rightAscension, double declination,
                              double latitude, double altitudeOffset, double& lstRise,
                              double& lstSet) {
  AstronomyContext::LatitudeCache& latitudeCache = context.latitude;
  if (!latitudeCache.filled || latitudeCache.latitude != latitude) {
    latitudeCache.latitude = latitude;
    latitudeCache.sine = std::sin(latitude);
    latitudeCache.cosine = std::cos(latitude);
    latitudeCache.filled = true;
  }
  const double sinLat = latitudeCache.sine;
  const double cosLat = latitudeCache.cosine;
  const double cosDec = std::cos(declination);
  // Both cosines are divisors below, so a site or body at a pole leaves here, before the outputs
  // are touched.
  if (std::fabs(cosDec * cosLat) < 1e-10) return Crossing::degenerate;

  // This is the cosine of psi, which passes 1 for bodies that never cross: latitude 60 and
  // declination 40 degrees give 1.13. Unclamped, the arccosine would be NaN and the tests on q
  // would miss it.
  double x = sinLat / cosDec;
  if (x > 1.0) x = 1.0;
  if (x < -1.0) x = -1.0;
  const double psi = std::acos(x);
  const double y = altitudeOffset * std::sin(psi);
  const double q = -1.0 * sinLat * std::tan(declination + altitudeOffset * x) / cosLat;
  if (q < -1.0) return Crossing::neverSets;
  if (q > 1.0) return Crossing::neverRises;

  // On the equator with declination 0, q is 0 and the arccosine 6 h; y adds the 50 minutes of arc,
  // 3 min 20 s more on either side of the meridian.
  const double hourAngle = std::acos(q) + y;
  // With right ascension 2 h and hour angle 6 h, the rise is at -4 + 24 = 20 h and the set at 8 h.
  double rise = RadiansToHours(rightAscension - hourAngle) + 24.0;
  double set = RadiansToHours(rightAscension + hourAngle);
  ReduceRange(rise, 24.0);
  ReduceRange(set, 24.0);
  lstRise = rise;
  lstSet = set;
  return Crossing::normal;
}

namespace {

// Uses the exact bits as the key, so instants that differ in the last digit are separate entries.
std::uint64_t InstantKey(DayNumber dayNumber) {
  return std::bit_cast<std::uint64_t>(dayNumber);
}

// The body's right ascension and declination at the instant, with the Moon's parallax.
AstronomyContext::SharedPosition ApparentPlace(AstronomyContext& context, Body body,
                                               DayNumber dayNumber) {
  AstronomyContext::SharedPosition place;
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  if (body == Body::Sun) {
    double longitude = 0.0;
    double distance = 0.0;
    SunPosition(context, dayNumber, longitude, distance);
    Nutation(context, dayNumber, inObliquity, inLongitude);
    longitude = longitude + inLongitude - SUN_ABERRATION;
    // The nutation in obliquity is left to this call, which finds it in the context's cache. A
    // latitude of exactly +0 also spares it a sine and a cosine.
    EclipticToEquatorial(context, dayNumber, longitude, 0.0, place.rightAscension,
                         place.declination);
  } else {
    double longitude = 0.0;
    double latitude = 0.0;
    MoonPosition(context, dayNumber, longitude, latitude, place.parallax);
    Nutation(context, dayNumber, inObliquity, inLongitude);
    longitude = longitude + inLongitude;
    EclipticToEquatorial(context, dayNumber, longitude, latitude, place.rightAscension,
                         place.declination);
  }
  return place;
}

Crossing SiderealEventsOf(AstronomyContext& context, Body body,
                          const AstronomyContext::SharedPosition& place, const ObserverSite& site,
                          double& lstRise, double& lstSet) {
  double altitudeOffset = SunAltitudeOffset;
  if (body == Body::Moon) {
    // Set here rather than with the place, so it is updated even when the place comes from the
    // shared map.
    context.lastMoonParallax = static_cast<float>(place.parallax);
    // A parallax of 57 minutes of arc gives 50 + 15.5 - 57, about 8.5 minutes below the horizon.
    altitudeOffset =
        SunAltitudeOffset + MOON_RADIUS_RATIO * std::sin(place.parallax) - place.parallax;
  }
  return RiseSetSiderealTimes(context, place.rightAscension, place.declination, site.latitude,
                              altitudeOffset, lstRise, lstSet);
}

// BodySiderealEvents at an instant that other places share: the place of the body is kept in
// the context when it shares positions.
Crossing SharedSiderealEvents(AstronomyContext& context, Body body, DayNumber dayNumber,
                              const ObserverSite& site, double& lstRise, double& lstSet) {
  if (!context.sharePositions) {
    return BodySiderealEvents(context, body, dayNumber, site, lstRise, lstSet);
  }
  auto& shared = body == Body::Sun ? context.sharedSun : context.sharedMoon;
  // Only the place is kept, because the sidereal times depend on the site. Sun and Moon need
  // separate maps, as the key holds just the instant.
  const auto [entry, added] = shared.try_emplace(InstantKey(dayNumber));
  if (added) entry->second = ApparentPlace(context, body, dayNumber);
  return SiderealEventsOf(context, body, entry->second, site, lstRise, lstSet);
}

}  // namespace

Crossing BodySiderealEvents(AstronomyContext& context, Body body, DayNumber dayNumber,
                            const ObserverSite& site, double& lstRise, double& lstSet) {
  return SiderealEventsOf(context, body, ApparentPlace(context, body, dayNumber), site, lstRise,
                          lstSet);
}

RefinedEvent RefineEvent(AstronomyContext& context, Body body, RiseOrSet which, double lstNoon,
                         DayNumber noonDayNumber, const ObserverSite& site, double& lstRise,
                         double& lstSet) {
  RefinedEvent result;
  // Far from any possible offset, so the first step cannot pass as converged.
  double previous = 1000.0;
  int step = 1;
  while (step <= LAST_STEP) {
    Progress(context);
    const double lstEvent = which == RiseOrSet::Rise ? lstRise : lstSet;
    double dt = (lstEvent - lstNoon) * SOLAR_PER_SIDEREAL;
    // Picks the event nearest noon. With noon at 23 h and the event at 1 h sidereal time, dt is
    // -21.94, and adding a sidereal day gives 1.99 hours after noon.
    if (dt > 12.0) {
      dt -= SIDEREAL_DAY_HOURS;
    } else if (dt < -12.0) {
      dt += SIDEREAL_DAY_HOURS;
    }
    result.offset = dt;
    result.steps = step;
    // Without a crossing both sidereal times keep their last values, and the set search can still
    // start from them.
    result.crossing =
        BodySiderealEvents(context, body, noonDayNumber + dt / 24.0, site, lstRise, lstSet);
    Progress(context);
    if (result.crossing != Crossing::normal) break;
    if (std::fabs(dt - previous) < CONVERGENCE_HOURS) break;
    previous = dt;
    ++step;
  }
  // Only running out of steps leaves step at 6. A missing crossing also counts as found, so
  // callers must look at crossing too.
  result.found = step <= LAST_STEP;
  return result;
}

DayRiseSetResult DayRiseSet(AstronomyContext& context, Body body, DayNumber dayNumber,
                            const ObserverSite& site, double zone) {
  DayRiseSetResult result;
  const DayNumber dayStart = DayStart(dayNumber - zone / 24.0);
  // Noon in Universal Time: for zone 5 it is 17 hours after dayStart.
  const DayNumber noon = dayStart + (12.0 + zone) / 24.0;
  const double lstNoon = LocalSiderealTime(context, noon, site.eastLongitude);

  double lstRise = 0.0;
  double lstSet = 0.0;
  const Crossing atNoon = SharedSiderealEvents(context, body, noon, site, lstRise, lstSet);
  // No search is tried without a crossing at noon; the hours then keep their defaults, 0 and 24.
  if (atNoon != Crossing::normal) {
    SetNeverFlag(result.status, atNoon);
    return result;
  }

  // The set search continues from the sidereal times the rise search left.
  const RefinedEvent rise =
      RefineEvent(context, body, RiseOrSet::Rise, lstNoon, noon, site, lstRise, lstSet);
  if (rise.crossing != Crossing::normal) SetNeverFlag(result.status, rise.crossing);
  if (rise.found) {
    // The offset is signed: -5.5 gives 6.5, that is 06:30 on the local clock.
    result.riseHours = 12.0 + rise.offset;
  } else {
    result.status.flags |= RiseSetStatus::riseNotFound;
  }

  const RefinedEvent set =
      RefineEvent(context, body, RiseOrSet::Set, lstNoon, noon, site, lstRise, lstSet);
  if (set.crossing != Crossing::normal) SetNeverFlag(result.status, set.crossing);
  if (set.found) {
    result.setHours = 12.0 + set.offset;
  } else {
    result.status.flags |= RiseSetStatus::setNotFound;
  }
  return result;
}

}  // namespace marshwick
