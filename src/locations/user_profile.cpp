#include "locations/user_profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "locations/place_database.h"
#include "platform/file_descriptor.h"
#include "platform/file_replacement.h"
#include "printing/port_names.h"
#include "printing/printer_selection.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

bool IsHeadingRow(std::string_view name) {
  return !name.empty() && (name[0] == '#' || name[0] == '-');
}

// Moves place forward past headings, wrapping to 0; false when no row can be chosen.
bool SkipHeadings(int region, int area, int& place, const SpecialPlaceTable& specialPlaces) {
  const int count = PlaceCount(region, area, specialPlaces);
  if (count <= 0) return false;
  for (int passes = 0, p = place; passes < 3; p = 0, ++passes) {
    for (; p < count; ++p) {
      if (!IsHeadingRow(PlaceName(region, area, p, specialPlaces))) {
        place = p;
        return true;
      }
    }
  }
  return false;
}

struct ReadResult {
  ProfileLoad status = ProfileLoad::kMissing;
  int error = 0;
  std::string text;
};

// Reads at most kProfileReadLimit bytes of the profile, never blocking: anything but a
// regular file is refused before it is opened.
ReadResult ReadProfileFile(const std::string& path) {
  ReadResult result;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    result.error = errno;
    result.status = errno == ENOENT ? ProfileLoad::kMissing : ProfileLoad::kUnreadable;
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    // Holds no profile; the start-up test refuses it as a file that cannot be created.
    result.status = ProfileLoad::kMissing;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = ProfileLoad::kNotRegular;
    return result;
  }
  platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    result.error = errno;
    result.status = errno == ENOENT ? ProfileLoad::kMissing : ProfileLoad::kUnreadable;
    return result;
  }
  // The file may have been swapped between the two looks.
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = ProfileLoad::kNotRegular;
    return result;
  }
  result.text.resize(kProfileReadLimit);
  std::size_t done = 0;
  while (done < kProfileReadLimit) {
    const ssize_t n = ::read(fd.Get(), result.text.data() + done, kProfileReadLimit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      result.status = ProfileLoad::kUnreadable;
      result.text.clear();
      return result;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  result.text.resize(done);
  result.status = ProfileLoad::kLoaded;
  return result;
}

ProfileRecord CurrentRecord(const CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  ProfileRecord record;
  record.regionIndex = site.regionIndex;
  record.areaIndex = site.areaIndex;
  record.placeIndex = site.placeIndex;
  record.printerNumber = PrinterSelection.printerNumber;
  record.portName = PrinterSelection.portName;
  for (int i = 0; i < specialPlaces.count; ++i) {
    const SpecialPlace& p = specialPlaces.places[i];
    record.places.push_back({p.name, p.latitude, p.longitude, p.timeZone});
  }
  return record;
}

// How old a leftover temporary file must be before a save removes it: far longer than any
// save takes between making it and renaming it.
constexpr int kLeftoverAgeSeconds = 10 * 60;

// Removes what a save killed at the wrong moment left in the folder: only hidden files with
// the program's marker made for this profile, plain, ours, with no other name, and old.
// Runs under the profile's lock, so no other save is between link and rename.
void RemoveLeftovers(const std::string& folderPath, const std::string& profileName) {
  DIR* dir = ::opendir(folderPath.c_str());
  if (dir == nullptr) return;  // a folder that cannot be listed
  const int folder = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!platform::IsReplacementName(entry->d_name, profileName)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
        now - info.st_mtime > kLeftoverAgeSeconds) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

struct Target {
  std::string path;    // the file written: the profile, or what its symbolic link names
  std::string folder;  // its folder
  std::string name;    // its name in the folder
};

Target ResolveTarget(const std::string& path) {
  Target target;
  target.path = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target.path = resolved;
    std::free(resolved);
  }
  const std::size_t slash = target.path.rfind('/');
  target.folder = slash == std::string::npos ? "."
                  : slash == 0               ? "/"
                                             : target.path.substr(0, slash);
  target.name = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
  return target;
}

// Writes the file in place: all of it from the start, the rest cut off, synced.
bool WriteInPlace(const std::string& path, const std::string& text) {
  platform::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  bool ok = platform::WriteAll(fd.Get(), text.data(), text.size());
  ok = ok && ::ftruncate(fd.Get(), static_cast<off_t>(text.size())) == 0;
  ok = ok && ::fsync(fd.Get()) == 0;
  return fd.Close() && ok;
}

enum class Replace { kDone, kFailed, kNotAllowed };

// Replaces the file through a new file renamed over it, with the old file's mode and owner.
// kNotAllowed when the folder takes no new file or the new one cannot have the old one's
// owner (nothing was changed).
Replace ReplaceAtomically(int folder, const Target& target, const std::string& text,
                          const struct stat& old) {
  platform::ReplacementFile file(folder, target.name, old.st_mode & 07777);
  if (!file.Valid()) {
    const int error = file.Error();
    return error == EACCES || error == EPERM || error == EROFS ? Replace::kNotAllowed
                                                               : Replace::kFailed;
  }
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(file.Descriptor(), old.st_uid, old.st_gid) != 0) {
    return Replace::kNotAllowed;
  }
  if (!platform::WriteAll(file.Descriptor(), text.data(), text.size()) || !file.Commit())
    return Replace::kFailed;
  return Replace::kDone;
}

// Whether the user let the file be written: a write bit is set and this process may write
// it. Root may write any file, so the bits are asked as well.
bool MayWrite(const std::string& path, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

enum class LockState {
  kLocked,       // the profile is locked by this run
  kNoLocks,      // the file system has no locks: saved as before, without one
  kTimedOut,     // another program held it for the whole wait
  kInterrupted,  // the wait was given up (SIGINT, SIGTERM)
  kNoFile,       // the profile could not be opened or made: the save goes on without a lock
};

// The lock on the profile itself: it needs no more of the folder than writing the file does.
// A save replaces the file, so a lock taken on a file that was replaced meanwhile is given up
// and taken again on the new one. A missing profile is made (empty) to be locked.
class ProfileLock {
 public:
  LockState Take(const std::string& path, const ProfileSaveOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.lockWaitMilliseconds);
    for (;;) {
      // A device or FIFO is never opened: the save refuses it anyway.
      struct stat first {};
      if (::stat(path.c_str(), &first) == 0 && !S_ISREG(first.st_mode)) return LockState::kNoFile;
      bool made = false;
      fd_.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!fd_.Valid() && errno == ENOENT) {
        fd_.Reset(::open(path.c_str(),
                         O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        made = fd_.Valid();
        if (!made && errno == EEXIST) continue;  // made by another run just now
      }
      struct stat mine {};
      if (!fd_.Valid() || ::fstat(fd_.Get(), &mine) != 0 || !S_ISREG(mine.st_mode)) {
        fd_.Reset();
        return LockState::kNoFile;
      }
      made_ = made;
      while (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockState::kNoLocks;
        if (options.keepWaiting && !options.keepWaiting()) return LockState::kInterrupted;
        if (Clock::now() >= deadline) return LockState::kTimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMilliseconds));
      }
      struct stat now {};
      if (::stat(path.c_str(), &now) == 0 && now.st_dev == mine.st_dev &&
          now.st_ino == mine.st_ino) {
        inode_ = mine;
        return LockState::kLocked;
      }
      made_ = false;  // replaced meanwhile: take the new one
    }
  }
  // Removes the empty file made to be locked, when the save wrote nothing into it.
  void RemoveMadeFile(const std::string& path) {
    struct stat now {};
    if (made_ && ::stat(path.c_str(), &now) == 0 && now.st_ino == inode_.st_ino &&
        now.st_dev == inode_.st_dev && now.st_size == 0) {
      ::unlink(path.c_str());
    }
  }

 private:
  static constexpr int kLockPollMilliseconds = 50;
  platform::FileDescriptor fd_;
  bool made_ = false;
  struct stat inode_ {};
};

std::string QuotedList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += ", ";
    list += "\"" + names[i] + "\"";
  }
  return list;
}

}  // namespace

void RepairSiteIndices(CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  int region = site.regionIndex;
  int area = site.areaIndex;
  int place = site.placeIndex;
  if (area < 0) area = 0;
  if (region < 0 || region > INLAND_REGION_COUNT) region = 0;
  if (region == INLAND_REGION_COUNT) {
    if (area > COASTAL_AREA_COUNT) area = 0;
  } else if (area > AreaCount(region)) {
    area = 0;
  }
  if (place < 0 || place >= PlaceCount(region, area, specialPlaces)) place = 0;
  if (!SkipHeadings(region, area, place, specialPlaces)) {
    area = 0;
    place = 0;
    SkipHeadings(region, area, place, specialPlaces);
  }
  site.regionIndex = static_cast<std::int16_t>(region);
  site.areaIndex = static_cast<std::int16_t>(area);
  site.placeIndex = static_cast<std::int16_t>(place);
}

ProfileLoad LoadProfile(CurrentSite& site, SpecialPlaceTable& specialPlaces, ProfileRecord& loaded,
                        const std::string& path) {
  specialPlaces = SpecialPlaceTable{};
  PrinterSelection = PrinterSelectionRecord{};
  const ReadResult read = ReadProfileFile(path);
  const ProfileRecord record =
      read.status == ProfileLoad::kLoaded ? ParseProfile(read.text) : ProfileRecord{};
  loaded = record;
  // The letters are single characters, so these fit.
  site.regionIndex = static_cast<std::int16_t>(record.regionIndex);
  site.areaIndex = static_cast<std::int16_t>(record.areaIndex);
  site.placeIndex = static_cast<std::int16_t>(record.placeIndex);
  PrinterSelection.printerNumber = static_cast<std::int16_t>(record.printerNumber);
  PrinterSelection.portName = record.portName;
  for (const ProfileRecord::Place& p : record.places) {
    // A place the table cannot take is left out.
    static_cast<void>(AddSpecialPlace(specialPlaces, p.name, p.latitude, p.longitude, p.timeZone));
  }
  RepairSiteIndices(site, specialPlaces);
  SelectCurrentSite(site, specialPlaces);
  // The run starts from the repaired place: only a choice made later is this run's change.
  loaded.regionIndex = site.regionIndex;
  loaded.areaIndex = site.areaIndex;
  loaded.placeIndex = site.placeIndex;
  return read.status;
}

std::string ProfileLoadMessage(ProfileLoad result, const std::string& path) {
  switch (result) {
    case ProfileLoad::kLoaded:
    case ProfileLoad::kMissing:
      break;
    case ProfileLoad::kUnreadable: {
      const ReadResult again = ReadProfileFile(path);
      const std::string reason =
          again.error != 0 ? std::strerror(again.error) : "it cannot be read";
      return "marshwick: the profile " + path + " cannot be read (" + reason +
             "); it was left as it is\n";
    }
    case ProfileLoad::kNotRegular:
      return "marshwick: the profile " + path + " is not a regular file; it was left as it is\n";
  }
  return "";
}

std::string ProfileText(const CurrentSite& site, const SpecialPlaceTable& specialPlaces) {
  return ProfileRecordText(CurrentRecord(site, specialPlaces));
}

namespace {

bool SaveProfileTelling(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                        ProfileRecord& loaded, const std::string& path,
                        const ProfileSaveOptions& options, std::string& notice) {
  notice.clear();
  // A symbolic link whose target is not there yet: the target is made, the link stays.
  struct stat link {};
  struct stat info {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      ::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    platform::FileDescriptor made(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!made.Valid()) return false;
  }
  const Target target = ResolveTarget(path);

  // Saves of different runs take turns: each reads the file, merges and writes it under the
  // lock, so that none overwrites another's changes.
  ProfileLock lock;
  const LockState state = lock.Take(target.path, options);
  const bool locked = state == LockState::kLocked;
  const bool unguarded = state == LockState::kTimedOut || state == LockState::kInterrupted;
  if (locked) RemoveLeftovers(target.folder, target.name);
  const std::string why = state == LockState::kTimedOut
                              ? "another program held the lock on the profile " + path + " for " +
                                    std::to_string(options.lockWaitMilliseconds / 1000) + " s"
                              : "another program held the lock on the profile " + path +
                                    " when the program was asked to end";

  const ReadResult onDisk = ReadProfileFile(target.path);
  // A file that is there but cannot be read is never overwritten: its contents would be lost.
  if (onDisk.status == ProfileLoad::kNotRegular || onDisk.status == ProfileLoad::kUnreadable) {
    return false;
  }
  struct stat old {};
  const bool exists = ::stat(target.path.c_str(), &old) == 0;
  if (exists && !MayWrite(target.path, old)) return false;  // the user made it read-only

  const ProfileRecord mine = CurrentRecord(site, specialPlaces);
  // A file that is gone or empty has nothing of its own to keep.
  std::vector<std::string> dropped;
  const ProfileRecord merged = onDisk.status == ProfileLoad::kLoaded && !onDisk.text.empty()
                                   ? MergeProfiles(ParseProfile(onDisk.text), loaded, mine, dropped)
                                   : mine;
  const std::string text = ProfileRecordText(merged);

  platform::FileDescriptor folder(::open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  bool ok = false;
  bool inPlace = !exists || old.st_nlink > 1 || !folder.Valid();
  if (!inPlace) {
    switch (ReplaceAtomically(folder.Get(), target, text, old)) {
      case Replace::kDone:
        ok = true;
        break;
      case Replace::kFailed:
        break;
      case Replace::kNotAllowed:
        inPlace = true;
        break;
    }
  }
  if (inPlace) {
    // Every name of a file with several sees the change; a folder that takes no new file
    // has the file written where it is. Only safe while no other save writes it.
    if (unguarded) {
      notice = "marshwick: " + why + "; this run's changes were not saved, as the profile can " +
               "be written only in place\n";
      lock.RemoveMadeFile(target.path);
      return false;
    }
    ok = exists && WriteInPlace(target.path, text);
  }
  if (!ok) {
    lock.RemoveMadeFile(target.path);
    return false;
  }
  // This run's changes are in the file now: a later save applies only what changes after.
  loaded = mine;
  if (unguarded) notice += "marshwick: " + why + "; saved it without waiting for the lock\n";
  if (!dropped.empty()) {
    notice += "marshwick: the profile " + path + " holds " + std::to_string(MAX_SPECIAL_PLACES) +
              " places already; " + QuotedList(dropped) + (dropped.size() == 1 ? " was" : " were") +
              " left out of it\n";
  }
  return true;
}

}  // namespace

bool SaveProfile(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                 ProfileRecord& loaded, const std::string& path, const ProfileSaveOptions& options,
                 std::string* notice) {
  std::string told;
  const bool saved = SaveProfileTelling(site, specialPlaces, loaded, path, options, told);
  if (notice != nullptr) *notice = told;
  return saved;
}

}  // namespace marshwick
