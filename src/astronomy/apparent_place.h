// Apparent places of the Sun and the Moon, their hour angles, and the local date as a span of
// day numbers: the shared ground of the twilight, the Moon's transits and its phases.
#pragma once

#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"
#include "astronomy/rise_set.h"

namespace marshwick {

// A calendar date on a local clock: month 1-12, day 1-31, and the clock's zone in hours
// behind Greenwich, daylight saving already applied.
struct LocalDate {
  int year = 1994;
  int month = 1;
  int day = 1;
  double zone = 8.0;
};

// Day number of 00:00 on the local clock of the date; the date runs for one day from there.
DayNumber LocalMidnight(const LocalDate& date);

// Local clock hours of a day number on the clock of the date (0 at its midnight).
double LocalHoursOf(const LocalDate& date, DayNumber dayNumber);

// Right ascension in [0, 2pi) and declination, radians, geocentric and of the true equinox.
struct EquatorialPlace {
  double rightAscension = 0.0;
  double declination = 0.0;
};

// The Sun with nutation and aberration.
EquatorialPlace ApparentSunPlace(AstronomyContext& context, DayNumber dayNumber);
// The Moon with nutation, at the ephemeris time of the instant (see EphemerisDayNumber).
EquatorialPlace ApparentMoonPlace(AstronomyContext& context, DayNumber dayNumber);

// The Moon's apparent ecliptic longitude minus the Sun's, in [0, 2pi): 0 at new Moon, pi/2 at
// first quarter, pi at full Moon, 3pi/2 at last quarter.
double MoonSunLongitudeDifference(DayNumber dayNumber);

// Local hour angle of a place in the sky, radians in (-pi, pi]: negative east of the meridian.
double HourAngle(AstronomyContext& context, DayNumber dayNumber, const ObserverSite& site,
                 const EquatorialPlace& place);

// The difference between the uniform time of the Sun's and the Moon's theories and Universal
// Time (delta T), in seconds, for a year with fraction: the polynomials of Espenak and Meeus
// for 1900-2150. The Moon moves its own diameter in an hour, so its phases need it; the
// rise and set search of the chart keeps its Universal Time as it always has.
double DeltaTSeconds(double year);

// The instant on the theories' time scale that a Universal Time day number stands for.
DayNumber EphemerisDayNumber(DayNumber universalDayNumber);

// An angle brought into (-pi, pi].
double SignedAngle(double radians);

}  // namespace marshwick
