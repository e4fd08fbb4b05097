#include "locations/profile_format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "data/printer_tables.h"
#include "locations/place_database.h"
#include "printing/port_names.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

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

bool SelectsSpecialPlace(const ProfileRecord& record) {
  return record.regionIndex >= 0 && record.regionIndex <= INLAND_REGION_COUNT &&
         record.areaIndex >= 0 && IsSpecialEntry(record.regionIndex, record.areaIndex);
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

std::string ProfileRecordText(const ProfileRecord& record) {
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

ProfileRecord MergeProfiles(const ProfileRecord& file, const ProfileRecord& loaded,
                            const ProfileRecord& mine, std::vector<std::string>& dropped) {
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
  // Added: the copies this run made that the file does not hold yet, as far as the table's
  // room goes; those left out are named in dropped.
  for (const ProfileRecord::Place& p : mine.places) {
    if (count(mine.places, p) > count(loaded.places, p) &&
        count(merged.places, p) < count(mine.places, p)) {
      if (merged.places.size() < static_cast<std::size_t>(MAX_SPECIAL_PLACES)) {
        merged.places.push_back(p);
      } else {
        dropped.push_back(p.name);
      }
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

}  // namespace marshwick
