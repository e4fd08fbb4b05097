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

// --graphics vga|ega|cga|none into an adapter; false for another name.
bool ParseGraphicsAdapter(const std::string& name, int& adapter);

}  // namespace marshwick::cli
