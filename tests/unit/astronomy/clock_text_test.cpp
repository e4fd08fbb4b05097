#include "astronomy/clock_text.h"

#include <gtest/gtest.h>

namespace marshwick {
namespace {

struct ClockCase {
  double hours;
  const char* text;
};

TEST(FormatClockTimeTest, HoursAndRoundedMinutes) {
  const ClockCase cases[] = {
      {6.25, " 6:15"},
      {5.2, " 5:12"},
      {0.0, " 0:00"},
      {21.175593, "21:11"},
      {9.0 + 0.5 / 60.0, " 9:01"},  // half a minute rounds up
      {9.0 + 0.49 / 60.0, " 9:00"},
      {13.0 + 59.4 / 60.0, "13:59"},
      {12.0 + 59.5 / 60.0, "13:00"},  // 59.5 minutes or more: the next full hour
      {23.0 + 59.5 / 60.0, " 0:00"},  // and 24 wraps to 0
      {23.99999, " 0:00"},
      {24.0, "24:00"},  // a set not found
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(FormatClockTime(c.hours), c.text) << c.hours;
  }
}

}  // namespace
}  // namespace marshwick
