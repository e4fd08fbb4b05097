// The batch commands. Each takes the arguments after its name, writes its result to out and
// its errors (one clear line) to err, and returns the exit status: 0, or 2 for bad arguments.
// Those that take a place are given specialPlaces, the user's own places from the profile,
// which the place options may name; without them, only the built-in places are known.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "locations/place_database.h"

namespace marshwick::cli {

using Arguments = std::vector<std::string>;

int RunEventsCommand(Arguments args, std::ostream& out, std::ostream& err,
                     const SpecialPlaceTable& specialPlaces = {});
int RunAlmanacCommand(Arguments args, std::ostream& out, std::ostream& err,
                      const SpecialPlaceTable& specialPlaces = {});
int RunPlacesCommand(Arguments args, std::ostream& out, std::ostream& err,
                     const SpecialPlaceTable& specialPlaces = {});

}  // namespace marshwick::cli
