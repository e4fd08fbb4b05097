// Feeds any bytes to the readers of a place as people name it: the position of --coords and
// places --near, and the name of --place; checks what they accept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/place_argument.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "place reader: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace cli = marshwick::cli;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cli::Coordinates position;
  std::string error;
  if (cli::ParseCoordinates(text, position, error)) {
    // An accepted position lies in the state, with minutes 0-59 and a zone of 5-10.
    Check(!marshwick::IsOutsideState(position.storedLatitude, position.storedLongitude),
          "a position outside the state");
    Check(position.storedLatitude % 100 < 60 && position.storedLongitude % 100 < 60,
          "minutes of 60 or more");
    Check(position.zone >= 5 && position.zone <= 10, "a zone outside 5-10");
  } else {
    Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal without one line");
  }
  error.clear();
  marshwick::CurrentSite site;
  if (cli::SelectPlace("--place", text, marshwick::SpecialPlaceTable{}, site, error)) {
    Check(!site.placeName.empty(), "a place without a name");
  } else {
    Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal without one line");
  }
  return 0;
}
