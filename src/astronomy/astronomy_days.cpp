#include "astronomy/astronomy_days.h"

#include <chrono>
#include <cmath>

#include "astronomy/moon.h"
#include "astronomy/nutation.h"
#include "astronomy/rise_set.h"
#include "astronomy/sun.h"
#include "date/local_clock.h"

namespace marshwick {

std::array<DayEventTimes, ASTRONOMY_DAY_COUNT> DayEvents{};
std::array<float, ASTRONOMY_DAY_COUNT> MoonIllumination{};
std::array<float, ASTRONOMY_DAY_COUNT> MoonNearness{};

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Degrees * 100 + minutes as an angle in radians.
double StoredAngleToRadians(std::int16_t value) {
  const int degrees = value / 100;
  return DegreesToRadians(degrees + (value / 100.0 - degrees) / 0.6);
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

std::int64_t ChartStartTime(int month, int day, int timeZone) {
  using namespace std::chrono;
  const sys_days chosen = year{PredictionYear()} / (month + 1) / day;
  const std::int64_t dayBefore = (chosen - days{1}).time_since_epoch().count();
  return dayBefore * kSecondsPerDay + (16 + timeZone) * 3600;
}

bool IsDaylightSavingDay(std::int64_t chartStartTime, int dayIndex) {
  return ReadLocalClock(chartStartTime + dayIndex * kSecondsPerDay).daylightSaving;
}

int DayZone(int timeZone, std::int64_t chartStartTime, int dayIndex) {
  return IsDaylightSavingDay(chartStartTime, dayIndex) ? timeZone - 1 : timeZone;
}

float MoonIlluminationAt(DayNumber dayNumber) {
  double moonLongitude = 0.0;
  double moonLatitude = 0.0;
  double parallax = 0.0;
  MoonPosition(dayNumber, moonLongitude, moonLatitude, parallax);
  double inObliquity = 0.0;
  double inLongitude = 0.0;
  Nutation(dayNumber, inObliquity, inLongitude);
  moonLongitude += inLongitude;
  ReduceRange(moonLongitude, kFullTurn);

  double sunLongitude = 0.0;
  double sunDistance = 0.0;
  SunPosition(dayNumber, sunLongitude, sunDistance);

  const double elongation =
      std::acos(std::cos(moonLatitude) * std::cos(moonLongitude - sunLongitude));
  return static_cast<float>(std::fabs(elongation) / PI * 100.0);
}

void ComputeAstronomyDays(const CurrentSite& site, const PredictionDateRecord& date,
                          std::int64_t chartStartTime, AstronomyDays& days) {
  const ObserverSite observer{StoredAngleToRadians(site.latitude),
                              -StoredAngleToRadians(site.longitude)};
  // 14:24 UT of the day before the chosen date: for every zone from -9 to +14 hours its
  // local date is that day.
  DayNumber d = DayNumberFromDate(static_cast<std::int16_t>(date.month + 1),
                                  static_cast<double>(date.day), PredictionYear()) -
                0.4;
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    const auto u = static_cast<std::size_t>(i);
    days.illumination[u] = MoonIlluminationAt(d);
    const double zone = DayZone(site.timeZone, chartStartTime, i);

    DayEventTimes& events = days.events[u];
    StoreEvents(DayRiseSet(Body::Sun, d, observer, zone), events.sunrise, events.sunset);
    const DayRiseSetResult moon = DayRiseSet(Body::Moon, d, observer, zone);
    days.nearness[u] =
        static_cast<float>((static_cast<double>(lastMoonParallax) - 0.0156) / 0.0023);
    StoreEvents(moon, events.moonrise, events.moonset);
    d += 1.0;
  }
}

void ComputeAstronomyDays(std::int64_t chartStartTime) {
  AstronomyDays days;
  ComputeAstronomyDays(Site, PredictionDate, chartStartTime, days);
  DayEvents = days.events;
  MoonIllumination = days.illumination;
  MoonNearness = days.nearness;
}

}  // namespace marshwick
