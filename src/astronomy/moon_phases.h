// The Moon's principal phases (new Moon, first quarter, full Moon, last quarter) and the
// phase of a local date.
#pragma once

#include <string_view>
#include <vector>

#include "astronomy/apparent_place.h"
#include "astronomy/day_number.h"

namespace marshwick {

// The eight phases of a date, in the order of the Moon's month.
enum class MoonPhase {
  newMoon,
  waxingCrescent,
  firstQuarter,
  waxingGibbous,
  fullMoon,
  waningGibbous,
  lastQuarter,
  waningCrescent,
};

// "new", "waxing crescent", "first quarter", "waxing gibbous", "full", "waning gibbous",
// "last quarter", "waning crescent".
std::string_view MoonPhaseName(MoonPhase phase);

// One of the four principal phases at its instant: the Moon's apparent ecliptic longitude
// exceeds the Sun's by 0, 90, 180 or 270 degrees.
struct PrincipalMoonPhase {
  MoonPhase phase = MoonPhase::newMoon;  // newMoon, firstQuarter, fullMoon or lastQuarter
  DayNumber instant = 0.0;               // Universal Time
};

// The principal phases from from (inclusive) to until (exclusive), in time order, to within
// a few seconds of the theories.
std::vector<PrincipalMoonPhase> PrincipalMoonPhasesBetween(DayNumber from, DayNumber until);

// Crescent or gibbous, waxing or waning, as the Moon stands at the instant.
MoonPhase IntermediateMoonPhaseAt(DayNumber dayNumber);

// The phase of a local date: the principal phase whose instant falls on the date, otherwise
// crescent or gibbous, waxing or waning, as the Moon stands at 12:00 on the date's clock.
MoonPhase MoonPhaseOfDate(const LocalDate& date);

}  // namespace marshwick
