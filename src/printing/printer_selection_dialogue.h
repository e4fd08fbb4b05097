// The main menu's choice of printer model and output port: pages of printer names that open
// one beside the other, then a small menu of ports. The result goes to PrinterSelection.
#pragma once

#include <string>

#include "date/prediction_date.h"

namespace marshwick {

// Runs the whole dialogue from the first page. A completed choice sets the printer number and
// the port; Escape leaves both as they were. The date names the print file offered.
void ChoosePrinter(const PredictionDateRecord& date);
// Shows and runs the page given by the dialogue's current page number; Right opens the next
// page from here and Left goes back to the one before.
void ShowPrinterPage(const PredictionDateRecord& date);
// The port menu for one printer: 0 after Escape, otherwise the chosen item index + 1.
int ChoosePort(int printer, const PredictionDateRecord& date);

// The print file offered in the port menu for a date (month 0-11): F0315.DAT for 15 March.
std::string PrintFileName(int month, int day);

}  // namespace marshwick
