// marshwick ranking: the species ranking beside the Best scale of a chart for a date.
#include <ostream>
#include <string>

#include "chart/chart_clock.h"
#include "chart/species_ranking.h"
#include "cli/chart_commands.h"

namespace marshwick::cli {

int RunRankingCommand(Arguments args, std::ostream& out, std::ostream& err) {
  std::string error;
  bool haveDate = false;
  bool haveState = false;
  int month = 0;
  int day = 1;
  int state = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--date") {
      if (i + 1 >= args.size()) {
        err << "ranking: --date needs MM-DD\n";
        return 2;
      }
      if (!ParseChartDate(args[++i], month, day, error)) {
        err << "ranking: " << error << '\n';
        return 2;
      }
      haveDate = true;
    } else if (args[i] == "--state") {
      if (i + 1 >= args.size() || (args[i + 1] != "0" && args[i + 1] != "2")) {
        err << "ranking: --state needs 0 (freshwater) or 2 (saltwater)\n";
        return 2;
      }
      state = args[++i] == "0" ? 0 : 2;
      haveState = true;
    } else {
      err << "ranking: unknown argument '" << args[i] << "'\n";
      return 2;
    }
  }
  if (!haveDate || !haveState) {
    err << "ranking: --date MM-DD and --state 0|2 are required\n";
    return 2;
  }
  // The ranking follows the reading of the chart's last column.
  const std::int32_t last = ColumnClock(ChartStartClock(month, day), CHART_LAST_COLUMN);
  const int rankingDay = RankingDay(ReadColumnClock(last).dayOfYear);
  for (const RankingEntry& entry : RankSpeciesScores(state, rankingDay)) {
    out << entry.name << '\t' << entry.score << '\n';
  }
  return 0;
}

}  // namespace marshwick::cli
