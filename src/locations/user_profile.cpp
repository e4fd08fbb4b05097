#include "locations/user_profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "locations/place_database.h"
#include "printing/port_names.h"
#include "printing/printer_selection.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

// What the last LoadProfile read, so that SaveProfile applies only this run's changes.
ProfileRecord loadedRecord;

bool IsHeadingRow(std::string_view name) {
  return !name.empty() && (name[0] == '#' || name[0] == '-');
}

// Moves place forward past headings, wrapping to 0; false when no row can be chosen.
bool SkipHeadings(int region, int area, int& place) {
  const int count = PlaceCount(region, area);
  if (count <= 0) return false;
  for (int passes = 0, p = place; passes < 3; p = 0, ++passes) {
    for (; p < count; ++p) {
      if (!IsHeadingRow(PlaceName(region, area, p))) {
        place = p;
        return true;
      }
    }
  }
  return false;
}

// A line's fields, read the way the profile's scanf patterns read them: a blank in the
// pattern skips any white space, %d skips white space and reads a signed whole number, %Nc
// takes up to N characters as they are. Numbers that do not fit an int fail.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : line_(line) {}

  void SkipBlanks() {
    while (at_ < line_.size() && IsSpace(line_[at_])) ++at_;
  }
  bool Characters(std::size_t most, std::string& out) {
    if (at_ >= line_.size()) return false;
    const std::size_t n = std::min(most, line_.size() - at_);
    out.assign(line_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool Literal(char c) {
    if (at_ >= line_.size() || line_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Integer(int& value) {
    SkipBlanks();
    std::size_t p = at_;
    if (p < line_.size() && line_[p] == '+') {
      ++p;  // from_chars takes '-' but not '+'
      if (p < line_.size() && line_[p] == '-') return false;
    }
    const char* begin = line_.data() + p;
    const char* end = line_.data() + line_.size();
    int parsed = 0;
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || stop == begin) return false;
    value = parsed;
    at_ = static_cast<std::size_t>(stop - line_.data());
    return true;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  std::string_view line_;
  std::size_t at_ = 0;
};

// degrees × 100 + minutes, when it fits a 16-bit coordinate.
std::optional<std::int16_t> Coordinate(int degrees, int minutes) {
  const long long value = static_cast<long long>(degrees) * 100 + minutes;
  if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

void ParseFirstLine(std::string_view line, ProfileRecord& record) {
  // "%c %c %c %d %9c"
  FieldReader in(line);
  std::string letters[3];
  int read = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) in.SkipBlanks();
    if (!in.Characters(1, letters[i])) break;
    ++read;
  }
  if (read < 3) return;
  record.regionIndex = static_cast<signed char>(letters[0][0]) - 'A';
  record.areaIndex = static_cast<signed char>(letters[1][0]) - 'A';
  record.placeIndex = static_cast<signed char>(letters[2][0]) - 'A';
  int printer = -1;
  if (!in.Integer(printer)) return;
  if (printer >= 0 && printer < kPrinterCount) record.printerNumber = printer;
  in.SkipBlanks();
  std::string port;
  if (!in.Characters(9, port)) return;
  const std::string trimmed = TrimBlanks(port);
  if (IsProfilePortName(trimmed)) record.portName = trimmed;
}

std::optional<ProfileRecord::Place> ParsePlaceLine(std::string_view line) {
  // "%20c %d,%d %d,%d %d"
  FieldReader in(line);
  std::string name;
  int latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0, zone = 0;
  if (!in.Characters(20, name) || !in.Integer(latDegrees) || !in.Literal(',') ||
      !in.Integer(latMinutes) || !in.Integer(lonDegrees) || !in.Literal(',') ||
      !in.Integer(lonMinutes) || !in.Integer(zone)) {
    return std::nullopt;
  }
  const std::optional<std::int16_t> latitude = Coordinate(latDegrees, latMinutes);
  const std::optional<std::int16_t> longitude = Coordinate(lonDegrees, lonMinutes);
  if (!latitude || !longitude || IsOutsideState(*latitude, *longitude) || zone < 5 || zone > 10) {
    return std::nullopt;
  }
  ProfileRecord::Place place;
  place.name = TrimBlanks(name).substr(0, 20);
  place.latitude = *latitude;
  place.longitude = *longitude;
  place.timeZone = static_cast<std::int16_t>(zone);
  return place;
}

// The next line of text from at (without its line end, and cut at a NUL as a C string
// would be); false at the end of the text.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const std::size_t end = text.find('\n', at);
  line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  at = end == std::string_view::npos ? text.size() : end + 1;
  line = line.substr(0, line.find('\0'));
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return true;
}

// Closes a descriptor at the end of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes it, with the result of close (a late write error shows here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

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
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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

ProfileRecord CurrentRecord() {
  ProfileRecord record;
  record.regionIndex = Site.regionIndex;
  record.areaIndex = Site.areaIndex;
  record.placeIndex = Site.placeIndex;
  record.printerNumber = PrinterSelection.printerNumber;
  record.portName = PrinterSelection.portName;
  for (int i = 0; i < SpecialPlaces.count; ++i) {
    const SpecialPlace& p = SpecialPlaces.places[i];
    record.places.push_back({p.name, p.latitude, p.longitude, p.timeZone});
  }
  return record;
}

bool SelectsSpecialPlace(const ProfileRecord& record) {
  return record.regionIndex >= 0 && record.regionIndex <= INLAND_REGION_COUNT &&
         record.areaIndex >= 0 && IsSpecialEntry(record.regionIndex, record.areaIndex);
}

// The file's record with this run's changes (mine, against what was loaded) applied: a value
// this run changed is this run's, any other is the file's; places this run removed go, places
// it added are appended.
ProfileRecord Merge(const ProfileRecord& file, const ProfileRecord& loaded,
                    const ProfileRecord& mine) {
  ProfileRecord merged = file;
  const bool placeChanged = mine.regionIndex != loaded.regionIndex ||
                            mine.areaIndex != loaded.areaIndex ||
                            mine.placeIndex != loaded.placeIndex;
  if (mine.printerNumber != loaded.printerNumber) merged.printerNumber = mine.printerNumber;
  if (mine.portName != loaded.portName) merged.portName = mine.portName;

  auto count = [](const std::vector<ProfileRecord::Place>& list, const ProfileRecord::Place& p) {
    return std::count(list.begin(), list.end(), p);
  };
  // Removed: as many copies as this run took away.
  for (const ProfileRecord::Place& p : loaded.places) {
    if (count(mine.places, p) < count(loaded.places, p)) {
      const auto found = std::find(merged.places.begin(), merged.places.end(), p);
      if (found != merged.places.end() && count(merged.places, p) > count(mine.places, p)) {
        merged.places.erase(found);
      }
    }
  }
  // Added: the copies this run made that the file does not hold yet.
  for (const ProfileRecord::Place& p : mine.places) {
    if (count(mine.places, p) > count(loaded.places, p) &&
        count(merged.places, p) < count(mine.places, p) &&
        merged.places.size() < static_cast<std::size_t>(MAX_SPECIAL_PLACES)) {
      merged.places.push_back(p);
    }
  }

  // The place: this run's choice if it made one, else the file's. A special place chosen is
  // kept by what it is, wherever it now stands in the list.
  const ProfileRecord& chooser = placeChanged ? mine : file;
  merged.regionIndex = chooser.regionIndex;
  merged.areaIndex = chooser.areaIndex;
  merged.placeIndex = chooser.placeIndex;
  if (SelectsSpecialPlace(chooser) && chooser.placeIndex >= 0 &&
      static_cast<std::size_t>(chooser.placeIndex) < chooser.places.size()) {
    const auto& chosen = chooser.places[static_cast<std::size_t>(chooser.placeIndex)];
    const auto found = std::find(merged.places.begin(), merged.places.end(), chosen);
    if (found != merged.places.end()) {
      merged.placeIndex = static_cast<int>(found - merged.places.begin());
    }
  }
  return merged;
}

std::string RecordText(const ProfileRecord& record) {
  char line[128];
  std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s\r\n",
                static_cast<char>('A' + record.regionIndex),
                static_cast<char>('A' + record.areaIndex),
                static_cast<char>('A' + record.placeIndex), record.printerNumber,
                record.portName.c_str(), "LAT", "LON", "TimeZone");
  std::string text = line;
  text += "........NAME........ ##,## ###,## ##\r\n";
  for (const ProfileRecord::Place& p : record.places) {
    std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\r\n", p.name.c_str(),
                  p.latitude / 100, p.latitude % 100, p.longitude / 100, p.longitude % 100,
                  p.timeZone);
    text += line;
  }
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether name is a temporary file of an interrupted save of profile ("profile." and six
// characters of the kind mkstemp makes).
bool IsTemporaryName(std::string_view name, std::string_view profile) {
  if (name.size() != profile.size() + 7 || name.substr(0, profile.size()) != profile ||
      name[profile.size()] != '.') {
    return false;
  }
  for (char c : name.substr(profile.size() + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Removes what interrupted saves left in the folder: our own plain temporary files only.
// Runs under the folder's lock, so no other run is in the middle of a save.
void RemoveLeftovers(int folder, const std::string& profileName) {
  const int copy = ::dup(folder);
  if (copy < 0) return;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, profileName)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1) {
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
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd.Valid()) return false;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  bool ok = WriteAll(fd.Get(), text);
  ok = ok && ::ftruncate(fd.Get(), static_cast<off_t>(text.size())) == 0;
  ok = ok && ::fsync(fd.Get()) == 0;
  return fd.Close() && ok;
}

enum class Replace { kDone, kFailed, kNotAllowed };

// A new file in the folder that no name points at yet (O_TMPFILE, when unnamed is allowed),
// or failing that a private file under a temporary name (named is then set).
int CreateTemporary(int folder, const Target& target, bool unnamed, std::string& named) {
  named.clear();
  if (unnamed) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC ||
        errno == EDQUOT) {
      return fd;
    }
  }
  std::string pattern = target.folder + "/" + target.name + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) named = pattern.substr(target.folder.size() + 1);
  return fd;
}

// Gives a file made with O_TMPFILE a temporary name beside the profile.
bool LinkTemporary(int fd, int folder, const Target& target, std::string& named) {
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[8];
    std::snprintf(
        suffix, sizeof suffix, "%06X",
        (static_cast<unsigned>(::getpid()) * 7919u + static_cast<unsigned>(attempt)) & 0xFFFFFFu);
    named = target.name + "." + suffix;
    int linked = ::linkat(AT_FDCWD, source.c_str(), folder, named.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, the descriptor itself (which needs a capability).
    if (linked != 0 && errno == ENOENT) {
      linked = ::linkat(fd, "", folder, named.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) return true;
    if (errno != EEXIST) break;
  }
  named.clear();
  return false;
}

// Replaces the file through a temporary file renamed over it, with the old file's mode and
// owner. kNotAllowed when the folder takes no new file (nothing was changed). An unnamed
// temporary file that cannot be given a name is tried again as a named one.
Replace ReplaceAtomically(int folder, const Target& target, const std::string& text,
                          const struct stat* old, bool unnamed = true) {
  std::string named;
  Descriptor fd(CreateTemporary(folder, target, unnamed, named));
  if (!fd.Valid()) {
    return errno == EACCES || errno == EPERM || errno == EROFS ? Replace::kNotAllowed
                                                               : Replace::kFailed;
  }
  auto removeNamed = [&] {
    if (!named.empty()) ::unlinkat(folder, named.c_str(), 0);
  };
  mode_t mode = 0;
  if (old != nullptr) {
    mode = old->st_mode & 07777;
    if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) {
      // The new file could not have the old one's owner: write the old one instead.
      removeNamed();
      return Replace::kNotAllowed;
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = WriteAll(fd.Get(), text) && ::fchmod(fd.Get(), mode) == 0 && ::fsync(fd.Get()) == 0;
  if (ok && named.empty() && !LinkTemporary(fd.Get(), folder, target, named)) {
    fd.Reset();
    return ReplaceAtomically(folder, target, text, old, false);
  }
  ok = fd.Close() && ok;
  ok = ok && ::renameat(folder, named.c_str(), folder, target.name.c_str()) == 0;
  if (!ok) {
    removeNamed();
    return Replace::kFailed;
  }
  ::fsync(folder);
  return Replace::kDone;
}

}  // namespace

ProfileRecord ParseProfile(std::string_view text) {
  ProfileRecord record;
  std::size_t at = 0;
  std::string_view line;
  if (!NextLine(text, at, line)) return record;
  ParseFirstLine(line, record);
  NextLine(text, at, line);  // the caption line
  while (record.places.size() < static_cast<std::size_t>(MAX_SPECIAL_PLACES) &&
         NextLine(text, at, line)) {
    if (std::optional<ProfileRecord::Place> place = ParsePlaceLine(line)) {
      record.places.push_back(std::move(*place));
    }
  }
  return record;
}

void RepairSiteIndices() {
  int region = Site.regionIndex;
  int area = Site.areaIndex;
  int place = Site.placeIndex;
  if (area < 0) area = 0;
  if (region < 0 || region > INLAND_REGION_COUNT) region = 0;
  if (region == INLAND_REGION_COUNT) {
    if (area > COASTAL_AREA_COUNT) area = 0;
  } else if (area > AreaCount(region)) {
    area = 0;
  }
  if (place < 0 || place >= PlaceCount(region, area)) place = 0;
  if (!SkipHeadings(region, area, place)) {
    area = 0;
    place = 0;
    SkipHeadings(region, area, place);
  }
  Site.regionIndex = static_cast<std::int16_t>(region);
  Site.areaIndex = static_cast<std::int16_t>(area);
  Site.placeIndex = static_cast<std::int16_t>(place);
}

ProfileLoad LoadProfile(const std::string& path) {
  ClearSpecialPlaces();
  PrinterSelection = PrinterSelectionRecord{};
  const ReadResult read = ReadProfileFile(path);
  const ProfileRecord record =
      read.status == ProfileLoad::kLoaded ? ParseProfile(read.text) : ProfileRecord{};
  loadedRecord = record;
  // The letters are single characters, so these fit.
  Site.regionIndex = static_cast<std::int16_t>(record.regionIndex);
  Site.areaIndex = static_cast<std::int16_t>(record.areaIndex);
  Site.placeIndex = static_cast<std::int16_t>(record.placeIndex);
  PrinterSelection.printerNumber = static_cast<std::int16_t>(record.printerNumber);
  PrinterSelection.portName = record.portName;
  for (const ProfileRecord::Place& p : record.places) {
    // A place the table cannot take is left out.
    static_cast<void>(AddSpecialPlace(p.name, p.latitude, p.longitude, p.timeZone));
  }
  RepairSiteIndices();
  SelectCurrentSite();
  // The run starts from the repaired place: only a choice made later is this run's change.
  loadedRecord.regionIndex = Site.regionIndex;
  loadedRecord.areaIndex = Site.areaIndex;
  loadedRecord.placeIndex = Site.placeIndex;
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

std::string ProfileText() {
  return RecordText(CurrentRecord());
}

bool SaveProfile(const std::string& path) {
  const Target target = ResolveTarget(path);
  Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) {
    // Saves of different runs take turns: each reads the file, merges and writes it under
    // the lock, so that none overwrites another's changes.
    while (::flock(folder.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    RemoveLeftovers(folder.Get(), target.name);
  } else {
    // A folder that cannot be listed can still be written in.
    folder.Reset(::open(target.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) return false;
  }

  const ReadResult onDisk = ReadProfileFile(target.path);
  // A file that is there but cannot be read is never overwritten: its contents would be lost.
  if (onDisk.status == ProfileLoad::kNotRegular || onDisk.status == ProfileLoad::kUnreadable) {
    return false;
  }
  const ProfileRecord mine = CurrentRecord();
  // A file that is gone or cannot be read has nothing of its own to keep.
  const ProfileRecord merged = onDisk.status == ProfileLoad::kLoaded
                                   ? Merge(ParseProfile(onDisk.text), loadedRecord, mine)
                                   : mine;
  const std::string text = RecordText(merged);

  struct stat info {};
  const bool exists = ::stat(target.path.c_str(), &info) == 0;
  struct stat link {};
  const bool danglingLink = !exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  bool ok = false;
  if (exists && info.st_nlink > 1) {
    ok = WriteInPlace(target.path, text);  // every name of the file sees the change
  } else if (danglingLink) {
    ok = WriteInPlace(path, text);  // creates the file the link names; the link stays
  } else {
    switch (ReplaceAtomically(folder.Get(), target, text, exists ? &info : nullptr)) {
      case Replace::kDone:
        ok = true;
        break;
      case Replace::kFailed:
        ok = false;
        break;
      case Replace::kNotAllowed:
        ok = WriteInPlace(target.path, text);
        break;
    }
  }
  if (ok) loadedRecord = merged;
  return ok;
}

}  // namespace marshwick
