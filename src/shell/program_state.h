// The run's state above the platform. Each part is kept by the module that owns it, under the
// name the program gives it; this is the one list of them and the one way to start them afresh.
//
//   locations  Site, SpecialPlaces, the profile as it was loaded (ProgramState)
//   date       PredictionDate, the prediction year, whether the year may change (ProgramState)
//   printing   PrinterSelection, Dump
//   ui         MouseEvent, PickListColours
//
// Only the dialogues and the main loop change them during a run; a batch command sets up
// its own chart through PrepareChart.
#pragma once

#include "chart/chart_state.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/profile_format.h"
#include "locations/site.h"

namespace marshwick {

// The record of one run: made where the program starts and passed down to the dialogues
// and the chart, each of which changes only its part.
struct ProgramState {
  ChartState chart;  // the chart's own state: its display state, cursor, printer, day tables
  // PredictionDate, its year and whether the date dialogue may change the year
  PredictionDateState date;
  // The place of the predictions: chosen by the picker and the search, loaded from and saved
  // to the profile.
  CurrentSite Site;
  // The user's own places: changed by their editor, loaded from and saved to the profile.
  SpecialPlaceTable SpecialPlaces;
  // The profile as the run loaded it (or last saved it), which a save merges against.
  ProfileRecord loadedProfile;
};

// Puts the parts of the state still kept by their modules back to what a run starts with:
// the default printer on LPT1, no dump. Each test starts from this.
void ResetProgramState();

}  // namespace marshwick
