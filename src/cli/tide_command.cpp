// marshwick tide: the tide heights of a chart's columns for a coastal place and date.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/chart_clock.h"
#include "chart/chart_state.h"
#include "chart/tide.h"
#include "cli/chart_commands.h"
#include "cli/date_argument.h"
#include "cli/place_argument.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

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
  std::string error;
  if (!TakePlaceArgument(args, error)) {
    err << "tide: " << error << '\n';
    return 2;
  }
  int month = 0;
  int day = 1;
  if (!TakeDateArgument(args, month, day, error)) {
    err << "tide: " << error << '\n';
    return 2;
  }
  bool csv = false;
  for (const std::string& arg : args) {
    if (arg == "--csv") {
      csv = true;
    } else {
      err << "tide: unknown argument '" << arg << "'\n";
      return 2;
    }
  }
  const std::string place = PlaceDisplayName(Site.placeName);
  if (!IsCoastalSite() || Site.tideStation == nullptr) {
    err << "tide: " << place << " is not a coastal place; only coastal places have tides\n";
    return 2;
  }

  // The chart's own set-up: mean sea level first, then the constituents for the date.
  const TideStation& station = *Site.tideStation;
  localMSL = TideLocalMSL(station);
  PrepareTideFor(station, Site.tideTimeOffset, month, day);
  const std::int64_t start = ChartStartClock(month, day);

  if (csv) {
    out << "column,label,height\n";
  } else {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", Site.tideHeightRatio / 100.0);
    out << "Tide at " << place << ", " << PredictionYear() << '-' << (month + 1 < 10 ? "0" : "")
        << month + 1 << '-' << (day < 10 ? "0" : "") << day << ": station "
        << StationNumber(&station) << ", time offset " << Offset(Site.tideTimeOffset)
        << ", height ratio " << ratio << '\n'
        << "Heights in feet above the station datum, before the height ratio.\n"
        << "column   time   height\n";
  }
  for (int column = CHART_FIRST_COLUMN; column <= CHART_LAST_COLUMN; ++column) {
    const std::string label = FormatColumnLabel(ReadColumnClock(ColumnClock(start, column)));
    const float height = NextTideHeight();
    if (csv) {
      out << column << ',' << label << ',' << Number(height) << '\n';
    } else {
      char row[64];
      std::snprintf(row, sizeof row, "%6d  %5s  %7.3f", column, label.c_str(),
                    static_cast<double>(height));
      out << row << '\n';
    }
  }
  return 0;
}

}  // namespace marshwick::cli
