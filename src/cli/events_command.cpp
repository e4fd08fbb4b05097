// marshwick events: the four-day astronomy table of a chart for a place and date.
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/table_output.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "output/place_record.h"
#include "output/record_writer.h"

namespace marshwick::cli {

namespace {

// Latitude and longitude hold degrees times 100 plus minutes, so 4736 divides into 47 and leaves
// 36, printed as 47 36'N. The letters N and W are fixed, so longitude counts degrees west.
std::string CoordinatesText(const CurrentSite& site) {
  char text[48];
  std::snprintf(text, sizeof text, "%d %02d'N %d %02d'W, zone %d", site.latitude / 100,
                site.latitude % 100, site.longitude / 100, site.longitude % 100, site.timeZone);
  return text;
}

}  // namespace

// The option objects register themselves on the line before Parse, and are read through Select and
// Take only after it. The four days are computed in one call, then turned into reports and rows
// one at a time.
int RunEventsCommand(Arguments args, std::ostream& out, std::ostream& err,
                     const SpecialPlaceTable& specialPlaces) {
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
  CurrentSite site;
  // The checks stop at the first that fails, so error holds the message of that one alone.
  if (!place.Select(specialPlaces, site, error) || !date.Take(month, day, error) ||
      !formats.Take(format, error)) {
    return line.Fail(err, error);
  }

  PredictionDateRecord chosen;
  // The month stays 0-11 here and in the calls below; only DateText is given month + 1, so June is
  // 5 in the record.
  chosen.month = static_cast<std::int16_t>(month);
  chosen.day = static_cast<std::int16_t>(day);
  const int year = line.Year();
  const std::int64_t start = ChartStartTime(year, month, day, site.timeZone);
  AstronomyDays days;
  ComputeAstronomyDays(site, chosen, year, start, days);
  AstronomyContext context;
  const ObserverSite observer = ObserverFromStored(site.latitude, site.longitude);

  const output::RowDocument<DayReport> document(OutputFormat(format), DayReportFields());
  std::string text =
      document.Start({{"place", output::PlaceObject(site, specialPlaces)},
                      {"chosenDate", output::String(output::DateText(year, month + 1, day))}},
                     "days", Utf8Name(site.placeName) + " (" + CoordinatesText(site) + ")\n");
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    DayReport report = MakeDayReport(days, i, year, month, day, site.timeZone, start);
    AddHuntingDay(context, observer, report);
    // The first row is flagged for the document. In the text table the mark goes in before the
    // row's last character, which therefore stays at the end.
    std::string row = document.Next(report, i == 0);
    // The chosen date is the table's second day.
    if (format == TableFormat::kText && i == 1) row.insert(row.size() - 1, "  <");
    text += row;
  }
  text += document.End(false, false,
                       "--:-- the event does not happen on that date; < the chosen date\n");
  // The text is written in one go once complete, so a refused option leaves out without any rows.
  out << text;
  return 0;
}

}  // namespace marshwick::cli
