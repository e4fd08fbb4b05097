// marshwick ranking: the species ranking beside the Best scale of a chart for a date.
#include <ostream>
#include <string>

#include "astronomy/day_report.h"
#include "chart/chart_clock.h"
#include "chart/species_ranking.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/table_output.h"

namespace marshwick::cli {

int RunRankingCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("ranking",
                   "The fish species of the season, ranked as the chart lists them beside its\n"
                   "Best scale, with their scores.",
                   "--date MM-DD --state 0|2 [--csv|--json]");
  DateOption date(line);
  std::string stateText;
  line.AddValue("--state", stateText, "0|2", "0 the freshwater species, 2 the saltwater ones");
  FormatOptions formats(line, true, true);
  line.AddFooter("The text form is one species a line: its name, a tab and its score.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int month = 0;
  int day = 1;
  TableFormat format = TableFormat::kText;
  if (!date.Take(month, day, error) || !formats.Take(format, error)) {
    return line.Fail(err, error);
  }
  if (!line.Given("--state")) return line.Fail(err, "--state 0|2 is required");
  if (stateText != "0" && stateText != "2") {
    return line.Fail(err, "--state needs 0 (freshwater) or 2 (saltwater), not '" + stateText + "'");
  }
  const ChartView view =
      stateText == "0" ? ChartView::kFreshwaterRanking : ChartView::kSaltwaterRanking;
  // The ranking follows the reading of the chart's last column.
  const std::int64_t last = ColumnClock(ChartStartClock(month, day), CHART_LAST_COLUMN);
  const int rankingDay = RankingDay(ReadColumnClock(last).dayOfYear);
  const auto entries = RankSpeciesScores(view, rankingDay);
  if (format == TableFormat::kCsv) out << "species,score\n";
  if (format == TableFormat::kJson) out << "[";
  bool first = true;
  for (const RankingEntry& entry : entries) {
    switch (format) {
      case TableFormat::kText:
        out << entry.name << '\t' << entry.score << '\n';
        break;
      case TableFormat::kCsv:
        out << CsvField(entry.name) << ',' << entry.score << '\n';
        break;
      case TableFormat::kJson:
        out << (first ? "\n " : ",\n ") << "{\"species\": " << JsonString(entry.name)
            << ", \"score\": " << entry.score << '}';
        break;
    }
    first = false;
  }
  if (format == TableFormat::kJson) out << (entries.empty() ? "]\n" : "\n]\n");
  return 0;
}

}  // namespace marshwick::cli
