// Feeds any bytes to the profile reader, as the text itself and as a file loaded and
// saved again, and checks what a valid profile must hold.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "locations/place_database.h"
#include "locations/user_profile.h"
#include "printing/printer_selection.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "profile reader: %s\n", what);
    std::abort();
  }
}

char folder[] = "/tmp/marshwick-fuzz-XXXXXX";

void RemoveFolder() {
  ::unlink((std::string(folder) + "/userpro.fil").c_str());
  ::rmdir(folder);
}

// A file of the fuzzer's own, in a private temporary folder removed at exit.
const std::string& ProfilePath() {
  static const std::string path = [] {
    if (::mkdtemp(folder) == nullptr) std::abort();
    std::atexit(RemoveFolder);
    return std::string(folder) + "/userpro.fil";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marshwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ProfileRecord record = ParseProfile(text);
  Check(record.places.size() <= static_cast<std::size_t>(MAX_SPECIAL_PLACES), "too many places");
  Check(record.printerNumber >= 0 && record.printerNumber < kPrinterCount, "printer out of range");
  Check(!record.portName.empty() && record.portName.size() <= 9, "bad port name");
  for (const ProfileRecord::Place& p : record.places) {
    Check(!IsOutsideState(p.latitude, p.longitude), "place outside the state");
    Check(p.timeZone >= 5 && p.timeZone <= 10, "zone out of range");
    Check(p.name.size() <= 20, "name too long");
  }

  // Loaded from a file, repaired and written back, the places come through unchanged.
  std::FILE* file = std::fopen(ProfilePath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  CurrentSite site;
  SpecialPlaceTable places;
  ProfileRecord loaded;
  if (LoadProfile(site, places, loaded, ProfilePath()) != ProfileLoad::kLoaded) return 0;
  Check(SaveProfile(site, places, loaded, ProfilePath()), "save failed");
  LoadProfile(site, places, loaded, ProfilePath());
  Check(places.count == static_cast<int>(record.places.size()), "places lost on save");
  Check(ParseProfile(ProfileText(site, places)).places == record.places, "places changed on save");
  ::unlink(ProfilePath().c_str());
  return 0;
}
