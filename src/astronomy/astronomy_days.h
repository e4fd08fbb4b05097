// The daily astronomy of a chart: sunrise, sunset, moonrise, moonset, moon illumination and
// moon nearness for four local dates, the day before the chosen date to two days after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
};

struct AstronomyDays {
  std::array<DayEventTimes, ASTRONOMY_DAY_COUNT> events{};
  // Angular distance between Moon and Sun as a percentage of 180 degrees.
  std::array<float, ASTRONOMY_DAY_COUNT> illumination{};
  // About 0 when the Moon is farthest, about 1 when it is nearest.
  std::array<float, ASTRONOMY_DAY_COUNT> nearness{};
};

// The chart's tables, filled by ComputeAstronomyDays.
extern std::array<DayEventTimes, ASTRONOMY_DAY_COUNT> DayEvents;
extern std::array<float, ASTRONOMY_DAY_COUNT> MoonIllumination;
extern std::array<float, ASTRONOMY_DAY_COUNT> MoonNearness;

// Seconds since 1970 UTC of 16:00 local standard time (timeZone hours behind Greenwich) of
// the day before month (0 = January) and day of the prediction year: the chart's start.
std::int64_t ChartStartTime(int month, int day, int timeZone);

// Whether day dayIndex of a chart starting at chartStartTime keeps daylight saving: the
// United States rule of that year on the Pacific clock, at the same clock time that day.
bool IsDaylightSavingDay(std::int64_t chartStartTime, int dayIndex);

// The zone of that day: timeZone, one hour less on daylight-saving days.
int DayZone(int timeZone, std::int64_t chartStartTime, int dayIndex);

// The zone of the chosen date (day 1) of the chart of month (0 = January) and day.
int ChosenDateZone(int timeZone, int month, int day);

// Percentage of 180 degrees between the Moon (with nutation) and the Sun.
float MoonIlluminationAt(AstronomyContext& context, DayNumber dayNumber);

// A place's stored coordinates (degrees * 100 + minutes, north and west) as the observer.
ObserverSite ObserverFromStored(std::int16_t latitude, std::int16_t longitude);

// The instant of the table's first day: 14:24 UT of the day before month (0 = January) and
// day of the prediction year. For every zone from -9 to +14 hours its local date is that day.
DayNumber FirstTableInstant(int month, int day);

// One day of the table.
struct AstronomyDay {
  DayEventTimes events;
  float illumination = 0.0f;
  float nearness = 0.0f;
};

// Days already computed, by observer, instant and zone. A context that points to it computes
// each of those days once: a day it asks for again is the one it computed, so the results are
// the same as without it.
class AstronomyDayMemo {
 public:
  const AstronomyDay* Find(const ObserverSite& observer, DayNumber dayNumber, double zone) const;
  void Keep(const ObserverSite& observer, DayNumber dayNumber, double zone,
            const AstronomyDay& day);
  // How many days were computed and kept.
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    ObserverSite observer;
    DayNumber dayNumber = 0.0;
    double zone = 0.0;
    AstronomyDay day;
  };
  std::vector<Entry> entries_;
};

// The day whose local date (in zone, daylight saving applied) is that of dayNumber: the
// Moon's illumination at dayNumber, the Sun's and the Moon's rise and set, and the Moon's
// nearness after its search. Taken from the context's day memo when it has the day.
AstronomyDay ComputeAstronomyDay(AstronomyContext& context, const ObserverSite& observer,
                                 DayNumber dayNumber, double zone);

// Computes the four days for a place and chosen date.
void ComputeAstronomyDays(AstronomyContext& context, const CurrentSite& site,
                          const PredictionDateRecord& date, std::int64_t chartStartTime,
                          AstronomyDays& days);
// The same in a context of its own.
void ComputeAstronomyDays(const CurrentSite& site, const PredictionDateRecord& date,
                          std::int64_t chartStartTime, AstronomyDays& days);

// Computes the four days for Site and PredictionDate into DayEvents, MoonIllumination and
// MoonNearness.
void ComputeAstronomyDays(AstronomyContext& context, std::int64_t chartStartTime);

}  // namespace marshwick
