// The Moon's meridian transits on a local date: overhead (upper transit, due south in
// Washington) and underfoot (lower transit, due north below the horizon).
#pragma once

#include <optional>

#include "astronomy/apparent_place.h"
#include "astronomy/astronomy_context.h"
#include "astronomy/rise_set.h"

namespace marshwick {

// Local clock hours of the date, read on the clock in force at the instant (the zone shifts
// as in DateReading). The Moon's day is about 24 h 50 min long, so a date holds at most one
// of each; about once a month one of them falls on no date and is empty.
struct MoonTransits {
  std::optional<double> overhead;
  std::optional<double> underfoot;
  int overheadZoneShift = 0;
  int underfootZoneShift = 0;
};

// The instants at which the Moon's centre crosses the meridian (hour angle 0) and the
// meridian below the pole (hour angle 12 h) on the date, to about a second: the first of each
// from the date's opening midnight on. (The 25 hours of the autumn switch date could in
// principle hold two of one kind, a few minutes after its start and before its end; the first
// is given.)
MoonTransits ComputeMoonTransits(AstronomyContext& context, const ObserverSite& site,
                                 const LocalDate& date);

}  // namespace marshwick
