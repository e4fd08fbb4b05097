/*
 * Converts local dates to day numbers and back to clock readings, and computes where the Sun and
 * Moon appear at an instant. The clock functions all rest on LocalMidnight, given the date with
 * the zone that applies. Functions involving the Moon first shift the instant by delta T, while
 * the Sun's place and the hour angle take it as given. For right ascension and declination,
 * nutation is added to the ecliptic longitude before the conversion.
 */
#include "astronomy/apparent_place.h"

#include <cmath>

#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "astronomy/sun.h"
#include "date/local_clock.h"

namespace marshwick {

namespace {

// Aberration of the Sun's longitude, 20.4 seconds of arc.
constexpr double kSunAberration = 0.00009890199094634533;
constexpr double kDaysPerJulianYear = 365.25;
// Day number of 2000 January 1, 12:00 (J2000.0).
constexpr DayNumber kJ2000 = 36525.0;
// Day number of 1970 January 1, 00:00 UT.
constexpr DayNumber kUnixEpochDayNumber = 25567.5;

double SunApparentLongitude(AstronomyContext& context, DayNumber dayNumber) {
  double longitude = 0.0;
  double distance = 0.0;
  SunPosition(context, dayNumber, longitude, distance);
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  Nutation(context, dayNumber, inObliquity, inLongitude);
  return longitude + inLongitude - kSunAberration;
}

}  // namespace

// The zone is added because it counts hours behind Greenwich: in zone 8 the date begins at 08:00
// Universal Time.
DayNumber LocalMidnight(const LocalDate& date) {
  return DayNumberFromDate(static_cast<std::int16_t>(date.month), static_cast<double>(date.day),
                           static_cast<std::int16_t>(date.year)) +
         date.zone / 24.0;
}

double LocalHoursOf(const LocalDate& date, DayNumber dayNumber) {
  return (dayNumber - LocalMidnight(date)) * 24.0;
}

namespace {

LocalDate InZone(const LocalDate& date, double zone) {
  return {date.year, date.month, date.day, zone, zone, zone};
}

}  // namespace

DayNumber DateOpens(const LocalDate& date) {
  return LocalMidnight(InZone(date, date.openingZone));
}

// Taking the midnight in the closing zone gives a switch date its length: opening zone 8 and
// closing zone 7 make 24 + 7 - 8 = 23 hours.
DayNumber DateCloses(const LocalDate& date) {
  return LocalMidnight(InZone(date, date.closingZone)) + 1.0;
}

std::optional<DateReading> ReadDateClock(const LocalDate& date, DayNumber dayNumber) {
  if (!date.Switches()) {
    const double hours = LocalHoursOf(date, dayNumber);
    if (hours < 0.0 || hours >= 24.0) return std::nullopt;
    return DateReading{hours, 0};
  }
  if (dayNumber < DateOpens(date) || dayNumber >= DateCloses(date)) return std::nullopt;
  // The place's standard zone is the larger of the two; the local clock says whether
  // daylight saving holds at the minute, on the standard clock, the instant is told at.
  const double standardZone = std::fmax(date.openingZone, date.closingZone);
  // Minutes since 1970 on the standard clock, rounded before the daylight saving test, so 01:59:40
  // counts as 02:00.
  const double standardMinutes =
      std::round((dayNumber - kUnixEpochDayNumber) * 1440.0 - standardZone * 60.0);
  const double zone = DaylightSavingInForce(static_cast<std::int64_t>(standardMinutes) * 60)
                          ? standardZone - 1.0
                          : standardZone;
  // Hours count from midnight in the chosen zone, not from the opening: where zone 8 gives way to
  // 7, the instant two hours after the opening reads 3.0.
  return DateReading{LocalHoursOf(InZone(date, zone), dayNumber),
                     static_cast<int>(zone - date.zone)};
}

// The shift separates the two passes of a repeated hour: with date.zone 8, 1.5 hours at shift -1
// falls one hour before 1.5 at shift 0.
DayNumber InstantOfReading(const LocalDate& date, const DateReading& reading) {
  return LocalMidnight(InZone(date, date.zone + reading.zoneShift)) + reading.hours / 24.0;
}

EquatorialPlace ApparentSunPlace(AstronomyContext& context, DayNumber dayNumber) {
  EquatorialPlace place;
  EclipticToEquatorial(context, dayNumber, SunApparentLongitude(context, dayNumber), 0.0,
                       place.rightAscension, place.declination);
  return place;
}

EquatorialPlace ApparentMoonPlace(AstronomyContext& context, DayNumber dayNumber) {
  const DayNumber ephemeris = EphemerisDayNumber(dayNumber);
  double longitude = 0.0;
  double latitude = 0.0;
  MoonDirection(context, ephemeris, longitude, latitude);
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  Nutation(context, ephemeris, inObliquity, inLongitude);
  EquatorialPlace place;
  EclipticToEquatorial(context, ephemeris, longitude + inLongitude, latitude, place.rightAscension,
                       place.declination);
  return place;
}

double MoonSunLongitudeDifference(DayNumber dayNumber) {
  // Nutation moves both longitudes alike and drops out of the difference.
  const DayNumber ephemeris = EphemerisDayNumber(dayNumber);
  double moonLongitude = 0.0;
  double moonLatitude = 0.0;
  MoonDirection(ephemeris, moonLongitude, moonLatitude);
  double sunLongitude = 0.0;
  double sunDistance = 0.0;
  SunPosition(ephemeris, sunLongitude, sunDistance);
  // The subtraction can go negative: the Moon at 10 degrees and the Sun at 350 give -340, which
  // reduces to 20.
  double difference = moonLongitude - (sunLongitude - kSunAberration);
  ReduceRange(difference, kFullTurn);
  return difference;
}

double HourAngle(AstronomyContext& context, DayNumber dayNumber, const ObserverSite& site,
                 const EquatorialPlace& place) {
  const double localSidereal = LocalSiderealTime(context, dayNumber, site.eastLongitude);
  // Sidereal hours become degrees at 15 each: 1 hour against a right ascension of 350 degrees
  // gives -335, folded to 25.
  return SignedAngle(DegreesToRadians(localSidereal * 15.0) - place.rightAscension);
}

// The tests must stay in ascending order, since each relies on the earlier ones having failed; a
// boundary year takes the later polynomial, and t restarts from each piece's own base year.
double DeltaTSeconds(double year) {
  if (year < 1920.0) {
    const double t = year - 1900.0;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
           0.000197 * t * t * t * t;
  }
  if (year < 1941.0) {
    const double t = year - 1920.0;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (year < 1961.0) {
    const double t = year - 1950.0;
    return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
  }
  if (year < 1986.0) {
    const double t = year - 1975.0;
    return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
  }
  if (year < 2005.0) {
    const double t = year - 2000.0;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
  }
  if (year < 2050.0) {
    const double t = year - 2000.0;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  // The last term makes the pieces meet: at 2050, u is 2.3 and -20 + 169.28 - 56.28 gives 93.0, as
  // the previous polynomial does.
  const double u = (year - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - year);
}

DayNumber EphemerisDayNumber(DayNumber universalDayNumber) {
  const double year = 2000.0 + (universalDayNumber - kJ2000) / kDaysPerJulianYear;
  return universalDayNumber + DeltaTSeconds(year) / 86400.0;
}

double SignedAngle(double radians) {
  double angle = std::remainder(radians, kFullTurn);
  // std::remainder can return either end of the half turn, so -pi is moved to pi to give that
  // direction a single value.
  if (angle <= -PI) angle += kFullTurn;
  return angle;
}

}  // namespace marshwick
