// marshwick events: the four-day astronomy table of a chart for a place and date.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "cli/place_argument.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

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
  int month = 0;
  int day = 1;
  if (!TakeDateArgument(args, month, day, error)) {
    err << "events: " << error << '\n';
    return 2;
  }
  bool json = false;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else {
      err << "events: unknown argument '" << a << "'\n";
      return 2;
    }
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
