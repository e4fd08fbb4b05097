// The place arguments of the batch commands: --site R,A,P (region, area and place indices),
// --place NAME (a stored or displayed name) or --coords LAT,LON[,ZONE] (degrees * 100 +
// minutes, north and west; zone 8 by default), which becomes the current Site.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marshwick::cli {

// Finds one place argument in args, removes it (option and value) and selects that place as
// the current Site. Returns false with a one-line message in error when the argument is
// missing, malformed, unknown or ambiguous (the message then lists candidates).
[[nodiscard]] bool TakePlaceArgument(std::vector<std::string>& args, std::string& error);

// Selects the place that option (--site, --place or --coords) names by value as the current
// Site. A name may be spelt as stored or as shown, in code page 437 or in UTF-8 ("Café").
// False with a message as above.
bool SelectPlace(std::string_view option, std::string_view value, std::string& error);

}  // namespace marshwick::cli
