// marshwick places [--search TEXT]: every row of the place database, one tab-separated line
// each: region, area and place index, area name, place name as stored, latitude, longitude,
// time zone, and for coastal rows the tide station (1-4), time offset and height ratio.
// Coastal headings are listed too; the special places come last, under the coastal region's
// special entry.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < part.size() && same; ++k) {
      same = Lower(text[i + k]) == Lower(part[k]);
    }
    if (same) return true;
  }
  return false;
}

void WriteRow(std::ostream& out, int region, int area, int place) {
  CurrentSite row;
  row.regionIndex = static_cast<std::int16_t>(region);
  row.areaIndex = static_cast<std::int16_t>(area);
  row.placeIndex = static_cast<std::int16_t>(place);
  FillSiteFromIndices(row);
  out << region << '\t' << area << '\t' << place << '\t' << row.areaName << '\t' << row.placeName
      << '\t' << row.latitude << '\t' << row.longitude << '\t' << row.timeZone;
  if (IsCoastalSelection(region, area)) {
    out << '\t' << (row.tideStation - TideStations) + 1 << '\t' << row.tideTimeOffset << '\t'
        << row.tideHeightRatio;
  }
  out << '\n';
}

}  // namespace

int RunPlacesCommand(Arguments args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> search;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> value;
    if (arg == "--search") {
      if (i + 1 >= args.size()) {
        err << "places: --search needs a text\n";
        return 2;
      }
      value = args[++i];
    } else if (arg.rfind("--search=", 0) == 0) {
      value = arg.substr(9);
    } else {
      err << "places: unknown argument '" << arg << "' (usage: places [--search TEXT])\n";
      return 2;
    }
    if (search) {
      err << "places: --search given twice\n";
      return 2;
    }
    search = value;
  }

  for (int region = 0; region < LevelOneCount(); ++region) {
    for (int area = 0; area < AreaCount(region); ++area) {
      for (int place = 0; place < PlaceCount(region, area); ++place) {
        if (!search || ContainsIgnoringCase(PlaceName(region, area, place), *search)) {
          WriteRow(out, region, area, place);
        }
      }
    }
  }
  const int special = AreaCount(INLAND_REGION_COUNT);
  for (int place = 0; place < PlaceCount(INLAND_REGION_COUNT, special); ++place) {
    if (!search || ContainsIgnoringCase(PlaceName(INLAND_REGION_COUNT, special, place), *search)) {
      WriteRow(out, INLAND_REGION_COUNT, special, place);
    }
  }
  return 0;
}

}  // namespace marshwick::cli
