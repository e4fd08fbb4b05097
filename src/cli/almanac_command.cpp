// marshwick almanac: the chosen-date astronomy of every date of the prediction year.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/commands.h"
#include "cli/place_argument.h"
#include "date/date_selection.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

constexpr int MONTH_LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

enum class Format { Text, Csv, Json };

// Day index 1 of the table a chart of each date would compute.
std::vector<DayReport> ComputeAlmanac(const CurrentSite& site) {
  std::vector<DayReport> reports;
  for (int month = 0; month < 12; ++month) {
    const int length = MONTH_LENGTHS[month] + (month == 1 ? IsLeapYear(PredictionYear()) : 0);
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
  std::string error;
  if (!TakePlaceArgument(args, error)) {
    err << "almanac: " << error << '\n';
    return 2;
  }
  Format format = Format::Text;
  for (const std::string& arg : args) {
    if (arg == "--csv" && format == Format::Text) {
      format = Format::Csv;
    } else if (arg == "--json" && format == Format::Text) {
      format = Format::Json;
    } else if (arg == "--csv" || arg == "--json") {
      err << "almanac: give only one of --csv and --json\n";
      return 2;
    } else {
      err << "almanac: unknown argument '" << arg << "'\n";
      return 2;
    }
  }

  const std::vector<DayReport> reports = ComputeAlmanac(Site);
  const std::string place = PlaceDisplayName(Site.placeName);
  switch (format) {
    case Format::Csv:
      out << DayReportCsvHeader() << '\n';
      for (const DayReport& report : reports) out << DayReportCsv(report) << '\n';
      break;
    case Format::Json:
      out << "{\"place\": " << JsonString(place) << ", \"latitude\": " << Site.latitude
          << ", \"longitude\": " << Site.longitude << ", \"timeZone\": " << Site.timeZone
          << ", \"days\": [\n";
      for (std::size_t i = 0; i < reports.size(); ++i) {
        out << "  " << DayReportJson(reports[i]) << (i + 1 < reports.size() ? ",\n" : "\n");
      }
      out << "]}\n";
      break;
    case Format::Text: {
      char heading[96];
      std::snprintf(heading, sizeof heading, "%s (%d %02d'N %d %02d'W, zone %d), %d", place.c_str(),
                    Site.latitude / 100, Site.latitude % 100, Site.longitude / 100,
                    Site.longitude % 100, Site.timeZone, PredictionYear());
      out << heading << '\n' << DayReportTableHeader() << '\n';
      for (const DayReport& report : reports) out << DayReportTableRow(report) << '\n';
      out << "--:-- the event does not happen on that date\n";
      break;
    }
  }
  return 0;
}

}  // namespace marshwick::cli
