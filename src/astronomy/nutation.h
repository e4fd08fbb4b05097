// Mean obliquity of the ecliptic, nutation, and the ecliptic-to-equatorial conversion with
// the true obliquity. Each of the three keeps its last result for its day number in the
// context, because the rise and set search asks for the same instant several times in a row.
#pragma once

#include "astronomy/astronomy_context.h"
#include "astronomy/day_number.h"

namespace marshwick {

// Mean obliquity of the ecliptic in radians.
double MeanObliquity(AstronomyContext& context, DayNumber dayNumber);

// Nutation in obliquity and in longitude, radians.
void Nutation(AstronomyContext& context, DayNumber dayNumber, double& nutationInObliquity,
              double& nutationInLongitude);

// Ecliptic longitude and latitude (radians) to right ascension in [0, 2pi) and declination.
void EclipticToEquatorial(AstronomyContext& context, DayNumber dayNumber, double eclipticLongitude,
                          double eclipticLatitude, double& rightAscension, double& declination);

}  // namespace marshwick
