// Where the printer output goes for a port name of the profile: a parallel or serial device,
// or a print file in the current directory. The profile can be edited by hand, so any other
// name is refused rather than opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marshwick {

// Whether the name is a print file Fmmdd.DAT of a date of the prediction year, without any
// directory part.
bool IsPrintFileName(std::string_view portName);

// LPT1-LPT3 are /dev/lp0-2 and COM1-COM4 /dev/ttyS0-3, each unless the environment variable
// MARSHWICK_ followed by the port name (MARSHWICK_LPT1, ...) names another device; a print
// file is the name itself, in the current directory. Nothing for any other name.
std::optional<std::string> PortDevicePath(std::string_view portName);

}  // namespace marshwick
