// marshwick places [--search TEXT] [--csv|--json]: every row of the place database, one
// tab-separated line each after a header line: region, area and place index, area name,
// place name as stored (in UTF-8), latitude, longitude, time zone, and for coastal rows the
// tide station (1-4), time offset and height ratio.
// Coastal headings are listed too; the special places come last, under the coastal region's
// special entry.
//
// With --search TEXT it lists the rows the interactive name search finds for TEXT: the
// built-in rows whose names sound like it, in database order, narrowed by its letters while
// more than 23 remain (special places are not searched). The list is not cut to the 23 rows
// the search window holds, so that no candidate is hidden from a script; the window shows
// the last 23 of these lines.
#include <ostream>
#include <string>
#include <vector>

#include "astronomy/day_report.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/table_output.h"
#include "locations/name_search.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/cp437.h"

namespace marshwick::cli {

namespace {

struct Row {
  int region, area, place;
};

constexpr const char* kFields[] = {"region",      "area",           "place",          "areaName",
                                   "placeName",   "latitude",       "longitude",      "timeZone",
                                   "tideStation", "tideTimeOffset", "tideHeightRatio"};
constexpr int kFieldCount = 11;

// The fields of a row, the tide's empty for an inland one.
std::vector<std::string> Fields(const Row& r) {
  CurrentSite row;
  row.regionIndex = static_cast<std::int16_t>(r.region);
  row.areaIndex = static_cast<std::int16_t>(r.area);
  row.placeIndex = static_cast<std::int16_t>(r.place);
  FillSiteFromIndices(row);
  std::vector<std::string> fields = {std::to_string(r.region),
                                     std::to_string(r.area),
                                     std::to_string(r.place),
                                     platform::Cp437ToUtf8(row.areaName),
                                     platform::Cp437ToUtf8(row.placeName),
                                     std::to_string(row.latitude),
                                     std::to_string(row.longitude),
                                     std::to_string(row.timeZone)};
  if (IsCoastalSelection(r.region, r.area)) {
    fields.push_back(std::to_string((row.tideStation - TideStations) + 1));
    fields.push_back(std::to_string(row.tideTimeOffset));
    fields.push_back(std::to_string(row.tideHeightRatio));
  }
  return fields;
}

void Write(std::ostream& out, TableFormat format, const std::vector<Row>& rows) {
  switch (format) {
    case TableFormat::kText:
      for (int i = 0; i < kFieldCount; ++i) out << (i > 0 ? "\t" : "") << kFields[i];
      out << '\n';
      for (const Row& row : rows) {
        const std::vector<std::string> fields = Fields(row);
        for (std::size_t i = 0; i < fields.size(); ++i) out << (i > 0 ? "\t" : "") << fields[i];
        out << '\n';
      }
      break;
    case TableFormat::kCsv:
      for (int i = 0; i < kFieldCount; ++i) out << (i > 0 ? "," : "") << kFields[i];
      out << '\n';
      for (const Row& row : rows) {
        std::vector<std::string> fields = Fields(row);
        fields.resize(kFieldCount);
        for (std::size_t i = 0; i < fields.size(); ++i) {
          out << (i > 0 ? "," : "") << CsvField(fields[i]);
        }
        out << '\n';
      }
      break;
    case TableFormat::kJson:
      out << "[";
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> fields = Fields(rows[r]);
        out << (r > 0 ? ",\n " : "\n ") << '{';
        for (int i = 0; i < kFieldCount; ++i) {
          const auto at = static_cast<std::size_t>(i);
          out << (i > 0 ? ", " : "") << '"' << kFields[i] << "\": ";
          if (at >= fields.size()) {
            out << "null";
          } else if (i == 3 || i == 4) {
            out << JsonString(fields[at]);
          } else {
            out << fields[at];
          }
        }
        out << '}';
      }
      out << (rows.empty() ? "]\n" : "\n]\n");
      break;
  }
}

}  // namespace

int RunPlacesCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("places",
                   "The place database, one row a line, or with --search the places whose\n"
                   "names sound like TEXT.",
                   "[--search TEXT] [--csv|--json]");
  std::string search;
  line.AddValue("--search", search, "TEXT", "the places whose names sound like TEXT");
  FormatOptions formats(line, true, true);
  line.AddFooter(
      "Fields: region, area and place numbers (for --site), area name, place name as\n"
      "stored, latitude and longitude (degrees * 100 + minutes, north and west), time\n"
      "zone, and for coastal places the tide station (1-4), its time offset (hours *\n"
      "100 + minutes) and height ratio (per cent). The special places come last.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  TableFormat format = TableFormat::kText;
  if (!formats.Take(format, error)) return line.Fail(err, error);

  std::vector<Row> rows;
  if (line.Given("--search")) {
    for (const SearchResult& result : SearchNames(search).results) {
      rows.push_back({result.regionIndex, result.areaIndex, result.placeIndex});
    }
  } else {
    for (int region = 0; region < LevelOneCount(); ++region) {
      for (int area = 0; area < AreaCount(region); ++area) {
        for (int place = 0; place < PlaceCount(region, area); ++place) {
          rows.push_back({region, area, place});
        }
      }
    }
    const int special = AreaCount(INLAND_REGION_COUNT);
    for (int place = 0; place < PlaceCount(INLAND_REGION_COUNT, special); ++place) {
      rows.push_back({INLAND_REGION_COUNT, special, place});
    }
  }
  Write(out, format, rows);
  return 0;
}

}  // namespace marshwick::cli
