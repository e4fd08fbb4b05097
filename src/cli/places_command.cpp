// marshwick places [--search TEXT] [--csv|--json]: every row of the place database, one
// line each after a header line, with the fields of the place object: name as shown and
// area (in UTF-8), site, latitude, longitude, time zone, coastal, and for coastal rows the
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

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/table_output.h"
#include "locations/name_search.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "output/place_record.h"

namespace marshwick::cli {

namespace {

struct Row {
  int region, area, place;
};

void Write(std::ostream& out, TableFormat format, const std::vector<Row>& rows) {
  std::vector<output::PlaceRecord> records;
  records.reserve(rows.size());
  for (const Row& r : rows) {
    CurrentSite row;
    row.regionIndex = static_cast<std::int16_t>(r.region);
    row.areaIndex = static_cast<std::int16_t>(r.area);
    row.placeIndex = static_cast<std::int16_t>(r.place);
    FillSiteFromIndices(row);
    records.push_back(output::MakePlaceRecord(row));
  }
  const output::RowDocument<output::PlaceRecord> document(OutputFormat(format),
                                                          output::PlaceFields());
  out << document.Whole({}, {}, {}, records);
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
      "Fields: name, area, site (R,A,P for --site), latitude and longitude (decimal\n"
      "degrees, north and east positive), time zone (hours west, standard time),\n"
      "coastal, and for coastal places the tide station (1-4), its time offset in\n"
      "minutes and its height ratio (1 for the station's heights). The special places\n"
      "come last.\n");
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
