// Rising and setting of the Sun and the Moon on one local date.
//
// An event is the moment the body's centre stands a small angle below the horizon: 50
// minutes of arc for the Sun (refraction and semidiameter), and for the Moon the same plus
// its semidiameter minus its horizontal parallax. The search starts from the position at
// local noon, predicts the event from sidereal times, recomputes the position at the
// prediction and repeats until two predictions agree within 15 seconds, for at most five
// steps.
#pragma once

#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"

namespace marshwick {

enum class Body { Sun, Moon };
enum class RiseOrSet { Rise, Set };

// Whether a body crosses the altitude of its event on a date.
enum class Crossing : int {
  normal = 0,
  neverRises = 1,  // stays below the event altitude
  neverSets = -1,  // stays above it
  degenerate = 2,  // site or body at a pole
};

// The outcome flags of one body's search on one date.
struct RiseSetStatus {
  static constexpr unsigned riseNotFound = 1;
  static constexpr unsigned setNotFound = 4;
  static constexpr unsigned neverRises = 64;
  static constexpr unsigned neverSets = 256;

  unsigned flags = 0;

  bool Has(unsigned flag) const { return (flags & flag) != 0; }
};

// The observer: latitude north positive, longitude east positive, radians.
struct ObserverSite {
  double latitude = 0.0;
  double eastLongitude = 0.0;
};

// Altitude offset of the Sun's events, radians below the horizon (50 minutes of arc).
inline constexpr double SunAltitudeOffset = 0.01454441043328608;

// Local sidereal times (hours [0, 24)) at which a body at right ascension and declination
// stands altitudeOffset below the horizon at the latitude. Without a crossing the two times
// are left as they were. The context keeps the sine and cosine of the last latitude.
Crossing RiseSetSiderealTimes(AstronomyContext& context, double rightAscension, double declination,
                              double latitude, double altitudeOffset, double& lstRise,
                              double& lstSet);

// The same for the body's position at the instant; the Moon's also sets the context's
// lastMoonParallax.
Crossing BodySiderealEvents(AstronomyContext& context, Body body, DayNumber dayNumber,
                            const ObserverSite& site, double& lstRise, double& lstSet);

struct RefinedEvent {
  double offset = 0.0;  // solar hours from local noon
  int steps = 0;        // position evaluations made
  bool found = false;   // converged, or stopped at a missing crossing
  Crossing crossing = Crossing::normal;
};

// Iterates one event from the current sidereal times, which it replaces with those of the
// last evaluation. Calls the context's progress hook twice per step.
RefinedEvent RefineEvent(AstronomyContext& context, Body body, RiseOrSet which, double lstNoon,
                         DayNumber noonDayNumber, const ObserverSite& site, double& lstRise,
                         double& lstSet);

struct DayRiseSetResult {
  double riseHours = 0.0;  // local clock hours, meaningful while the matching flag is clear
  double setHours = 24.0;
  RiseSetStatus status;
};

// Rise and set of the body on the local date of dayNumber in a zone (hours behind
// Greenwich, daylight saving already applied).
DayRiseSetResult DayRiseSet(AstronomyContext& context, Body body, DayNumber dayNumber,
                            const ObserverSite& site, double zone);

}  // namespace marshwick
