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

// The position for the searches: from the context's fits of the series when it fits them
// (see AstronomyContext::fitMoon), otherwise from the series evaluated as the context asks.
void MoonPosition(AstronomyContext& context, DayNumber dayNumber, double& moonLongitude,
                  double& moonLatitude, double& moonParallax);
void MoonDirection(AstronomyContext& context, DayNumber dayNumber, double& moonLongitude,
                   double& moonLatitude);

}  // namespace marshwick
