// Mean obliquity of the ecliptic, nutation, and the ecliptic-to-equatorial conversion with
// the true obliquity. Each of the three keeps its last result for its day number, because
// the rise and set search asks for the same instant several times in a row.
#pragma once

#include <cstdint>

#include "astronomy/day_number.h"

namespace marshwick {

// Mean obliquity of the ecliptic in radians.
double MeanObliquity(DayNumber dayNumber);

// Nutation in obliquity and in longitude, radians.
void Nutation(DayNumber dayNumber, double& nutationInObliquity, double& nutationInLongitude);

// Ecliptic longitude and latitude (radians) to right ascension in [0, 2pi) and declination.
void EclipticToEquatorial(DayNumber dayNumber, double eclipticLongitude, double eclipticLatitude,
                          double& rightAscension, double& declination);

// How many times each cached quantity has actually been computed; lets tests and benchmarks
// see the caches at work.
struct NutationComputations {
  std::uint64_t obliquity = 0;
  std::uint64_t nutation = 0;
  std::uint64_t equator = 0;
};
NutationComputations NutationComputationCounts();

}  // namespace marshwick
