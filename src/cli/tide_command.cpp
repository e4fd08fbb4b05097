// marshwick tide: the tide heights of a chart's columns for a coastal place and date.
#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/chart_clock.h"
#include "chart/chart_state.h"
#include "chart/tide.h"
#include "cli/chart_commands.h"
#include "cli/place_argument.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool ParseTwoDigits(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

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

bool ParseChartDate(std::string_view text, int& month, int& day, std::string& error) {
  const auto dash = text.find('-');
  int m = 0;
  int d = 0;
  if (dash == std::string_view::npos || !ParseTwoDigits(text.substr(0, dash), m) ||
      !ParseTwoDigits(text.substr(dash + 1), d)) {
    error = "--date needs MM-DD, not '" + std::string(text) + "'";
    return false;
  }
  if (m < 1 || m > 12 || d < 1 || d > kMonthLengths[m - 1]) {
    error = "--date: " + std::string(text) + " is not a day of " + std::to_string(PREDICTION_YEAR);
    return false;
  }
  month = m - 1;
  day = d;
  return true;
}

int RunTideCommand(Arguments args, std::ostream& out, std::ostream& err) {
  std::string error;
  if (!TakePlaceArgument(args, error)) {
    err << "tide: " << error << '\n';
    return 2;
  }
  bool csv = false;
  bool haveDate = false;
  int month = 0;
  int day = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--csv") {
      csv = true;
    } else if (args[i] == "--date") {
      if (i + 1 >= args.size()) {
        err << "tide: --date needs MM-DD\n";
        return 2;
      }
      if (!ParseChartDate(args[++i], month, day, error)) {
        err << "tide: " << error << '\n';
        return 2;
      }
      haveDate = true;
    } else {
      err << "tide: unknown argument '" << args[i] << "'\n";
      return 2;
    }
  }
  if (!haveDate) {
    err << "tide: --date MM-DD is required\n";
    return 2;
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
  const std::int32_t start = ChartStartClock(month, day);

  if (csv) {
    out << "column,label,height\n";
  } else {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", Site.tideHeightRatio / 100.0);
    out << "Tide at " << place << ", " << PREDICTION_YEAR << '-' << (month + 1 < 10 ? "0" : "")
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
