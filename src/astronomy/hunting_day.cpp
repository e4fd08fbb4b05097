/*
 * Builds a date's hunting day from the site's twilight and Moon transits and from the sunrise and
 * sunset already in the daily table.
 */
#include "astronomy/hunting_day.h"

namespace marshwick {

std::optional<double> FoundEventHours(double hours) {
  // Both bounds are strict: 0.0 and 24.0 give empty, 23.99 is kept.
  if (hours > 0.0 && hours < 24.0) return hours;
  return std::nullopt;
}

HuntingDay ComputeHuntingDay(AstronomyContext& context, const ObserverSite& site,
                             const LocalDate& date, const DayEventTimes& events) {
  HuntingDay day;
  day.twilight = ComputeCivilTwilight(context, site, date);
  const auto reading = [](double hours, int zoneShift) -> std::optional<DateReading> {
    if (const std::optional<double> found = FoundEventHours(hours)) {
      return DateReading{*found, zoneShift};
    }
    return std::nullopt;
  };
  // Each event is passed with its own zone shift, and either can be empty without the other.
  day.shootingLight = ComputeShootingLight(date, reading(events.sunrise, events.sunriseZoneShift),
                                           reading(events.sunset, events.sunsetZoneShift));
  day.moonTransits = ComputeMoonTransits(context, site, date);
  return day;
}

}  // namespace marshwick
