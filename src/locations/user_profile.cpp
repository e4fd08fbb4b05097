#include "locations/user_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "locations/place_database.h"
#include "printing/printer_selection.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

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

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

}  // namespace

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

void LoadProfile(const std::string& path) {
  ClearSpecialPlaces();
  PrinterSelection = PrinterSelectionRecord{};
  Site.regionIndex = Site.areaIndex = Site.placeIndex = 0;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (file && std::getline(file, line)) {
    line = WithoutLineEnd(line);
    char letters[3] = {0, 0, 0};
    int printer = -1;
    char port[10] = {};
    const int read = std::sscanf(line.c_str(), "%c %c %c %d %9c", &letters[0], &letters[1],
                                 &letters[2], &printer, port);
    if (read >= 3) {
      Site.regionIndex = static_cast<std::int16_t>(letters[0] - 'A');
      Site.areaIndex = static_cast<std::int16_t>(letters[1] - 'A');
      Site.placeIndex = static_cast<std::int16_t>(letters[2] - 'A');
    }
    if (read >= 4 && printer >= 0 && printer < kPrinterCount) {
      PrinterSelection.printerNumber = static_cast<std::int16_t>(printer);
    }
    if (read >= 5) {
      const std::string trimmed = TrimBlanks(port);
      if (!trimmed.empty() && (trimmed[0] == 'L' || trimmed[0] == 'C' || trimmed[0] == 'F')) {
        PrinterSelection.portName = trimmed;
      }
    }
    std::getline(file, line);  // the caption line
    while (SpecialPlaces.count < MAX_SPECIAL_PLACES && std::getline(file, line)) {
      line = WithoutLineEnd(line);
      char name[21] = {};
      int latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0, zone = 0;
      if (std::sscanf(line.c_str(), "%20c %d,%d %d,%d %d", name, &latDegrees, &latMinutes,
                      &lonDegrees, &lonMinutes, &zone) != 6) {
        continue;
      }
      const int latitude = latDegrees * 100 + latMinutes;
      const int longitude = lonDegrees * 100 + lonMinutes;
      if (IsOutsideState(latitude, longitude) || zone < 5 || zone > 10) continue;
      AddSpecialPlace(TrimBlanks(name), static_cast<std::int16_t>(latitude),
                      static_cast<std::int16_t>(longitude), static_cast<std::int16_t>(zone));
    }
  }
  RepairSiteIndices();
  SelectCurrentSite();
}

std::string ProfileText() {
  char line[128];
  std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s\r\n", 'A' + Site.regionIndex,
                'A' + Site.areaIndex, 'A' + Site.placeIndex, PrinterSelection.printerNumber,
                PrinterSelection.portName.c_str(), "LAT", "LON", "TimeZone");
  std::string text = line;
  text += "........NAME........ ##,## ###,## ##\r\n";
  for (int i = 0; i < SpecialPlaces.count; ++i) {
    const SpecialPlace& p = SpecialPlaces.places[i];
    std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\r\n", p.name.c_str(),
                  p.latitude / 100, p.latitude % 100, p.longitude / 100, p.longitude % 100,
                  p.timeZone);
    text += line;
  }
  return text;
}

bool SaveProfile(const std::string& path) {
  const std::string text = ProfileText();
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; give it the mode a new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  std::size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      ok = false;
    } else {
      written += static_cast<std::size_t>(n);
    }
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace marshwick
