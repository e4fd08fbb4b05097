// marshwick tide: the tide heights of a chart's columns for a coastal place and date.
#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "astronomy/day_report.h"
#include "chart/chart_clock.h"
#include "chart/tide.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/place_argument.h"
#include "cli/table_output.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "output/place_record.h"

namespace marshwick::cli {

namespace {

// One chart column of the tide table, built and written in turn by the loop in RunTideCommand.
struct TideRow {
  int column = 0;
  std::int64_t clock = 0;  // the column's time, seconds since 1970
  float height = 0.0F;
};

const auto kTideFields = std::to_array<output::Field<TideRow>>({
    {"column", "column", 6, [](const TideRow& r) { return output::Integer(r.column); }},
    {"time", "time", 5, [](const TideRow& r) { return output::PacificTime(r.clock); }},
    {"height", "height", 7,
     [](const TideRow& r) {
       // The value keeps the full float beside this three-decimal text, so rounding for display
       // loses nothing.
       char shown[16];
       std::snprintf(shown, sizeof shown, "%.3f", static_cast<double>(r.height));
       return output::Shown(output::Float(r.height), shown);
     }},
});

// The offset packs hours and minutes as hours * 100 + minutes: -130 gives "-1:30" and 45 gives
// "+0:45". The sign is taken from the whole number because the hour part of -45 is 0 and would
// lose it.
std::string Offset(int tideTimeOffset) {
  char text[16];
  const int magnitude = tideTimeOffset < 0 ? -tideTimeOffset : tideTimeOffset;
  std::snprintf(text, sizeof text, "%c%d:%02d", tideTimeOffset < 0 ? '-' : '+', magnitude / 100,
                magnitude % 100);
  return text;
}

// Finds the station by address, not by content, so the pointer must point into TideStations
// itself; a copy of a station would give 0. Numbers start at 1.
int StationNumber(const TideStation* station) {
  for (int i = 0; i < TIDE_STATION_COUNT; ++i) {
    if (station == &TideStations[i]) return i + 1;
  }
  return 0;
}

}  // namespace

int RunTideCommand(Arguments args, std::ostream& out, std::ostream& err,
                   const SpecialPlaceTable& specialPlaces) {
  CommandLine line("tide",
                   "The tide of a coastal place as the chart draws it: the height at each of\n"
                   "the chart's columns 1-638, with the column's clock time.",
                   "PLACE --date MM-DD [--csv|--json]");
  PlaceOptions place(line, true);
  DateOption date(line);
  FormatOptions formats(line, true, true);
  AddPlaceHelp(line);
  line.AddFooter(
      "Heights are in feet above the station's datum, before the place's height\n"
      "ratio. Times are the chart's Pacific clock: HH:MM in the table, ISO 8601 with\n"
      "the UTC offset in CSV and JSON.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int month = 0;
  int day = 1;
  TableFormat format = TableFormat::kText;
  CurrentSite site;
  if (!place.Select(specialPlaces, site, error, PlaceNeed::kCoastal) ||
      !date.Take(month, day, error) || !formats.Take(format, error)) {
    return line.Fail(err, error);
  }
  const std::string name = Utf8Name(site.placeName);
  // The pointer is tested here because it is dereferenced just below.
  if (!IsCoastalSite(site) || site.tideStation == nullptr) {
    return line.Fail(err, name + " is not a coastal place; only coastal places have tides; " +
                              NearestCoastalHint(site));
  }

  // The chart's own set-up: mean sea level first, then the constituents for the date.
  const TideStation& station = *site.tideStation;
  const float localMSL = TideLocalMSL(station);
  const int year = line.Year();
  PreparedTideRecord tide;
  // The place's time offset goes into the preparation, so the heights already follow the place's
  // own times. The height ratio is not passed and appears only in the heading and with the place's
  // data.
  PrepareTideFor(tide, station, site.tideTimeOffset, year, month, day);
  const std::int64_t start = ChartStartClock(year, month, day);

  char dateText[40];
  // The month counts from 0, hence the 1 added for display.
  std::snprintf(dateText, sizeof dateText, "%d-%02d-%02d", year, month + 1, day);
  char ratio[16];
  // The ratio is stored in hundredths: 85 is shown as 0.85.
  std::snprintf(ratio, sizeof ratio, "%.2f", site.tideHeightRatio / 100.0);
  const std::string title = "Tide at " + name + ", " + dateText + ": station " +
                            std::to_string(StationNumber(&station)) + ", time offset " +
                            Offset(site.tideTimeOffset) + ", height ratio " + ratio +
                            "\nHeights in feet above the station datum, before the height ratio.\n";
  const output::RowDocument<TideRow> document(OutputFormat(format), kTideFields);
  std::string text = document.Start(
      {{"place", output::PlaceObject(site, specialPlaces)}, {"date", output::String(dateText)}},
      "columns", title);
  // NextTideHeight is not told the column, so its position has to come from the prepared record.
  // Call it exactly once for each column, in rising order from the first; a skipped or repeated
  // call would pair the later heights with the wrong clock times.
  for (int column = CHART_FIRST_COLUMN; column <= CHART_LAST_COLUMN; ++column) {
    const TideRow row{column, ColumnClock(start, column), NextTideHeight(tide, localMSL)};
    text += document.Next(row, column == CHART_FIRST_COLUMN);
  }
  // Written in one go after all the rows are built, with the document's closing part last.
  out << text << document.End(false, false, {});
  return 0;
}

}  // namespace marshwick::cli
