// The batch commands that draw a whole chart without interaction: the activity curve's
// values and the chart's picture.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace marshwick::cli {

// marshwick curve PLACE --date MM-DD [--state N] [--graphics vga|ega|cga] [--csv]
int RunCurveCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);
// marshwick chart PLACE --date MM-DD [--state N] [--graphics vga|ega|cga] --png FILE
int RunChartCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

// The chart's own arguments: the display state (-1 when not given: the chart's initial state)
// and the graphics adapter (-1 when not given: the machine's own).
struct ChartArguments {
  int state = -1;
  int adapter = -1;
};

// Takes the place, --date MM-DD, --state N and --graphics M from args, sets Site and
// PredictionDate, and leaves the command's own arguments in args. False with a message on bad
// arguments.
[[nodiscard]] bool TakeChartArguments(std::vector<std::string>& args, ChartArguments& chart,
                                      std::string& error);
// A fresh machine for a chart drawn without interaction, with the adapter of the arguments.
void PrepareChartMachine(const ChartArguments& chart);

// --graphics vga|ega|cga|none into an adapter; false for another name.
[[nodiscard]] bool ParseGraphicsAdapter(const std::string& name, int& adapter);

}  // namespace marshwick::cli
