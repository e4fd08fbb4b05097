// Apparent places of the Sun and the Moon, their hour angles, and the local date as a span of
// day numbers: the shared ground of the twilight, the Moon's transits and its phases.
#pragma once

#include <optional>

#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"
#include "astronomy/rise_set.h"

namespace marshwick {

// A calendar date on a local clock: month 1-12, day 1-31, and the clock's zone in hours
// behind Greenwich, daylight saving already applied: the zone of the date's 16:00 reading.
// On a date the clock changes, the zones in force at the midnight that opens it and at the one
// that closes it differ, and the date lasts 23 or 25 hours (see DateOfClock); on every other
// date both are zone.
struct LocalDate {
  int year = 1994;
  int month = 1;
  int day = 1;
  double zone = 8.0;
  double openingZone = zone;
  double closingZone = zone;

  bool Switches() const { return openingZone != closingZone; }
};

// Day number of 00:00 on the local clock of the date in its zone.
DayNumber LocalMidnight(const LocalDate& date);

// Local clock hours of a day number on the clock of the date in its zone (0 at its midnight).
double LocalHoursOf(const LocalDate& date, DayNumber dayNumber);

// The first instant of the date, its midnight on the clock then in force, and the instant
// after its last, the next midnight.
DayNumber DateOpens(const LocalDate& date);
DayNumber DateCloses(const LocalDate& date);

// A time of the date as its clock reads it at the instant: standard time before the change
// and daylight time after it (or the reverse), so hours after the clock's midnight and the
// hours by which the zone of that reading lies west of the date's zone (0 but before the
// change on a switch date).
struct DateReading {
  double hours = 0.0;
  int zoneShift = 0;
};

// The reading of an instant within the date; empty for an instant before its opening midnight
// or from its closing one on. The clock is read at the minute the time is told at, as the
// daily table reads its events: a time a few seconds before the change reads on the new time.
std::optional<DateReading> ReadDateClock(const LocalDate& date, DayNumber dayNumber);

// The instant of a reading of the date's clock.
DayNumber InstantOfReading(const LocalDate& date, const DateReading& reading);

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
