// The batch commands that draw a whole chart without interaction: the activity curve's
// values and the chart's picture.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "chart/chart_inputs.h"
#include "locations/place_database.h"

namespace marshwick::cli {

class PlaceOptions;
class DateOption;
class ChartOptions;

// marshwick curve PLACE --date MM-DD [--state N] [--graphics vga|ega|cga] [--csv|--json]
int RunCurveCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces = {});
// marshwick chart PLACE --date MM-DD [--state N] [--graphics vga|ega|cga] --png FILE|-
int RunChartCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces = {});

// Takes the chart's options, then sets up a fresh machine with the adapter given, and gives
// the chart's inputs: the place given (one of the built-in places or of specialPlaces), the
// date given and the command's year. state is -1 when not given (the chart's initial state).
// False with a message on bad arguments.
[[nodiscard]] bool PrepareChart(const PlaceOptions& place, const DateOption& date,
                                const ChartOptions& chart, const SpecialPlaceTable& specialPlaces,
                                int& state, ChartInputs& inputs, std::string& error);

// --graphics vga|ega|cga|none into an adapter; false for another name.
bool ParseGraphicsAdapter(const std::string& name, int& adapter);

}  // namespace marshwick::cli
