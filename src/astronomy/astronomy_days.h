// The daily astronomy of a chart: sunrise, sunset, moonrise, moonset, moon illumination and
// moon nearness for four local dates, the day before the chosen date to two days after it.
#pragma once

#include <array>
#include <cstdint>

#include "astronomy/day_number.h"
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

// Percentage of 180 degrees between the Moon (with nutation) and the Sun.
float MoonIlluminationAt(DayNumber dayNumber);

// Computes the four days for a place and chosen date.
void ComputeAstronomyDays(const CurrentSite& site, const PredictionDateRecord& date,
                          std::int64_t chartStartTime, AstronomyDays& days);

// Computes the four days for Site and PredictionDate into DayEvents, MoonIllumination and
// MoonNearness.
void ComputeAstronomyDays(std::int64_t chartStartTime);

}  // namespace marshwick
