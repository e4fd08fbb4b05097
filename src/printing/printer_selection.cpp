/*
 * Defines the one shared printer selection, which starts at the record's defaults.
 */
#include "printing/printer_selection.h"

namespace marshwick {

PrinterSelectionRecord PrinterSelection;

}  // namespace marshwick
