#include "astronomy/day_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace marshwick {
namespace {

std::string Printf17g(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The numbers of the CSV and JSON read as printf's "%.17g" writes them: exponents, trailing
// zeros, negative zero and the float values of the illumination alike.
TEST(FullPrecisionTest, WritesWhatPrintfWrites) {
  const double cases[] = {0.0,
                          -0.0,
                          24.0,
                          5.2,
                          23.999999999999996,
                          0.1,
                          1e-5,
                          1.5e-7,
                          -0.0625,
                          100.0,
                          1e16,
                          1.2345678901234567e17,
                          static_cast<double>(99.9F),
                          static_cast<double>(-0.3F),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max()};
  for (const double value : cases) EXPECT_EQ(FullPrecision(value), Printf17g(value)) << value;
  // And a spread of event hours.
  for (int i = 0; i < 10000; ++i) {
    const double hours = std::fmod(i * 0.7390851332151607, 24.0);
    ASSERT_EQ(FullPrecision(hours), Printf17g(hours)) << i;
  }
}

}  // namespace
}  // namespace marshwick
