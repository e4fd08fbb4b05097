#include "shell/program_state.h"

#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

void ResetProgramState() {
  MouseEvent = MouseEventRecord{};
  PickListColours = PickListColourSet{};
}

}  // namespace marshwick
