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
//
// With --near LAT,LON it lists the built-in places nearest to that point, nearest first,
// each with its distanceKm, bearing (degrees clockwise from north, from the point) and
// direction (the compass point of the bearing); --coastal keeps to the coastal places,
// whose tide is their station's with the place's offsets; --count N (default 10) how many.
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "astronomy/day_report.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/place_argument.h"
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
constexpr std::size_t kDefaultNearCount = 10;

// A --count: a whole number from 1.
std::optional<std::size_t> ParseCount(const std::string& text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value == 0) return std::nullopt;
  return value;
}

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

// A row's fields after its place's: how far and where the place lies from a point.
struct Extra {
  std::vector<std::string> fields;
};
constexpr const char* kNearFields[] = {"distanceKm", "bearing", "direction"};

// Writes rows, each followed by extras[i] when there are extras (keys kNearFields).
void Write(std::ostream& out, TableFormat format, const std::vector<Row>& rows,
           const std::vector<Extra>& extras = {}) {
  std::vector<std::string> keys(std::begin(kFields), std::end(kFields));
  if (!extras.empty()) keys.insert(keys.end(), std::begin(kNearFields), std::end(kNearFields));
  // Every row with its fields in the order of keys; an inland row's tide fields are absent.
  auto fieldsOf = [&](std::size_t r) {
    std::vector<std::string> fields = Fields(rows[r]);
    const std::size_t present = fields.size();
    fields.resize(kFieldCount);
    if (!extras.empty()) {
      fields.insert(fields.end(), extras[r].fields.begin(), extras[r].fields.end());
    }
    return std::pair{fields, present};
  };
  auto isText = [](const std::string& key) {
    return key == "areaName" || key == "placeName" || key == "direction";
  };
  switch (format) {
    case TableFormat::kText:
    case TableFormat::kCsv: {
      const bool csv = format == TableFormat::kCsv;
      const char separator = csv ? ',' : '\t';
      for (std::size_t i = 0; i < keys.size(); ++i)
        out << (i > 0 ? std::string(1, separator) : "") << keys[i];
      out << '\n';
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [fields, present] = fieldsOf(r);
        for (std::size_t i = 0; i < fields.size(); ++i) {
          // The text table leaves an inland row's tide columns out when nothing follows them.
          if (!csv && extras.empty() && i >= present) break;
          out << (i > 0 ? std::string(1, separator) : "")
              << (csv ? CsvField(fields[i]) : fields[i]);
        }
        out << '\n';
      }
      break;
    }
    case TableFormat::kJson:
      out << "[";
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [fields, present] = fieldsOf(r);
        out << (r > 0 ? ",\n " : "\n ") << '{';
        for (std::size_t i = 0; i < keys.size(); ++i) {
          out << (i > 0 ? ", " : "") << '"' << keys[i] << "\": ";
          const bool absent = i >= present && i < static_cast<std::size_t>(kFieldCount);
          if (absent) {
            out << "null";
          } else if (isText(keys[i])) {
            out << JsonString(fields[i]);
          } else {
            out << fields[i];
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
                   "[--search TEXT | --near LAT,LON [--coastal] [--count N]]\n"
                   "           [--csv|--json]");
  std::string search, near, count;
  bool coastal = false;
  line.AddValue("--search", search, "TEXT", "the places whose names sound like TEXT");
  line.AddValue("--near", near, "LAT,LON", "the places nearest to a point, nearest first");
  line.AddFlag("--coastal", coastal, "with --near: only coastal places, which have tides");
  line.AddValue("--count", count, "N", "with --near: how many places (default 10)");
  FormatOptions formats(line, true, true);
  line.AddFooter(
      "Fields: region, area and place numbers (for --site), area name, place name as\n"
      "stored, latitude and longitude (degrees * 100 + minutes, north and west), time\n"
      "zone, and for coastal places the tide station (1-4), its time offset (hours *\n"
      "100 + minutes) and height ratio (per cent). The special places come last.\n"
      "With --near, also the distance in km, the bearing from the point in degrees\n"
      "clockwise from north, and its compass direction. LAT,LON takes the forms of\n"
      "--coords: 47.6062,-122.3321, 47.6062N,122.3321W, 47 36N 122 20W or 4736,12220.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  TableFormat format = TableFormat::kText;
  if (!formats.Take(format, error)) return line.Fail(err, error);

  if (line.Given("--search") && line.Given("--near")) {
    return line.Fail(err, "give only one of --search and --near");
  }
  if (!line.Given("--near") && (coastal || line.Given("--count"))) {
    return line.Fail(err, "--coastal and --count go with --near");
  }
  std::vector<Row> rows;
  if (line.Given("--near")) {
    Coordinates point;
    if (!ParseCoordinates(near, point, error)) return line.Fail(err, "--near: " + error);
    std::size_t howMany = kDefaultNearCount;
    if (line.Given("--count")) {
      const auto number = ParseCount(count);
      if (!number)
        return line.Fail(err, "--count needs a number of places from 1, not '" + count + "'");
      howMany = *number;
    }
    std::vector<Extra> extras;
    for (const NearPlace& n : NearestPlaces(point.latitude, point.longitude, coastal, howMany)) {
      rows.push_back({n.region, n.area, n.place});
      char distance[32];
      char bearing[32];
      std::snprintf(distance, sizeof distance, "%.2f", n.distanceKm);
      std::snprintf(bearing, sizeof bearing, "%.0f", n.bearing);
      extras.push_back({{distance, bearing, std::string(CompassPoint(n.bearing))}});
    }
    Write(out, format, rows, extras);
    return 0;
  }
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
