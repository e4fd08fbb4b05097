// The way back from an abandoned chart: a break request (Ctrl-C or Ctrl-Break) while the
// chart runs raises this at the chart's poll points, and the main loop's chart call catches
// it. It is the program's only exception; objects release their resources on the way out.
#pragma once

namespace marshwick {

struct ChartAbandoned {
  int value = 1;
};

}  // namespace marshwick
