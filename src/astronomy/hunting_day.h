// What a hunter or angler plans a date by beyond sunrise and sunset: civil twilight, shooting
// light, and the Moon overhead and underfoot.
#pragma once

#include "astronomy/apparent_place.h"
#include "astronomy/astronomy_context.h"
#include "astronomy/astronomy_days.h"
#include "astronomy/moon_transit.h"
#include "astronomy/twilight.h"

namespace marshwick {

struct HuntingDay {
  CivilTwilight twilight;
  ShootingLight shootingLight;
  MoonTransits moonTransits;
};

// The date's sunrise or sunset as the daily table gives it, empty when the table marks it as
// not found or not happening (0 or 24).
std::optional<double> FoundEventHours(double hours);

// The date's hunting day at the site; events are the date's entry of the daily table, whose
// sunrise and sunset the shooting light follows.
HuntingDay ComputeHuntingDay(AstronomyContext& context, const ObserverSite& site,
                             const LocalDate& date, const DayEventTimes& events);

}  // namespace marshwick
