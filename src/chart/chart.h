// The prediction chart, as the rest of the program uses it: the main menu's chart, and the
// whole chart drawn without interaction for the batch commands.
#pragma once

#include <string>

#include "chart/chart_inputs.h"
#include "chart/chart_state.h"
#include "printing/chart_printer.h"

namespace marshwick {

// The break request (Ctrl-C or Ctrl-Break) while the chart runs: raised at the chart's poll
// points and caught where the main loop calls the chart.
struct ChartAbandoned {
  int value = 1;
};

// The main menu's "Graphically display the predictions" for the inputs' place and date. The
// chart keeps a copy of the inputs in its state while it runs.
void ShowPredictionChart(ChartState& chart, const ChartInputs& inputs);

// Draws the chart for the inputs' place and date without interaction, in the given display
// state (the chart's initial state when it is negative); graphics stays open, so that the
// framebuffer and the chart's ActivityCurve and day tables can be read. Returns false with a
// message when the state does not suit the place.
[[nodiscard]] bool DrawChartForBatch(ChartState& chart, const ChartInputs& inputs, int state,
                                     std::string& error);
void CloseChartGraphics();

// The chart's values for the inputs' place and date as the chart first opens on a 640 x 480
// screen (its initial display state), without drawing it or opening graphics: the day
// tables, the activity curve, the column readings and the tide heights, the same as the
// drawn chart's.
void ComputeChartValues(ChartState& chart, const ChartInputs& inputs);

// The title of a printed chart, the place and the date in UTF-8: "Seattle, 21 June 1994". It
// names the print job and the PDF page's document.
std::string ChartDocumentTitle(const ChartInputs& inputs);

}  // namespace marshwick
