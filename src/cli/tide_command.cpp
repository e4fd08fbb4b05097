// marshwick tide: the tide heights of a chart's columns for a coastal place and date.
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

namespace marshwick::cli {

namespace {

std::string Offset(int tideTimeOffset) {
  char text[16];
  const int magnitude = tideTimeOffset < 0 ? -tideTimeOffset : tideTimeOffset;
  std::snprintf(text, sizeof text, "%c%d:%02d", tideTimeOffset < 0 ? '-' : '+', magnitude / 100,
                magnitude % 100);
  return text;
}

int StationNumber(const TideStation* station) {
  for (int i = 0; i < TIDE_STATION_COUNT; ++i) {
    if (station == &TideStations[i]) return i + 1;
  }
  return 0;
}

}  // namespace

int RunTideCommand(Arguments args, std::ostream& out, std::ostream& err) {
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
      "ratio. In CSV and JSON the clock times are HH:MM.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int month = 0;
  int day = 1;
  TableFormat format = TableFormat::kText;
  if (!place.Select(error, PlaceNeed::kCoastal) || !date.Take(month, day, error) ||
      !formats.Take(format, error)) {
    return line.Fail(err, error);
  }
  const std::string name = Utf8Name(Site.placeName);
  if (!IsCoastalSite() || Site.tideStation == nullptr) {
    return line.Fail(err, name + " is not a coastal place; only coastal places have tides; " +
                              NearestCoastalHint());
  }

  // The chart's own set-up: mean sea level first, then the constituents for the date.
  const TideStation& station = *Site.tideStation;
  const float localMSL = TideLocalMSL(station);
  PrepareTideFor(station, Site.tideTimeOffset, month, day);
  const std::int64_t start = ChartStartClock(month, day);

  char dateText[40];
  std::snprintf(dateText, sizeof dateText, "%d-%02d-%02d", PredictionYear(), month + 1, day);
  char ratio[16];
  std::snprintf(ratio, sizeof ratio, "%.2f", Site.tideHeightRatio / 100.0);
  switch (format) {
    case TableFormat::kCsv:
      out << "column,label,height\n";
      break;
    case TableFormat::kJson:
      out << "{\"place\": " << JsonString(name) << ", \"date\": \"" << dateText
          << "\", \"station\": " << StationNumber(&station)
          << ", \"timeOffset\": " << JsonString(Offset(Site.tideTimeOffset))
          << ", \"heightRatio\": " << ratio << ", \"columns\": [\n";
      break;
    case TableFormat::kText:
      out << "Tide at " << name << ", " << dateText << ": station " << StationNumber(&station)
          << ", time offset " << Offset(Site.tideTimeOffset) << ", height ratio " << ratio << '\n'
          << "Heights in feet above the station datum, before the height ratio.\n"
          << "column   time   height\n";
      break;
  }
  for (int column = CHART_FIRST_COLUMN; column <= CHART_LAST_COLUMN; ++column) {
    const std::string label = FormatColumnLabel(ReadColumnClock(ColumnClock(start, column)));
    const float height = NextTideHeight(localMSL);
    switch (format) {
      case TableFormat::kCsv:
        out << column << ',' << HourMinute(label) << ',' << FloatText(height) << '\n';
        break;
      case TableFormat::kJson:
        out << "  {\"column\": " << column << ", \"label\": \"" << HourMinute(label)
            << "\", \"height\": " << FloatText(height) << '}'
            << (column < CHART_LAST_COLUMN ? ",\n" : "\n");
        break;
      case TableFormat::kText: {
        char row[64];
        std::snprintf(row, sizeof row, "%6d  %5s  %7.3f", column, label.c_str(),
                      static_cast<double>(height));
        out << row << '\n';
        break;
      }
    }
  }
  if (format == TableFormat::kJson) out << "]}\n";
  return 0;
}

}  // namespace marshwick::cli
