// marshwick events: the four-day astronomy table of a chart for a place and date.
#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/commands.h"
#include "cli/place_argument.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

constexpr int MONTH_LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

// "MM-DD" of the prediction year into month 0-11 and day.
bool ParseDate(std::string_view text, int& month, int& day, std::string& error) {
  const auto dash = text.find('-');
  int m = 0;
  int d = 0;
  if (dash == std::string_view::npos || !ParseNumber(text.substr(0, dash), m) ||
      !ParseNumber(text.substr(dash + 1), d)) {
    error = "--date needs MM-DD, not '" + std::string(text) + "'";
    return false;
  }
  if (m < 1 || m > 12) {
    error = "--date: month " + std::to_string(m) + " is not 1-12";
    return false;
  }
  if (d < 1 || d > MONTH_LENGTHS[m - 1]) {
    error = "--date: " + std::string(text) + " is not a day of " + std::to_string(PREDICTION_YEAR);
    return false;
  }
  month = m - 1;
  day = d;
  return true;
}

std::string CoordinatesText(const CurrentSite& site) {
  char text[48];
  std::snprintf(text, sizeof text, "%d %02d'N %d %02d'W, zone %d", site.latitude / 100,
                site.latitude % 100, site.longitude / 100, site.longitude % 100, site.timeZone);
  return text;
}

}  // namespace

int RunEventsCommand(Arguments args, std::ostream& out, std::ostream& err) {
  std::string error;
  if (!TakePlaceArgument(args, error)) {
    err << "events: " << error << '\n';
    return 2;
  }
  bool json = false;
  bool haveDate = false;
  int month = 0;
  int day = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--date") {
      if (i + 1 >= args.size()) {
        err << "events: --date needs MM-DD\n";
        return 2;
      }
      if (!ParseDate(args[++i], month, day, error)) {
        err << "events: " << error << '\n';
        return 2;
      }
      haveDate = true;
    } else {
      err << "events: unknown argument '" << args[i] << "'\n";
      return 2;
    }
  }
  if (!haveDate) {
    err << "events: --date MM-DD is required\n";
    return 2;
  }

  PredictionDateRecord date;
  date.month = static_cast<std::int16_t>(month);
  date.day = static_cast<std::int16_t>(day);
  const std::int64_t start = ChartStartTime(month, day, Site.timeZone);
  AstronomyDays days;
  ComputeAstronomyDays(Site, date, start, days);

  const std::string place = PlaceDisplayName(Site.placeName);
  if (json) {
    out << "{\"place\": " << JsonString(place) << ", \"latitude\": " << Site.latitude
        << ", \"longitude\": " << Site.longitude << ", \"timeZone\": " << Site.timeZone
        << ", \"days\": [\n";
    for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
      out << "  " << DayReportJson(MakeDayReport(days, i, month, day, Site.timeZone, start))
          << (i + 1 < ASTRONOMY_DAY_COUNT ? ",\n" : "\n");
    }
    out << "]}\n";
    return 0;
  }
  out << place << " (" << CoordinatesText(Site) << ")\n" << DayReportTableHeader() << '\n';
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    out << DayReportTableRow(MakeDayReport(days, i, month, day, Site.timeZone, start))
        << (i == 1 ? "  <" : "") << '\n';
  }
  out << "--:-- the event does not happen on that date; < the chosen date\n";
  return 0;
}

}  // namespace marshwick::cli
