// Clock text of an event hour for the chart.
#pragma once

#include <string>

namespace marshwick {

// "%2d:%02d" of the hour and its minutes rounded to the nearest minute; minutes of 59.5 or
// more show the next full hour, and 24 becomes 0. 6.25 gives " 6:15".
std::string FormatClockTime(double hours);

}  // namespace marshwick
