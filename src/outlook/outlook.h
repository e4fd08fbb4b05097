// A month's outlook: for every day of a month, the day's rating and best periods read from the
// activity curve of that date's chart, with the day's sun and moon events and, at a coastal
// place, its high and low tides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/moon_phases.h"
#include "locations/site.h"

namespace marshwick::outlook {

// Share of the day's highest point at or above which the curve counts as a best period.
inline constexpr double kBestPeriodShare = 0.75;
// Minutes of one chart column.
inline constexpr int kColumnMinutes = 6;

// A clock time of the date: minutes after its midnight (1440 is the midnight that ends it).
// When the clocks go back the hour after 1:00 is read twice, first on daylight time and then
// on standard time; a reading in that hour says which of the two it is.
struct ClockMinutes {
  int minutes = 0;
  bool repeatedHour = false;  // the reading occurs twice on the date
  bool daylight = false;      // and this one is on daylight time (the first of the two)
  int Hour() const { return minutes / 60; }
  int Minute() const { return minutes % 60; }
};

struct BestPeriod {
  ClockMinutes start;
  ClockMinutes end;     // the last column's reading plus one column
  int firstColumn = 0;  // chart columns of the run
  int lastColumn = 0;
  std::int64_t startClock = 0;  // the chart clock of the first column
  std::int64_t endClock = 0;    // and of the end, one column after the last
};

struct TideTurn {
  bool high = false;
  ClockMinutes time;
  int column = 0;
  double heightFeet = 0.0;  // above the station datum, after the place's height ratio
  std::int64_t clock = 0;   // the chart clock of the turn, to the minute (0: its column's)
};

// An event hour as the astronomy gives it; found is false for a rise or set that the search
// did not find (the body is up at midnight, or stays up until midnight).
struct EventTime {
  bool found = false;
  double hours = 0.0;
  int zoneShift = 0;  // hours the zone of the reading lies west of the date's (see DayEventTimes)
};

// A principal phase of the Moon that falls in the month, on the local clock.
struct PhaseInstant {
  MoonPhase phase = MoonPhase::newMoon;
  std::int64_t utcSeconds = 0;  // since 1970 UTC
  int day = 1;                  // the local date in the month
  double hours = 0.0;           // local clock hours of that date
  int zone = 8;                 // hours behind Greenwich of the clock at the instant
};

struct DayOutlook {
  int year = 0;
  int month = 1;  // 1-12
  int day = 1;
  int weekday = 0;           // 0 = Sunday
  double peak = 0.0;         // the day's highest point of the curve, pixels above its baseline
  double ratingValue = 0.0;  // peak on the chart's 0-100 scale, capped at 100
  int rating = 0;            // ratingValue rounded to the nearest whole number
  std::vector<BestPeriod> periods;
  EventTime sunrise, sunset, moonrise, moonset;
  float moonIllumination = 0.0F;  // per cent of 180 degrees between Moon and Sun
  double moonLitFraction = 0.0;   // the Moon's true lit fraction at 12:00, 0-1
  std::string_view moonPhase;     // the phase's name on the date
  std::vector<TideTurn> tides;
  // Hours behind Greenwich of the date's clock, daylight saving applied: the clock of every
  // hour of the date.
  int zone = 8;
  // Local clock hours of the date, empty where the event does not happen on it: civil
  // twilight, shooting light (half an hour before sunrise to half an hour after sunset) and
  // the Moon's upper and lower meridian transits.
  std::optional<double> civilDawn, civilDusk;
  std::optional<double> shootingLightStart, shootingLightEnd;
  std::optional<double> moonOverhead, moonUnderfoot;
  // Hours the zone each of those reads on lies west of the date's (see DateReading): 0 but on
  // a date the clock changes, for a time before the change.
  int civilDawnZoneShift = 0, civilDuskZoneShift = 0;
  int shootingLightStartZoneShift = 0, shootingLightEndZoneShift = 0;
  int moonOverheadZoneShift = 0, moonUnderfootZoneShift = 0;
  // The principal phase whose instant falls on the date (ComputeMonthOutlook).
  std::optional<PhaseInstant> principalPhase;
};

struct MonthOutlook {
  std::string place;     // the place's displayed name
  std::string area;      // its area, or empty
  int latitude = 0;      // degrees * 100 + minutes, north
  int longitude = 0;     // degrees * 100 + minutes, west
  bool coastal = false;  // tides are given
  int year = 0;
  int month = 1;  // 1-12
  std::vector<DayOutlook> days;
  std::vector<PhaseInstant> moonPhases;  // in time order
};

// Whether the program can predict the given year (1901-2099); false with a message when not.
[[nodiscard]] bool SupportsYear(int year, std::string& error);

// The outlook of one day at a place: computes that date's chart as it first opens on a VGA
// screen, without drawing its picture, and reads its curve. month is 1-12.
[[nodiscard]] bool ComputeDayOutlook(const CurrentSite& site, int year, int month, int day,
                                     DayOutlook& outlook, std::string& error);

// The principal phases of the Moon whose instant falls in the month on the clock of a place
// timeZone hours behind Greenwich in standard time, with daylight saving as the local clock
// keeps it.
std::vector<PhaseInstant> MonthMoonPhases(int year, int month, int timeZone);

// Every day of the month at a place, each date's astronomy computed once. A day's moonPhase is
// the principal phase that falls on it, otherwise crescent or gibbous at its 12:00.
[[nodiscard]] bool ComputeMonthOutlook(const CurrentSite& site, int year, int month,
                                       MonthOutlook& outlook, std::string& error);

// The part of the outlook that comes from the curve alone: the peak of the values over the
// given columns, the rating on the 0-100 scale for a curve of curveHeight pixels per unit,
// and the runs of columns at or above kBestPeriodShare of the peak, as index ranges into
// values (first, last). No runs when the peak is not above 0.
struct CurveReading {
  double peak = 0.0;
  double ratingValue = 0.0;
  std::vector<std::pair<int, int>> runs;
};
CurveReading ReadCurve(const std::vector<float>& values, double curveHeight);

// Indices i of heights with heights[i] above (or below) both neighbours: the tide's turning
// points as the chart marks them. The first and last heights have no turning point.
struct TurningPoint {
  int index = 0;
  bool high = false;
};
std::vector<TurningPoint> FindTurningPoints(const std::vector<float>& heights);

// Heights of the chart's table method wobble by about a hundredth of a foot; a reversal of
// the tide smaller than that is the table's rounding, not a turn.
inline constexpr double kTideNoiseFeet = 0.01;

// The turns of the tide as the outlook lists them: the chart's turning points, where a run of
// them lies within noise of each other in height (slack water read through the table's
// rounding) taken together. Such a run of an odd count is one turn of its first point's kind,
// at the vertex of a parabola fitted to its columns and two on either side, with the most
// extreme height of that kind; a run of an even count is no turn at all. column is fractional.
struct TideTurnPoint {
  double column = 0.0;
  bool high = false;
  float height = 0.0F;
};
std::vector<TideTurnPoint> FindTideTurns(const std::vector<float>& heights, double noise);

// "Sun" .. "Sat".
const char* WeekdayName(int weekday);
// Weekday (0 = Sunday) of a date of the Gregorian calendar.
int WeekdayOf(int year, int month, int day);
// "HH:MM"; 1440 gives "24:00". A reading in the repeated hour carries its zone in the same
// word, so that lists split at spaces keep working: "01:18PDT", "01:06PST".
std::string FormatMinutes(ClockMinutes time);
// The reading of a chart clock value as minutes of its date, with the repeated hour marked.
ClockMinutes MinutesAt(std::int64_t clock);
// Minutes from the start of a period to its end: its true length, also across a change of the
// clock.
int PeriodMinutes(const BestPeriod& period);
// "HH:MM" of an event hour, rounded as the chart rounds it.
std::string FormatEventTime(double hours);

}  // namespace marshwick::outlook
