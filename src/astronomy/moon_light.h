// The Moon's true illuminated fraction and the name of its phase on a local date, from the
// program's own Sun and Moon positions (the chart's "illumination" is another measure: the
// Sun-Moon angle as a share of 180 degrees).
#pragma once

#include <string_view>

#include "astronomy/apparent_place.h"
#include "astronomy/day_number.h"

namespace marshwick {

// The illuminated fraction of the Moon's disc (0-1) at dayNumber, seen from the Earth's
// centre: (1 + cos i) / 2 of the phase angle i, from the series of the Sun and the Moon.
double MoonLitFractionAt(DayNumber dayNumber);

// The fraction at 12:00 on the local clock of a date (month 1-12) in zone hours west of
// Greenwich (daylight saving already applied).
double MoonLitFraction(int year, int month, int day, int zone);

// The lit fraction and the phase of a date together, from one position at 12:00 (and the
// positions at its midnights only when a principal phase may fall within the date). The
// position at 12:00 is the fitted one the searches use: the fraction agrees with
// MoonLitFraction's to some 1e-12.
struct MoonLight {
  double litFraction = 0.0;
  std::string_view phase;
};
MoonLight MoonLightOn(int year, int month, int day, int zone);
// The same for a local date whose clock may change (see LocalDate): a principal phase falls
// on it when its instant lies between the date's two midnights, 23 or 25 hours apart on a
// switch date.
MoonLight MoonLightOn(const LocalDate& date);

// The phase of the local date: "new", "first quarter", "full" or "last quarter" when the
// Moon reaches that phase (its longitude 0, 90, 180 or 270 degrees east of the Sun's) during
// the date, else "waxing crescent", "waxing gibbous", "waning gibbous" or "waning crescent"
// by where it stands at 12:00.
std::string_view MoonPhaseName(int year, int month, int day, int zone);

}  // namespace marshwick
