// The run's state above the platform, in one record. The program makes one where it starts
// (cli::RunInteractive) and the shell's services give each dialogue the part it changes:
// the place picker, the name search and the special places editor the place, the date
// dialogue the date, the printer dialogue the printer selection, the main loop's profile load
// and save the place and the printer. The chart is given its inputs and keeps its own state.
// A batch command makes the parts it needs as locals instead.
#pragma once

#include "chart/chart_state.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/profile_format.h"
#include "locations/site.h"
#include "printing/printer_selection.h"
#include "printing/printer_selection_dialogue.h"
#include "printing/raster_dump.h"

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
  // The printer model and port, chosen in the printer dialogue and kept in the profile; the
  // dialogue's pages share printerMenu.
  PrinterSelectionRecord PrinterSelection;
  PrinterMenuState printerMenu;
  // What prints the chart (chart.printer): the selection's printer and port, with the dump
  // state its prints share.
  SelectedPrinter printer{PrinterSelection};
};

}  // namespace marshwick
