// The daily astronomy of a chart: sunrise, sunset, moonrise, moonset, moon illumination and
// moon nearness for four local dates, the day before the chosen date to two days after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "astronomy/apparent_place.h"
#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"
#include "astronomy/rise_set.h"
#include "date/prediction_date.h"
#include "locations/site.h"

namespace marshwick {

inline constexpr int ASTRONOMY_DAY_COUNT = 4;

// Local clock hours of one date. A rise not found is 0.0 and a set not found 24.0 (the body
// is up at midnight, or stays up until midnight). A body that stays down all day gets rise
// 24.0 and set 0.0, one that stays up gets 0.0 and 24.0.
struct DayEventTimes {
  double sunrise = 0.0;
  double sunset = 24.0;
  double moonrise = 0.0;
  double moonset = 24.0;
  // Hours by which the zone each time reads on lies west of the date's zone: 0 but on the
  // dates the clock changes, where an event before the change reads on the old time (+1 on
  // standard time before the spring change, -1 on daylight time before the autumn one).
  int sunriseZoneShift = 0;
  int sunsetZoneShift = 0;
  int moonriseZoneShift = 0;
  int moonsetZoneShift = 0;
};

struct AstronomyDays {
  std::array<DayEventTimes, ASTRONOMY_DAY_COUNT> events{};
  // Angular distance between Moon and Sun as a percentage of 180 degrees.
  std::array<float, ASTRONOMY_DAY_COUNT> illumination{};
  // About 0 when the Moon is farthest, about 1 when it is nearest.
  std::array<float, ASTRONOMY_DAY_COUNT> nearness{};
};

// Seconds since 1970 UTC of 16:00 local standard time (timeZone hours behind Greenwich) of
// the day before month (0 = January) and day of year: the chart's start.
std::int64_t ChartStartTime(int year, int month, int day, int timeZone);

// Whether day dayIndex of a chart starting at chartStartTime keeps daylight saving: the
// United States rule of that year on the Pacific clock, at the same clock time that day.
bool IsDaylightSavingDay(std::int64_t chartStartTime, int dayIndex);

// The zone of that day: timeZone, one hour less on daylight-saving days.
int DayZone(int timeZone, std::int64_t chartStartTime, int dayIndex);

// The zone of the chosen date (day 1) of the chart of month (0 = January) and day of year.
int ChosenDateZone(int timeZone, int year, int month, int day);

// Percentage of 180 degrees between the Moon (with nutation) and the Sun.
float MoonIlluminationAt(AstronomyContext& context, DayNumber dayNumber);

// A place's stored coordinates (degrees * 100 + minutes, north and west) as the observer.
ObserverSite ObserverFromStored(std::int16_t latitude, std::int16_t longitude);

// The instant of the table's first day: 14:24 UT of the day before month (0 = January) and
// day of year. For every zone from -9 to +14 hours its local date is that day.
DayNumber FirstTableInstant(int year, int month, int day);

// One day of the table.
struct AstronomyDay {
  DayEventTimes events;
  float illumination = 0.0f;
  float nearness = 0.0f;
};

// What a remembered day was computed for: the observer, the instant, and the zones of the
// date's clock (all one zone on a date without a change of the clock).
struct AstronomyDayKey {
  ObserverSite observer;
  DayNumber dayNumber = 0.0;
  double standardZone = 0.0;
  double openingZone = 0.0;
  double dayZone = 0.0;
  double closingZone = 0.0;

  bool operator==(const AstronomyDayKey& other) const {
    return observer.latitude == other.observer.latitude &&
           observer.eastLongitude == other.observer.eastLongitude && dayNumber == other.dayNumber &&
           standardZone == other.standardZone && openingZone == other.openingZone &&
           dayZone == other.dayZone && closingZone == other.closingZone;
  }
};

// Days already computed, by what they were computed for. A context that points to it computes
// each of those days once: a day it asks for again is the one it computed, so the results are
// the same as without it.
class AstronomyDayMemo {
 public:
  const AstronomyDay* Find(const AstronomyDayKey& key) const;
  void Keep(const AstronomyDayKey& key, const AstronomyDay& day);
  // How many days were computed and kept.
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    AstronomyDayKey key;
    AstronomyDay day;
  };
  std::vector<Entry> entries_;
};

// The day whose local date (in zone, daylight saving applied) is that of dayNumber: the
// Moon's illumination at dayNumber, the Sun's and the Moon's rise and set, and the Moon's
// nearness after its search. Taken from the context's day memo when it has the day.
AstronomyDay ComputeAstronomyDay(AstronomyContext& context, const ObserverSite& observer,
                                 DayNumber dayNumber, double zone);

// How the clock runs through one local date: the zone (hours behind Greenwich, daylight saving
// applied) at the midnight that opens it, the zone of the day (the one its 16:00 reading keeps),
// and the zone at the midnight that closes it. On the nights the clocks change the opening and
// closing zones differ, and the date lasts 23 or 25 hours.
struct DateClock {
  int standardZone = 8;       // the place's own zone, without daylight saving
  std::int64_t dayCount = 0;  // days since 1970-01-01 of the date
  int openingZone = 8;
  int dayZone = 8;
  int closingZone = 8;

  bool Switches() const { return openingZone != dayZone || closingZone != dayZone; }
};

// The clock of the date dayCount (days since 1970-01-01) at a place timeZone hours behind
// Greenwich, with dayZone the zone of that day as DayZone gives it.
DateClock DateClockOf(int timeZone, std::int64_t dayCount, int dayZone);

// The date of the clock as a local date: year, month 1-12 and day, its day zone and the zones
// at its two midnights.
LocalDate DateOfClock(const DateClock& clock);

// The local date year, month (1-12) and day at a place timeZone hours behind Greenwich whose
// day zone (its 16:00 reading, as DayZone gives it) is dayZone.
LocalDate DateOfClock(int timeZone, int year, int month, int day, int dayZone);

// Like ComputeAstronomyDay, for the date whose clock is given: each event is told on the date
// of its own instant, at the clock reading of that instant. On a date without a change of the
// clock this is ComputeAstronomyDay in the day's zone. On a switch date the events found
// before the change read on the old time and those after it on the new; an event that falls
// in the hour the spring change skips belongs to the date before or after, and on the autumn
// date an event in the hour after midnight (still on daylight time) counts on this date.
// Taken from the context's day memo when it has the date.
AstronomyDay ComputeAstronomyDate(AstronomyContext& context, const ObserverSite& observer,
                                  DayNumber dayNumber, const DateClock& clock);

// Days since 1970-01-01 of the date offset days after month (0 = January) and day of year.
std::int64_t DateDayCount(int year, int month, int day, int offset);

// Computes the four days for a place and chosen date of year.
void ComputeAstronomyDays(AstronomyContext& context, const CurrentSite& site,
                          const PredictionDateRecord& date, int year, std::int64_t chartStartTime,
                          AstronomyDays& days);
// The same in a context of its own.
void ComputeAstronomyDays(const CurrentSite& site, const PredictionDateRecord& date, int year,
                          std::int64_t chartStartTime, AstronomyDays& days);

}  // namespace marshwick
