// The Moon's geocentric ecliptic position (mean equinox of date, without nutation) and its
// equatorial horizontal parallax, from a truncated trigonometric lunar theory.
#pragma once

#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"

namespace marshwick {

// Longitude in radians [0, 2pi), latitude and horizontal parallax in radians.
void MoonPosition(DayNumber dayNumber, double& moonLongitude, double& moonLatitude,
                  double& moonParallax);
// The same with the series evaluated as asked.
void MoonPosition(SeriesEvaluation series, DayNumber dayNumber, double& moonLongitude,
                  double& moonLatitude, double& moonParallax);
// Longitude and latitude alone, the same values as MoonPosition's, without the parallax.
void MoonDirection(DayNumber dayNumber, double& moonLongitude, double& moonLatitude);

}  // namespace marshwick
