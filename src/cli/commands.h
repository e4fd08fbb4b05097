// The batch commands. Each takes the arguments after its name, writes its result to out and
// its errors (one clear line) to err, and returns the exit status: 0, or 2 for bad arguments.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace marshwick::cli {

using Arguments = std::vector<std::string>;

int RunEventsCommand(Arguments args, std::ostream& out, std::ostream& err);
int RunAlmanacCommand(Arguments args, std::ostream& out, std::ostream& err);
int RunPlacesCommand(Arguments args, std::ostream& out, std::ostream& err);

}  // namespace marshwick::cli
