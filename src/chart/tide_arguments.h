// The node factors and equilibrium arguments of the 37 tide constituents for any year, by the
// astronomical arguments of Schureman's manual of harmonic analysis and prediction of tides
// (the method of the national tide tables):
//   - the mean longitudes of the Moon (s), the Sun (h), the lunar perigee (p), the Moon's
//     ascending node (N) and the solar perigee (p1), as polynomials in Julian centuries from
//     Greenwich mean noon of 1899 December 31;
//   - V0 at 00:00 Greenwich time on January 1 of the year;
//   - the node factor f and the nodal correction u at the middle of the year (January 1 plus
//     half the year's length: July 2 at 12:00 in a common year, July 2 at 00:00 in a leap
//     year).
// The speeds do not depend on the year; they are those of the constituent table.
#pragma once

#include <array>

#include "chart/tide.h"

namespace marshwick {

// The years the prediction offers.
inline constexpr int kTideFirstYear = 1901;
inline constexpr int kTideLastYear = 2099;

bool IsTideYear(int year);

// The constituent table of one year: names and speeds as in TideConstituents, node factor x
// 1000 and V0 + u in tenths of a degree of that year.
using TideYearTable = std::array<TideConstituent, TIDE_CONSTITUENT_COUNT>;

// One constituent's arguments before rounding.
struct TideArgument {
  double nodeFactor;           // f
  double equilibriumArgument;  // V0 + u, degrees, 0 <= value < 360
};
using TideArguments = std::array<TideArgument, TIDE_CONSTITUENT_COUNT>;

// The arguments of the year, in table order.
TideArguments ComputeTideArguments(int year);
// The same, rounded to the stored resolution.
TideYearTable ComputeTideYearTable(int year);

// The table the tide prediction uses for the year: for 1994 the compiled-in TideConstituents,
// for any other year the computed table (worked out once, then kept).
const TideYearTable& TideConstituentsForYear(int year);

// How fast constituent k's astronomical argument V advances, degrees per hour, from the mean
// rates of T, s, h, p and p1. For M1 the perigee's rate is included: its V leaves p out and
// its u follows the perigee instead.
double TideArgumentSpeed(int k);

}  // namespace marshwick
