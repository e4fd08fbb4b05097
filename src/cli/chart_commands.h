// The batch commands over the chart's computations: the tide heights of the chart's columns
// and the species ranking. Like the other commands they write the result to out and one clear
// error line to err, and return 0, or 2 for bad arguments.
#pragma once

#include <iosfwd>

#include "cli/commands.h"

namespace marshwick::cli {

// marshwick tide PLACE --date MM-DD [--csv]: the height of each column 1-638 with its clock
// label, before the place's height ratio.
int RunTideCommand(Arguments args, std::ostream& out, std::ostream& err,
                   const SpecialPlaceTable& specialPlaces = {});
// marshwick ranking --date MM-DD --state 0|2: the ranked species, "name<TAB>score" a line.
int RunRankingCommand(Arguments args, std::ostream& out, std::ostream& err);
// marshwick constituents [--year Y] [--csv]: the 37 tide constituents of the year with their
// speeds, node factors and equilibrium arguments.
int RunConstituentsCommand(Arguments args, std::ostream& out, std::ostream& err);

}  // namespace marshwick::cli
