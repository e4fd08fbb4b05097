// The compiled-in table of the 37 harmonic tide constituents for 1994: speed, node factor
// and equilibrium argument.
#pragma once

#include <array>
#include <cstdint>

namespace marshwick {

inline constexpr int TIDE_CONSTITUENT_COUNT = 37;

struct TideConstituent {
  const char* name;
  float speed;                       // 1/8192 revolution per hour
  std::int16_t nodeFactor;           // x 1000, for the prediction year
  std::int16_t equilibriumArgument;  // V0 + u for the prediction year, 0.1 degree
};
extern const std::array<TideConstituent, TIDE_CONSTITUENT_COUNT> TideConstituents;

}  // namespace marshwick
