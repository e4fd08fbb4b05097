// Civil twilight and shooting light of a local date.
#pragma once

#include <optional>

#include "astronomy/apparent_place.h"
#include "astronomy/astronomy_context.h"
#include "astronomy/rise_set.h"

namespace marshwick {

// The Sun's centre at the start and end of civil twilight: 6 degrees below the horizon, with
// no refraction, as the almanacs define it.
inline constexpr double kCivilTwilightAltitude = -0.10471975511965977;

// Shooting light opens half an hour before sunrise and closes half an hour after sunset.
inline constexpr double kShootingLightMarginHours = 0.5;

// Local clock hours of the date, read on the clock in force at the instant; empty when the
// event does not happen on it. The zone shifts are as in DateReading: 0 but for a time before
// the change of the clock on a switch date.
struct CivilTwilight {
  std::optional<double> dawn;  // the Sun's centre rising through 6 degrees below the horizon
  std::optional<double> dusk;  // and setting through it
  int dawnZoneShift = 0;
  int duskZoneShift = 0;
};

// Civil dawn and dusk of the date at the site. Where the Sun stays above 6 degrees below the
// horizon all night (twilight does not end, as in summer north of about 60 degrees) there is
// no dusk and no dawn; where it stays below all day there are none either; a dawn or dusk
// that falls on the neighbouring date is not this date's. In every such case the field is
// empty, never a time of another day.
CivilTwilight ComputeCivilTwilight(AstronomyContext& context, const ObserverSite& site,
                                   const LocalDate& date);

struct ShootingLight {
  std::optional<double> start;
  std::optional<double> end;
  int startZoneShift = 0;
  int endZoneShift = 0;
};

// Half an hour before sunrise to half an hour after sunset (local clock hours of the date,
// as the sunrise and sunset are given). Without a sunrise or sunset on the date, that end is
// empty; so is an end that would fall on the neighbouring date (a sunrise within half an hour
// after midnight, which cannot happen in Washington).
ShootingLight ComputeShootingLight(std::optional<double> sunrise, std::optional<double> sunset);

// The same on the clock of the date, for a sunrise and sunset each read on the zone its shift
// gives: each end is half an hour from its instant, read on the clock in force then, and
// empty when it falls outside the date. On a date without a change of the clock this is the
// one above.
ShootingLight ComputeShootingLight(const LocalDate& date, std::optional<DateReading> sunrise,
                                   std::optional<DateReading> sunset);

}  // namespace marshwick
