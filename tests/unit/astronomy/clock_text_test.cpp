#include "astronomy/clock_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// The text is printf's "%2d:%02d" of the hour and the rounded minute, whatever the hours:
// every second of two days and hours outside them, negative and of three digits.
TEST(FormatClockTimeTest, WritesWhatPrintfWrites) {
  const auto printed = [](double hours) {
    int hour = static_cast<int>(hours);
    float minutes = static_cast<float>((hours - hour) * 60.0);
    if (minutes >= 59.5F) {
      hour += 1;
      if (hour == 24) hour = 0;
      minutes = 0.0F;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%02d", hour,
                  static_cast<int>(static_cast<double>(minutes) + 0.5));
    return std::string(text);
  };
  std::vector<double> hours;
  for (int second = -3600; second <= 49 * 3600; ++second) hours.push_back(second / 3600.0);
  for (const double h : {-25.5, -0.999, 99.99, 100.0, 123.45, 1e6}) hours.push_back(h);
  for (const double h : hours) ASSERT_EQ(FormatClockTime(h), printed(h)) << h;
}

}  // namespace
}  // namespace marshwick
