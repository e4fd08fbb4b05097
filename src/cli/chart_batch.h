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

// Takes the place, --date MM-DD, --state N and --graphics M from args, sets up a fresh
// machine, Site and PredictionDate, and leaves the command's own arguments in args. state is
// -1 when not given (the chart's initial state). False with a message on bad arguments.
bool TakeChartArguments(std::vector<std::string>& args, int& state, std::string& error);

// --graphics vga|ega|cga|none into an adapter; false for another name.
bool ParseGraphicsAdapter(const std::string& name, int& adapter);

}  // namespace marshwick::cli
