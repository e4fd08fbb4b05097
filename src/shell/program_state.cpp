/*
 * Assigns fresh default records to the globals that the modules keep; a ProgramState held by the
 * caller stays untouched.
 */
#include "shell/program_state.h"

#include "printing/printer_selection.h"
#include "printing/raster_dump.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

void ResetProgramState() {
  PrinterSelection = PrinterSelectionRecord{};
  Dump = DumpState{};
  MouseEvent = MouseEventRecord{};
  PickListColours = PickListColourSet{};
}

}  // namespace marshwick
