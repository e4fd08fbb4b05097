// marshwick ranking: the species ranking beside the Best scale of a chart for a date.
#include <array>
#include <ostream>
#include <string>

#include "chart/chart_clock.h"
#include "chart/species_ranking.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/table_output.h"
#include "date/prediction_date.h"

namespace marshwick::cli {

// The date sets the chart's start clock, the last column's clock gives a day of the year, and
// RankingDay turns that into the day by which the species are scored.
int RunRankingCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("ranking",
                   "The fish species of the season, ranked as the chart lists them beside its\n"
                   "Best scale, with their scores.",
                   "--date MM-DD --state 0|2 [--csv|--json]");
  DateOption date(line);
  std::string stateText;
  line.AddValue("--state", stateText, "0|2", "0 the freshwater species, 2 the saltwater ones");
  FormatOptions formats(line, true, true);
  line.AddFooter("The text form is a table: one species a line, its name and its score.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  // Months count from 0 here, so January is 0, while days count from 1.
  int month = 0;
  int day = 1;
  TableFormat format = TableFormat::kText;
  if (!date.Take(month, day, error) || !formats.Take(format, error)) {
    return line.Fail(err, error);
  }
  // Tested apart from the value, so that a missing option is called required and not reported as a
  // wrong value ''.
  if (!line.Given("--state")) return line.Fail(err, "--state 0|2 is required");
  // The whole text is compared, so "02" is refused as well; past this point anything other than
  // "0" means saltwater.
  if (stateText != "0" && stateText != "2") {
    return line.Fail(err, "--state needs 0 (freshwater) or 2 (saltwater), not '" + stateText + "'");
  }
  const ChartView view =
      stateText == "0" ? ChartView::kFreshwaterRanking : ChartView::kSaltwaterRanking;
  // The ranking follows the reading of the chart's last column.
  const std::int64_t last =
      ColumnClock(ChartStartClock(line.Year(), month, day), CHART_LAST_COLUMN);
  // The day is taken from the last column's clock and not from the date option, so the two can
  // differ when the chart runs past midnight.
  const int rankingDay = RankingDay(ReadColumnClock(last).dayOfYear);
  const auto entries = RankSpeciesScores(view, rankingDay);
  static const auto kRankingFields = std::to_array<output::Field<RankingEntry>>({
      {"species", "species", -24, [](const RankingEntry& e) { return output::String(e.name); }},
      {"score", "score", 0, [](const RankingEntry& e) { return output::Integer(e.score); }},
  });
  const output::RowDocument<RankingEntry> document(OutputFormat(format), kRankingFields);
  out << document.Whole({}, {}, {}, entries);
  return 0;
}

}  // namespace marshwick::cli
