// marshwick events: the four-day astronomy table of a chart for a place and date.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/table_output.h"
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
  CommandLine line("events",
                   "The sun and moon events of the four days a chart covers: the day before\n"
                   "the date, the date and the two days after.",
                   "PLACE --date MM-DD [--csv|--json]");
  PlaceOptions place(line);
  DateOption date(line);
  FormatOptions formats(line, true, true);
  AddPlaceHelp(line);
  AddClockHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int month = 0;
  int day = 1;
  TableFormat format = TableFormat::kText;
  if (!place.Select(error) || !date.Take(month, day, error) || !formats.Take(format, error)) {
    return line.Fail(err, error);
  }

  PredictionDateRecord chosen;
  chosen.month = static_cast<std::int16_t>(month);
  chosen.day = static_cast<std::int16_t>(day);
  const std::int64_t start = ChartStartTime(month, day, Site.timeZone);
  AstronomyDays days;
  ComputeAstronomyDays(Site, chosen, start, days);
  AstronomyContext context;
  const ObserverSite observer = ObserverFromStored(Site.latitude, Site.longitude);
  std::vector<DayReport> reports;
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    reports.push_back(MakeDayReport(days, i, month, day, Site.timeZone, start));
    AddHuntingDay(context, observer, reports.back());
  }

  const std::string name = Utf8Name(Site.placeName);
  switch (format) {
    case TableFormat::kJson:
      out << "{\"place\": " << JsonString(name) << ", \"latitude\": " << Site.latitude
          << ", \"longitude\": " << Site.longitude << ", \"timeZone\": " << Site.timeZone
          << ", \"days\": [\n";
      for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
        out << "  " << DayReportJson(reports[static_cast<std::size_t>(i)])
            << (i + 1 < ASTRONOMY_DAY_COUNT ? ",\n" : "\n");
      }
      out << "]}\n";
      break;
    case TableFormat::kCsv:
      out << DayReportCsvHeader() << '\n';
      for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
        out << DayReportCsv(reports[static_cast<std::size_t>(i)]) << '\n';
      }
      break;
    case TableFormat::kText:
      out << name << " (" << CoordinatesText(Site) << ")\n" << DayReportTableHeader() << '\n';
      for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
        out << DayReportTableRow(reports[static_cast<std::size_t>(i)]) << (i == 1 ? "  <" : "")
            << '\n';
      }
      out << "--:-- the event does not happen on that date; < the chosen date\n";
      break;
  }
  return 0;
}

}  // namespace marshwick::cli
