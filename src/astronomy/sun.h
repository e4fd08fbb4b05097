// The Sun's geometric ecliptic longitude (mean equinox of date) and distance.
#pragma once

#include "astronomy/day_number.h"

namespace marshwick {

// Solves Kepler's equation for the mean anomaly (radians, first reduced by whole turns toward
// zero) and eccentricity below 1. The true anomaly lies in (-pi, pi).
void SolveKepler(double meanAnomaly, double eccentricity, double& trueAnomaly,
                 double& eccentricAnomaly);

// Longitude in radians [0, 2pi) and radius vector in astronomical units.
void SunPosition(DayNumber dayNumber, double& sunLongitude, double& sunDistance);
// The same for the searches: the perturbations from the context's fits when it fits its
// series (see AstronomyContext::fitSeries), the Kepler solution always exact.
void SunPosition(AstronomyContext& context, DayNumber dayNumber, double& sunLongitude,
                 double& sunDistance);

}  // namespace marshwick
