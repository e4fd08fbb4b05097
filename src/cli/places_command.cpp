// marshwick places [--search TEXT]: every row of the place database, one tab-separated line
// each: region, area and place index, area name, place name as stored, latitude, longitude,
// time zone, and for coastal rows the tide station (1-4), time offset and height ratio.
// Coastal headings are listed too; the special places come last, under the coastal region's
// special entry.
//
// With --search TEXT it lists the rows the interactive name search finds for TEXT: the
// built-in rows whose names sound like it, in database order, narrowed by its letters while
// more than 23 remain (special places are not searched). The list is not cut to the 23 rows
// the search window holds, so that no candidate is hidden from a script; the window shows
// the last 23 of these lines.
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "locations/name_search.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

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

  if (search) {
    for (const SearchResult& result : SearchNames(*search).results) {
      WriteRow(out, result.regionIndex, result.areaIndex, result.placeIndex);
    }
    return 0;
  }
  for (int region = 0; region < LevelOneCount(); ++region) {
    for (int area = 0; area < AreaCount(region); ++area) {
      for (int place = 0; place < PlaceCount(region, area); ++place) {
        WriteRow(out, region, area, place);
      }
    }
  }
  const int special = AreaCount(INLAND_REGION_COUNT);
  for (int place = 0; place < PlaceCount(INLAND_REGION_COUNT, special); ++place) {
    WriteRow(out, INLAND_REGION_COUNT, special, place);
  }
  return 0;
}

}  // namespace marshwick::cli
