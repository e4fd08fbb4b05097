// The request to end the program: thrown where the run cannot go on (a fatal graphics error,
// a program that does not unwind after the quit request) and caught once, where the program
// or a batch command starts, which ends the run in order and prints the message. Objects
// release their resources on the way out.
#pragma once

#include <string>

namespace marshwick {

struct ProgramEnding {
  int status = 1;
  std::string message;  // printed on the console when the program ends; may be empty
};

}  // namespace marshwick
