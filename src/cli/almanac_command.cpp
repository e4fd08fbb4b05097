// marshwick almanac: the chosen-date astronomy of every date of the prediction year.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/table_output.h"
#include "date/date_selection.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day index 1 of the table a chart of each date would compute.
std::vector<DayReport> ComputeAlmanac(const CurrentSite& site) {
  std::vector<DayReport> reports;
  for (int month = 0; month < 12; ++month) {
    const int length = kMonthLengths[month] + (month == 1 ? IsLeapYear(PredictionYear()) : 0);
    for (int day = 1; day <= length; ++day) {
      PredictionDateRecord date;
      date.month = static_cast<std::int16_t>(month);
      date.day = static_cast<std::int16_t>(day);
      const std::int64_t start = ChartStartTime(month, day, site.timeZone);
      AstronomyDays days;
      ComputeAstronomyDays(site, date, start, days);
      reports.push_back(MakeDayReport(days, 1, month, day, site.timeZone, start));
    }
  }
  return reports;
}

}  // namespace

int RunAlmanacCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("almanac",
                   "The sun and moon events of every day of the year (" +
                       std::to_string(PREDICTION_YEAR) + " or that of --year)" +
                       ",\neach as a chart of that date shows them.",
                   "PLACE [--csv|--json]");
  PlaceOptions place(line);
  FormatOptions formats(line, true, true);
  AddPlaceHelp(line);
  AddClockHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  TableFormat format = TableFormat::kText;
  if (!place.Select(error) || !formats.Take(format, error)) return line.Fail(err, error);

  const std::vector<DayReport> reports = ComputeAlmanac(Site);
  const std::string name = Utf8Name(Site.placeName);
  switch (format) {
    case TableFormat::kCsv:
      out << DayReportCsvHeader() << '\n';
      for (const DayReport& report : reports) out << DayReportCsv(report) << '\n';
      break;
    case TableFormat::kJson:
      out << "{\"place\": " << JsonString(name) << ", \"latitude\": " << Site.latitude
          << ", \"longitude\": " << Site.longitude << ", \"timeZone\": " << Site.timeZone
          << ", \"days\": [\n";
      for (std::size_t i = 0; i < reports.size(); ++i) {
        out << "  " << DayReportJson(reports[i]) << (i + 1 < reports.size() ? ",\n" : "\n");
      }
      out << "]}\n";
      break;
    case TableFormat::kText: {
      char heading[96];
      std::snprintf(heading, sizeof heading, " (%d %02d'N %d %02d'W, zone %d), %d",
                    Site.latitude / 100, Site.latitude % 100, Site.longitude / 100,
                    Site.longitude % 100, Site.timeZone, PredictionYear());
      out << name << heading << '\n' << DayReportTableHeader() << '\n';
      for (const DayReport& report : reports) out << DayReportTableRow(report) << '\n';
      out << "--:-- the event does not happen on that date\n";
      break;
    }
  }
  return 0;
}

}  // namespace marshwick::cli
