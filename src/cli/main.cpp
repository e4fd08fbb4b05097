// marshwick: the interactive program (terminal or headless) and the batch commands.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/interactive.h"
#include "platform/program_ending.h"
#include "platform/standard_output.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  marshwick::cli::MoveCommandFirst(args, marshwick::cli::CommandNames());
  // Errors name the command they come from.
  std::string who = "marshwick";
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') who += " " + args[0];
  int status = 0;
  try {
    status = marshwick::cli::Main(std::move(args), std::cout, std::cerr);
  } catch (const marshwick::ProgramEnding& ending) {
    // The request to end the program from where the run could not go on; everything on the
    // way has put itself back (the screen, the terminal).
    std::fputs(ending.message.c_str(), stderr);
    status = ending.status;
  }
  return marshwick::platform::FinishStandardOutput(status, std::cout, who);
}
