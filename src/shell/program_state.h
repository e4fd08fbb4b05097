// The run's state above the platform. Each part is kept by the module that owns it, under the
// name the program gives it; this is the one list of them and the one way to start them afresh.
//
//   locations  Site, SpecialPlaces, the profile as it was loaded
//   date       PredictionDate, the prediction year, whether the year may change (ProgramState)
//   printing   PrinterSelection, Dump
//   ui         MouseEvent, PickListColours
//
// Only the dialogues and the main loop change them during a run; a batch command sets up
// its own chart through PrepareChart.
#pragma once

#include "chart/chart_state.h"
#include "date/prediction_date.h"

namespace marshwick {

// The record of one run: made where the program starts and passed down to the dialogues
// and the chart, each of which changes only its part.
struct ProgramState {
  ChartState chart;  // the chart's own state: its display state, cursor, printer, day tables
  // PredictionDate, its year and whether the date dialogue may change the year
  PredictionDateState date;
};

// Puts every part of the state back to what a run starts with: the first place of the first
// region, 1 January of PREDICTION_YEAR, no special places, the default printer on LPT1, no
// dump. Each test starts from this.
void ResetProgramState();

}  // namespace marshwick
