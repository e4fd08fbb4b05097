#include "astronomy/clock_text.h"

#include <cstdio>

namespace marshwick {

std::string FormatClockTime(double hours) {
  int hour = static_cast<int>(hours);
  // The minutes are kept in single precision.
  float minutes = static_cast<float>((hours - hour) * 60.0);
  if (minutes >= 59.5f) {
    hour += 1;
    if (hour == 24) hour = 0;
    minutes = 0.0f;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d", hour,
                static_cast<int>(static_cast<double>(minutes) + 0.5));
  return text;
}

}  // namespace marshwick
