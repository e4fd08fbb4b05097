// marshwick outlook: a month of days rated, with their best periods, as a table, CSV, JSON, an
// iCalendar file or a picture.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/commands.h"

namespace marshwick::cli {

// marshwick outlook PLACE --month YYYY-MM [--csv|--json|--ics] [--png FILE]
int RunOutlookCommand(Arguments args, std::ostream& out, std::ostream& err,
                      const SpecialPlaceTable& specialPlaces = {});

// "YYYY-MM" into year and month (1-12); false with a message when malformed.
[[nodiscard]] bool ParseMonthArgument(const std::string& text, int& year, int& month,
                                      std::string& error);

}  // namespace marshwick::cli
