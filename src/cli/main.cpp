// marshwick: the interactive program (terminal or headless) and the batch commands.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/interactive.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status = marshwick::cli::Main(std::move(args), std::cout, std::cerr);
  return marshwick::platform::FinishStandardOutput(status, std::cout);
}
