// The main menu's choice of printer model and output port: pages of printer names that open
// one beside the other, then a small menu of ports. The result goes to the printer selection.
#pragma once

#include <string>

#include "date/prediction_date.h"
#include "printing/printer_selection.h"

namespace marshwick {

// What the pages of one run of the dialogue share: each page reads the page number when it
// opens, and the done flag set by an Escape or a completed choice ends every open page.
struct PrinterMenuState {
  int page = 0;
  bool done = false;
};

// Runs the whole dialogue from the first page. A completed choice sets the selection's printer
// number and port; Escape leaves both as they were. The date names the print file offered.
void ChoosePrinter(PrinterSelectionRecord& selection, PrinterMenuState& menu,
                   const PredictionDateRecord& date);
// Shows and runs the page given by the menu's current page number; Right opens the next page
// from here and Left goes back to the one before.
void ShowPrinterPage(PrinterSelectionRecord& selection, PrinterMenuState& menu,
                     const PredictionDateRecord& date);
// The port menu for one printer: 0 after Escape, otherwise the chosen item index + 1.
int ChoosePort(PrinterSelectionRecord& selection, int printer, const PredictionDateRecord& date);

// The print file offered in the port menu for a date (month 0-11): F0315.DAT for 15 March.
std::string PrintFileName(int month, int day);

}  // namespace marshwick
