// The program's two exceptions. A break request (Ctrl-C or Ctrl-Break) while the chart runs
// raises ChartAbandoned at the chart's poll points, and the main loop's chart call catches it.
// A fatal graphics error raises ProgramEnding, the request to end the program: the main loop
// ends the run in order (profile, screen, message) and a batch command's caller prints the
// message. Objects release their resources on the way out.
#pragma once

#include <string>

namespace marshwick {

struct ChartAbandoned {
  int value = 1;
};

struct ProgramEnding {
  int status = 1;
  std::string message;  // printed on the console when the program ends; may be empty
};

}  // namespace marshwick
