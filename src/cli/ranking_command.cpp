// marshwick ranking: the species ranking beside the Best scale of a chart for a date.
#include <ostream>
#include <string>

#include "chart/chart_clock.h"
#include "chart/species_ranking.h"
#include "cli/chart_commands.h"
#include "cli/date_argument.h"

namespace marshwick::cli {

int RunRankingCommand(Arguments args, std::ostream& out, std::ostream& err) {
  std::string error;
  int month = 0;
  int day = 1;
  if (!TakeDateArgument(args, month, day, error)) {
    err << "ranking: " << error << '\n';
    return 2;
  }
  bool haveState = false;
  int state = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--state") {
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
  if (!haveState) {
    err << "ranking: --state 0|2 is required\n";
    return 2;
  }
  // The ranking follows the reading of the chart's last column.
  const std::int64_t last = ColumnClock(ChartStartClock(month, day), CHART_LAST_COLUMN);
  const int rankingDay = RankingDay(ReadColumnClock(last).dayOfYear);
  for (const RankingEntry& entry : RankSpeciesScores(state, rankingDay)) {
    out << entry.name << '\t' << entry.score << '\n';
  }
  return 0;
}

}  // namespace marshwick::cli
