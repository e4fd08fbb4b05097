// The names of the printer models, indexed by printer number.
#pragma once

#include <array>
#include <string_view>

#include "printing/printer_selection.h"

namespace marshwick {

inline constexpr int kPrinterNameWidth = 24;

// Each name padded with blanks to kPrinterNameWidth characters.
extern const std::array<std::string_view, kPrinterCount> PrinterCatalogue;

}  // namespace marshwick
