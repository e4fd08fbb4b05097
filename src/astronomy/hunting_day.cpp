#include "astronomy/hunting_day.h"

namespace marshwick {

std::optional<double> FoundEventHours(double hours) {
  if (hours > 0.0 && hours < 24.0) return hours;
  return std::nullopt;
}

HuntingDay ComputeHuntingDay(AstronomyContext& context, const ObserverSite& site,
                             const LocalDate& date, const DayEventTimes& events) {
  HuntingDay day;
  day.twilight = ComputeCivilTwilight(context, site, date);
  day.shootingLight =
      ComputeShootingLight(FoundEventHours(events.sunrise), FoundEventHours(events.sunset));
  day.moonTransits = ComputeMoonTransits(context, site, date);
  return day;
}

}  // namespace marshwick
