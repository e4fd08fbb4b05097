// marshwick print: the printer byte stream that the chart's print key sends, for a place,
// date and printer model, written into a file, sent to a print queue, or shown as its page.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/commands.h"

namespace marshwick::cli {

// marshwick print PLACE --date MM-DD [--state N] [--graphics M] --printer N
//                 --output FILE|- | --queue NAME | --preview FILE.png
int RunPrintCommand(Arguments args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces = {});

// A printer number 0-124; false with the message in error.
bool ParsePrinterNumber(const std::string& value, int& number, std::string& error);

// What a failed print's error code means, with the code.
std::string DumpErrorText(int code);

}  // namespace marshwick::cli
