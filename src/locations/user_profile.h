// The user profile userpro.fil in the current directory: the place last chosen, the printer
// and port, and the user's special places. Plain text, meant to be editable by hand, so the
// loader checks every value and falls back to safe defaults.
//
// The file is read without ever blocking (a FIFO or a device is refused, not opened for
// reading) and only up to kProfileReadLimit bytes. Saving merges: the file is read again and
// only what this run changed is applied to it, so that another run's saved changes and hand
// edits made meanwhile are kept. Saves take turns through a lock on the profile itself,
// waited for a bounded time. The save keeps the file's mode, owner, symbolic link and hard
// links, and leaves no file of its own behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "locations/place_database.h"
#include "locations/profile_format.h"
#include "locations/site.h"

namespace marshwick {

inline constexpr char kUserProfilePath[] = "userpro.fil";
// The most of a profile that is read; the largest valid profile is under 1 KB.
inline constexpr std::size_t kProfileReadLimit = 64 * 1024;

enum class ProfileLoad {
  kLoaded,      // read from the file
  kMissing,     // no file (or a folder in its place): the defaults
  kUnreadable,  // the file is there but cannot be read: the defaults, and it must not be saved
  kNotRegular,  // a FIFO, device or socket: the defaults, and it must not be saved
};

// Reads the profile (or applies the defaults), repairs bad values, fills specialPlaces and
// selects site. Keeps what it read in loaded, for the merge at save.
ProfileLoad LoadProfile(CurrentSite& site, SpecialPlaceTable& specialPlaces, ProfileRecord& loaded,
                        const std::string& path = kUserProfilePath);
// The message for a refused profile ("" for kLoaded and kMissing), one line ending in '\n'.
std::string ProfileLoadMessage(ProfileLoad result, const std::string& path = kUserProfilePath);
// How long a save waits for another program's lock on the profile.
inline constexpr int kProfileLockWaitMilliseconds = 5000;

struct ProfileSaveOptions {
  int lockWaitMilliseconds = kProfileLockWaitMilliseconds;
  // Asked while the save waits for the lock; false gives the wait up (SIGINT, SIGTERM).
  std::function<bool()> keepWaiting;
};

// Writes the profile: the file as it is now, with this run's changes applied (site and
// specialPlaces against loaded, what the run started from; a run that loaded no profile
// passes an empty record), under the profile's lock. Once written, loaded holds what was
// saved, so that a later save applies only what changes after. Replaces the file through a
// new file renamed over it where the folder allows it, else writes it in place, whole,
// flushed and synced. A profile whose write bits are all clear is left alone. When the lock
// cannot be had within the wait, the file is still replaced whole, but never written in
// place. Returns false when it was not written. notice (when given) receives the lines for
// standard error: a wait for the lock that was given up and how it ended, places the
// profile had no room for.
[[nodiscard]] bool SaveProfile(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                               ProfileRecord& loaded, const std::string& path = kUserProfilePath,
                               const ProfileSaveOptions& options = {},
                               std::string* notice = nullptr);
// The profile's text as SaveProfile writes it for this site and these places, before any
// merge (lines end in CR LF).
std::string ProfileText(const CurrentSite& site, const SpecialPlaceTable& specialPlaces);
// Brings site's three indices onto a row that can be chosen.
void RepairSiteIndices(CurrentSite& site, const SpecialPlaceTable& specialPlaces);

}  // namespace marshwick
