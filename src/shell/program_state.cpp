#include "shell/program_state.h"

#include "printing/printer_selection.h"
#include "printing/raster_dump.h"

namespace marshwick {

void ResetProgramState() {
  PrinterSelection = PrinterSelectionRecord{};
  Dump = DumpState{};
}

}  // namespace marshwick
