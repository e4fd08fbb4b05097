// marshwick print: the printer byte stream that the chart's print key sends, for a place,
// date and printer model, written into a file.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/commands.h"

namespace marshwick::cli {

// marshwick print PLACE --date MM-DD [--state N] [--graphics M] --printer N --output FILE|-
int RunPrintCommand(Arguments args, std::ostream& out, std::ostream& err);

// What a failed print's error code means, with the code.
std::string DumpErrorText(int code);

}  // namespace marshwick::cli
