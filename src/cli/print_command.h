// marshwick print: the printer byte stream that the chart's print key sends, for a place,
// date and printer model, written into a file.
#pragma once

#include <iosfwd>

#include "cli/commands.h"

namespace marshwick::cli {

// marshwick print PLACE --date MM-DD [--state N] [--graphics M] --printer N --output FILE
int RunPrintCommand(Arguments args, std::ostream& out, std::ostream& err);

}  // namespace marshwick::cli
