#include "astronomy/astronomy_days.h"

#include <bit>
#include <chrono>
#include <cmath>

#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "astronomy/rise_set.h"
#include "astronomy/sun.h"
#include "date/local_clock.h"

namespace marshwick {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Degrees * 100 + minutes as an angle in radians.
double StoredAngleToRadians(std::int16_t value) {
  const int degrees = value / 100;
  return DegreesToRadians(degrees + (value / 100.0 - degrees) / 0.6);
}

float NearnessOf(float parallax) {
  return static_cast<float>((static_cast<double>(parallax) - 0.0156) / 0.0023);
}

// Rise and set hours for the table, with the not-found and no-crossing conventions.
void StoreEvents(const DayRiseSetResult& result, double& rise, double& set) {
  if (result.status.Has(RiseSetStatus::neverRises)) {
    rise = 24.0;
    set = 0.0;
    return;
  }
  if (result.status.Has(RiseSetStatus::neverSets)) {
    rise = 0.0;
    set = 24.0;
    return;
  }
  rise = result.status.Has(RiseSetStatus::riseNotFound) ? 0.0 : result.riseHours;
  set = result.status.Has(RiseSetStatus::setNotFound) ? 24.0 : result.setHours;
}

}  // namespace

std::int64_t ChartStartTime(int year, int month, int day, int timeZone) {
  using namespace std::chrono;
  const sys_days chosen = std::chrono::year{year} / (month + 1) / day;
  const std::int64_t dayBefore = (chosen - days{1}).time_since_epoch().count();
  return dayBefore * kSecondsPerDay + (16 + timeZone) * 3600;
}

bool IsDaylightSavingDay(std::int64_t chartStartTime, int dayIndex) {
  return ReadLocalClock(chartStartTime + dayIndex * kSecondsPerDay).daylightSaving;
}

int DayZone(int timeZone, std::int64_t chartStartTime, int dayIndex) {
  return IsDaylightSavingDay(chartStartTime, dayIndex) ? timeZone - 1 : timeZone;
}

int ChosenDateZone(int timeZone, int year, int month, int day) {
  return DayZone(timeZone, ChartStartTime(year, month, day, timeZone), 1);
}

namespace {

float ComputeMoonIllumination(AstronomyContext& context, DayNumber dayNumber) {
  double moonLongitude = 0.0;
  double moonLatitude = 0.0;
  double parallax = 0.0;
  MoonPosition(context, dayNumber, moonLongitude, moonLatitude, parallax);
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  Nutation(context, dayNumber, inObliquity, inLongitude);
  moonLongitude += inLongitude;
  ReduceRange(moonLongitude, kFullTurn);

  double sunLongitude = 0.0;
  double sunDistance = 0.0;
  SunPosition(context, dayNumber, sunLongitude, sunDistance);

  const double elongation =
      std::acos(std::cos(moonLatitude) * std::cos(moonLongitude - sunLongitude));
  return static_cast<float>(std::fabs(elongation) / PI * 100.0);
}

}  // namespace

float MoonIlluminationAt(AstronomyContext& context, DayNumber dayNumber) {
  // Every place asks for the same instants: kept for the next place when the context shares.
  if (!context.sharePositions) return ComputeMoonIllumination(context, dayNumber);
  const auto [entry, added] =
      context.sharedIllumination.try_emplace(std::bit_cast<std::uint64_t>(dayNumber));
  if (added) entry->second = ComputeMoonIllumination(context, dayNumber);
  return entry->second;
}

ObserverSite ObserverFromStored(std::int16_t latitude, std::int16_t longitude) {
  return {StoredAngleToRadians(latitude), -StoredAngleToRadians(longitude)};
}

DayNumber FirstTableInstant(int year, int month, int day) {
  return DayNumberFromDate(static_cast<std::int16_t>(month + 1), static_cast<double>(day),
                           static_cast<std::int16_t>(year)) -
         0.4;
}

const AstronomyDay* AstronomyDayMemo::Find(const AstronomyDayKey& key) const {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return &entry.day;
  }
  return nullptr;
}

void AstronomyDayMemo::Keep(const AstronomyDayKey& key, const AstronomyDay& day) {
  entries_.push_back({key, day});
}

AstronomyDay ComputeAstronomyDay(AstronomyContext& context, const ObserverSite& observer,
                                 DayNumber dayNumber, double zone) {
  const AstronomyDayKey key{observer, dayNumber, zone, zone, zone, zone};
  if (context.dayMemo != nullptr) {
    if (const AstronomyDay* known = context.dayMemo->Find(key)) return *known;
  }
  AstronomyDay day;
  day.illumination = MoonIlluminationAt(context, dayNumber);
  StoreEvents(DayRiseSet(context, Body::Sun, dayNumber, observer, zone), day.events.sunrise,
              day.events.sunset);
  const DayRiseSetResult moon = DayRiseSet(context, Body::Moon, dayNumber, observer, zone);
  day.nearness = NearnessOf(context.lastMoonParallax);
  StoreEvents(moon, day.events.moonrise, day.events.moonset);
  if (context.dayMemo != nullptr) context.dayMemo->Keep(key, day);
  return day;
}

namespace {

// The zone in force at a local standard time of the place's clock.
int ZoneAt(int standardZone, std::int64_t localStandardSeconds) {
  return DaylightSavingInForce(localStandardSeconds) ? standardZone - 1 : standardZone;
}

// One event of a search made in a zone, placed on the date's clock.
struct PlacedEvent {
  bool onDate = false;  // found, and its instant lies within the date
  double hours = 0.0;   // the clock reading of the instant
  int zoneShift = 0;    // the zone of that reading less the day's zone
};

PlacedEvent PlaceEvent(const DateClock& clock, int searchZone, bool found, double hours) {
  if (!found) return {};
  // Hours after the date's midnight of standard time, and the date's bounds on that scale.
  const double standardHours = hours - (clock.standardZone - searchZone);
  const double opens = -(clock.standardZone - clock.openingZone);
  const double closes = 24.0 - (clock.standardZone - clock.closingZone);
  if (standardHours < opens || standardHours >= closes) return {};
  // The clock is read at the minute the event is told at: an event a few seconds before the
  // spring change, told as 2:00, reads 3:00 on the new time, as the clock does.
  const auto seconds = static_cast<std::int64_t>(std::lround(standardHours * 60.0)) * 60;
  const int zone = ZoneAt(clock.standardZone, clock.dayCount * kSecondsPerDay + seconds);
  // Unchanged when the search's zone is the one in force at the instant.
  return {true, hours + (searchZone - zone), zone - clock.dayZone};
}

// A switch date's rise and set, with the zones their readings are on.
struct SwitchDateEvents {
  DayRiseSetResult result;
  int riseZoneShift = 0;
  int setZoneShift = 0;
};

// The rise and set of one body on a switch date: the search in the day's zone where it finds
// the event within the date, otherwise the search in the other zone of the date.
SwitchDateEvents SwitchDateRiseSet(const DateClock& clock, const DayRiseSetResult& other,
                                   int otherZone, const DayRiseSetResult& own) {
  if (own.status.Has(RiseSetStatus::neverRises) || own.status.Has(RiseSetStatus::neverSets)) {
    return {own};
  }
  SwitchDateEvents events;
  DayRiseSetResult& result = events.result;
  const auto choose = [&](bool ownFound, double ownHours, bool otherFound, double otherHours,
                          unsigned notFound, double& hours, int& zoneShift) {
    const PlacedEvent first = PlaceEvent(clock, clock.dayZone, ownFound, ownHours);
    const PlacedEvent second = PlaceEvent(clock, otherZone, otherFound, otherHours);
    if (first.onDate) {
      hours = first.hours;
      zoneShift = first.zoneShift;
    } else if (second.onDate) {
      hours = second.hours;
      zoneShift = second.zoneShift;
    } else {
      result.status.flags |= notFound;
    }
  };
  const bool otherNever =
      other.status.Has(RiseSetStatus::neverRises) || other.status.Has(RiseSetStatus::neverSets);
  choose(!own.status.Has(RiseSetStatus::riseNotFound), own.riseHours,
         !otherNever && !other.status.Has(RiseSetStatus::riseNotFound), other.riseHours,
         RiseSetStatus::riseNotFound, result.riseHours, events.riseZoneShift);
  choose(!own.status.Has(RiseSetStatus::setNotFound), own.setHours,
         !otherNever && !other.status.Has(RiseSetStatus::setNotFound), other.setHours,
         RiseSetStatus::setNotFound, result.setHours, events.setZoneShift);
  return events;
}

}  // namespace

DateClock DateClockOf(int timeZone, std::int64_t dayCount, int dayZone) {
  // A date opens at its midnight on the clock in force then: an hour before the midnight of
  // standard time while daylight saving holds.
  const auto openingZone = [timeZone](std::int64_t count) {
    return ZoneAt(timeZone, count * kSecondsPerDay - 3600);
  };
  DateClock clock;
  clock.standardZone = timeZone;
  clock.dayCount = dayCount;
  clock.openingZone = openingZone(dayCount);
  clock.dayZone = dayZone;
  clock.closingZone = openingZone(dayCount + 1);
  return clock;
}

LocalDate DateOfClock(const DateClock& clock) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{clock.dayCount}}};
  return {static_cast<int>(date.year()),          static_cast<int>(unsigned{date.month()}),
          static_cast<int>(unsigned{date.day()}), static_cast<double>(clock.dayZone),
          static_cast<double>(clock.openingZone), static_cast<double>(clock.closingZone)};
}

LocalDate DateOfClock(int timeZone, int year, int month, int day, int dayZone) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  return DateOfClock(DateClockOf(timeZone, date.time_since_epoch().count(), dayZone));
}

AstronomyDay ComputeAstronomyDate(AstronomyContext& context, const ObserverSite& observer,
                                  DayNumber dayNumber, const DateClock& clock) {
  if (!clock.Switches()) return ComputeAstronomyDay(context, observer, dayNumber, clock.dayZone);
  const AstronomyDayKey key{observer,
                            dayNumber,
                            static_cast<double>(clock.standardZone),
                            static_cast<double>(clock.openingZone),
                            static_cast<double>(clock.dayZone),
                            static_cast<double>(clock.closingZone)};
  if (context.dayMemo != nullptr) {
    if (const AstronomyDay* known = context.dayMemo->Find(key)) return *known;
  }
  const int otherZone = clock.openingZone != clock.dayZone ? clock.openingZone : clock.closingZone;
  // The other zone's searches first, so that the Moon's nearness is the day's zone's, as on
  // every other date.
  const DayRiseSetResult otherSun = DayRiseSet(context, Body::Sun, dayNumber, observer, otherZone);
  const DayRiseSetResult otherMoon =
      DayRiseSet(context, Body::Moon, dayNumber, observer, otherZone);
  AstronomyDay day;
  day.illumination = MoonIlluminationAt(context, dayNumber);
  const DayRiseSetResult sun = DayRiseSet(context, Body::Sun, dayNumber, observer, clock.dayZone);
  const SwitchDateEvents sunEvents = SwitchDateRiseSet(clock, otherSun, otherZone, sun);
  StoreEvents(sunEvents.result, day.events.sunrise, day.events.sunset);
  day.events.sunriseZoneShift = sunEvents.riseZoneShift;
  day.events.sunsetZoneShift = sunEvents.setZoneShift;
  const DayRiseSetResult moon = DayRiseSet(context, Body::Moon, dayNumber, observer, clock.dayZone);
  day.nearness = NearnessOf(context.lastMoonParallax);
  const SwitchDateEvents moonEvents = SwitchDateRiseSet(clock, otherMoon, otherZone, moon);
  StoreEvents(moonEvents.result, day.events.moonrise, day.events.moonset);
  day.events.moonriseZoneShift = moonEvents.riseZoneShift;
  day.events.moonsetZoneShift = moonEvents.setZoneShift;
  if (context.dayMemo != nullptr) context.dayMemo->Keep(key, day);
  return day;
}

std::int64_t DateDayCount(int year, int month, int day, int offset) {
  using namespace std::chrono;
  const sys_days date = std::chrono::year{year} / (month + 1) / day;
  return (date + days{offset}).time_since_epoch().count();
}

void ComputeAstronomyDays(AstronomyContext& context, const CurrentSite& site,
                          const PredictionDateRecord& date, int year, std::int64_t chartStartTime,
                          AstronomyDays& days) {
  const ObserverSite observer = ObserverFromStored(site.latitude, site.longitude);
  DayNumber d = FirstTableInstant(year, date.month, date.day);
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const DateClock clock =
        DateClockOf(site.timeZone, DateDayCount(year, date.month, date.day, i - 1),
                    DayZone(site.timeZone, chartStartTime, i));
    const AstronomyDay day = ComputeAstronomyDate(context, observer, d, clock);
    days.events[u] = day.events;
    days.illumination[u] = day.illumination;
    days.nearness[u] = day.nearness;
    d += 1.0;
  }
}

void ComputeAstronomyDays(const CurrentSite& site, const PredictionDateRecord& date, int year,
                          std::int64_t chartStartTime, AstronomyDays& days) {
  AstronomyContext context;
  ComputeAstronomyDays(context, site, date, year, chartStartTime, days);
}

}  // namespace marshwick
