// The user profile userpro.fil in the current directory: the place last chosen, the printer
// and port, and the user's special places. Plain text, meant to be editable by hand, so the
// loader checks every value and falls back to safe defaults.
//
// The file is read without ever blocking (a FIFO or a device is refused, not opened for
// reading) and only up to kProfileReadLimit bytes. Saving merges: the file is read again and
// only what this run changed is applied to it, so that another run's saved changes and hand
// edits made meanwhile are kept. The save keeps the file's mode, owner, symbolic link and
// hard links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marshwick {

inline constexpr char kUserProfilePath[] = "userpro.fil";
// The most of a profile that is read; the largest valid profile is under 1 KB.
inline constexpr std::size_t kProfileReadLimit = 64 * 1024;

// A profile's values as the file holds them, before any repair.
struct ProfileRecord {
  struct Place {
    std::string name;
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    std::int16_t timeZone = 0;
    bool operator==(const Place&) const = default;
  };
  int regionIndex = 0;
  int areaIndex = 0;
  int placeIndex = 0;
  int printerNumber = 46;
  std::string portName = "LPT1";
  std::vector<Place> places;  // at most 21, each inside the state with a zone of 5-10
  bool operator==(const ProfileRecord&) const = default;
};

// Parses a profile's text; values out of range keep their defaults, bad place lines are
// dropped. Any text is accepted.
ProfileRecord ParseProfile(std::string_view text);

enum class ProfileLoad {
  kLoaded,      // read from the file
  kMissing,     // no file (or a folder in its place): the defaults
  kUnreadable,  // the file is there but cannot be read: the defaults, and it must not be saved
  kNotRegular,  // a FIFO, device or socket: the defaults, and it must not be saved
};

// Reads the profile (or applies the defaults), repairs bad values, fills the special-place
// table and selects the current place. Remembers what it read, for the merge at save.
ProfileLoad LoadProfile(const std::string& path = kUserProfilePath);
// The message for a refused profile ("" for kLoaded and kMissing), one line ending in '\n'.
std::string ProfileLoadMessage(ProfileLoad result, const std::string& path = kUserProfilePath);
// Writes the profile: the file as it is now, with this run's changes since LoadProfile
// applied. Replaces it through a temporary file where the folder allows it, else writes it in
// place, whole, flushed and synced. Returns false when it cannot be written.
[[nodiscard]] bool SaveProfile(const std::string& path = kUserProfilePath);
// The profile's text as SaveProfile writes it (lines end in CR LF).
std::string ProfileText();
// Brings Site's three indices onto a row that can be chosen.
void RepairSiteIndices();

}  // namespace marshwick
