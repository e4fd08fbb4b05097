// marshwick: the interactive program (terminal or headless) and the batch commands.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/interactive.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return marshwick::cli::Main(std::move(args), std::cout, std::cerr);
}
