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
  const int minute = static_cast<int>(static_cast<double>(minutes) + 0.5);
  if (hour >= 0 && hour < 100 && minute >= 0 && minute < 100) {
    // "%2d:%02d", written without printf: reports and charts write thousands.
    return {hour >= 10 ? static_cast<char>('0' + hour / 10) : ' ',
            static_cast<char>('0' + hour % 10), ':', static_cast<char>('0' + minute / 10),
            static_cast<char>('0' + minute % 10)};
  }
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d", hour, minute);
  return text;
}

}  // namespace marshwick
