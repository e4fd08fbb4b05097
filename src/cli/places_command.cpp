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
//
// With --near LAT,LON it lists the built-in places nearest to that point, nearest first,
// each with the place's fields and its distanceKm, bearing (degrees clockwise from north,
// from the point) and direction (the compass point of the bearing); --coastal keeps to the
// coastal places, whose tide is their station's with the place's offsets; --count N
// (default 10) says how many.
#include <array>
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/place_argument.h"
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

void Write(std::ostream& out, TableFormat format, const std::vector<Row>& rows,
           const SpecialPlaceTable& specialPlaces) {
  std::vector<output::PlaceRecord> records;
  records.reserve(rows.size());
  for (const Row& r : rows) {
    CurrentSite row;
    row.regionIndex = static_cast<std::int16_t>(r.region);
    row.areaIndex = static_cast<std::int16_t>(r.area);
    row.placeIndex = static_cast<std::int16_t>(r.place);
    SelectCurrentSite(row, specialPlaces);
    records.push_back(output::MakePlaceRecord(row, specialPlaces));
  }
  const output::RowDocument<output::PlaceRecord> document(OutputFormat(format),
                                                          output::PlaceFields());
  out << document.Whole({}, {}, {}, records);
}

constexpr std::size_t kDefaultNearCount = 10;

// A --count: a whole number from 1.
std::optional<std::size_t> ParseCount(const std::string& text) {
  std::size_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value == 0) return std::nullopt;
  return value;
}

// A place near a point: the place's own fields, then how far and where it lies.
struct NearRow {
  output::PlaceRecord place;
  double distanceKm = 0;
  double bearing = 0;
};

// The place's field I of a near row.
template <std::size_t I>
output::Value PlaceFieldOf(const NearRow& row) {
  return output::PlaceFields()[I].value(row.place);
}

template <std::size_t... I>
constexpr auto PlaceFieldReaders(std::index_sequence<I...>) {
  return std::array<output::Value (*)(const NearRow&), sizeof...(I)>{&PlaceFieldOf<I>...};
}

// The place's fields, declared once with the place object, followed by the near fields.
output::Fields<NearRow> NearFields() {
  static const std::vector<output::Field<NearRow>> fields = [] {
    constexpr auto kReaders = PlaceFieldReaders(std::make_index_sequence<16>());
    const output::Fields<output::PlaceRecord> place = output::PlaceFields();
    std::vector<output::Field<NearRow>> all;
    for (std::size_t i = 0; i < place.size() && i < kReaders.size(); ++i) {
      all.push_back({place[i].key, place[i].heading, place[i].width, kReaders[i]});
    }
    all.push_back({"distanceKm", "Km", 7, [](const NearRow& r) {
                     return output::Shown(output::Number(r.distanceKm),
                                          output::Fixed(r.distanceKm, 2).Text());
                   }});
    all.push_back({"bearing", "Bearing", 7, [](const NearRow& r) {
                     return output::Shown(output::Number(r.bearing),
                                          output::Fixed(r.bearing, 0).Text());
                   }});
    all.push_back({"direction", "Dir", -3, [](const NearRow& r) {
                     return output::String(std::string(CompassPoint(r.bearing)));
                   }});
    return all;
  }();
  return fields;
}

void WriteNear(std::ostream& out, TableFormat format, const std::vector<NearPlace>& nearest) {
  std::vector<NearRow> rows;
  rows.reserve(nearest.size());
  const SpecialPlaceTable none;  // the nearest places are built-in ones
  for (const NearPlace& n : nearest) {
    CurrentSite row;
    row.regionIndex = static_cast<std::int16_t>(n.region);
    row.areaIndex = static_cast<std::int16_t>(n.area);
    row.placeIndex = static_cast<std::int16_t>(n.place);
    SelectCurrentSite(row, none);
    rows.push_back({output::MakePlaceRecord(row, none), n.distanceKm, n.bearing});
  }
  const output::RowDocument<NearRow> document(OutputFormat(format), NearFields());
  out << document.Whole({}, {}, {}, rows);
}

}  // namespace

int RunPlacesCommand(Arguments args, std::ostream& out, std::ostream& err,
                     const SpecialPlaceTable& specialPlaces) {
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
      "Fields: name, area, site (R,A,P for --site), latitude and longitude (decimal\n"
      "degrees, north and east positive), time zone (hours west, standard time),\n"
      "coastal, and for coastal places the tide station (1-4), its time offset in\n"
      "minutes and its height ratio (1 for the station's heights). The special places\n"
      "come last. With --near, also the distance in km, the bearing from the point in\n"
      "degrees clockwise from north, and its compass direction. LAT,LON takes the\n"
      "forms of --coords: 47.6062,-122.3321, 47.6062N,122.3321W, 47 36N 122 20W or\n"
      "4736,12220.\n");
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
  if (line.Given("--near")) {
    Coordinates point;
    if (!ParseCoordinates(near, point, error)) return line.Fail(err, "--near: " + error);
    std::size_t howMany = kDefaultNearCount;
    if (line.Given("--count")) {
      const auto number = ParseCount(count);
      if (!number) {
        return line.Fail(err, "--count needs a number of places from 1, not '" + count + "'");
      }
      howMany = *number;
    }
    WriteNear(out, format, NearestPlaces(point.latitude, point.longitude, coastal, howMany));
    return 0;
  }
  std::vector<Row> rows;
  if (line.Given("--search")) {
    for (const SearchResult& result : SearchNames(search).results) {
      rows.push_back({result.regionIndex, result.areaIndex, result.placeIndex});
    }
  } else {
    for (int region = 0; region < LevelOneCount(); ++region) {
      for (int area = 0; area < AreaCount(region); ++area) {
        for (int place = 0; place < PlaceCount(region, area, specialPlaces); ++place) {
          rows.push_back({region, area, place});
        }
      }
    }
    const int special = AreaCount(INLAND_REGION_COUNT);
    for (int place = 0; place < PlaceCount(INLAND_REGION_COUNT, special, specialPlaces); ++place) {
      rows.push_back({INLAND_REGION_COUNT, special, place});
    }
  }
  Write(out, format, rows, specialPlaces);
  return 0;
}

}  // namespace marshwick::cli
