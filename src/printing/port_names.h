// Where the printer output goes for a port name of the profile: a parallel or serial device,
// or a print file in the current directory. The profile can be edited by hand, so any other
// name is refused rather than opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marshwick {

// The port of the system's print queue (a CUPS destination), after the described ports.
inline constexpr char kQueuePortName[] = "QUEUE";
// The environment variable that names the queue's destination; without it, the default one.
inline constexpr char kQueueVariable[] = "MARSHWICK_QUEUE";

// Whether the name is a print file Fmmdd.DAT of a date of year, without any directory part;
// Fmmdd.PDF, the file of the PDF page, is one too.
bool IsPrintFileName(std::string_view portName, int year);
// The PDF page's print file for a print file Fmmdd.DAT of year: Fmmdd.PDF; any other name
// unchanged.
std::string PdfPrintFileName(std::string_view portName, int year);
bool IsQueuePortName(std::string_view portName);
// Whether a port name read from the profile is kept: a parallel or serial port or a print file
// by its first letter, as ever, or the print queue.
bool IsProfilePortName(std::string_view portName);

// LPT1-LPT3 are /dev/lp0-2 and COM1-COM4 /dev/ttyS0-3, each unless the environment variable
// MARSHWICK_ followed by the port name (MARSHWICK_LPT1, ...) names another device; a print
// file (of a date of year) is the name itself, in the current directory. Nothing for any other
// name (the print queue has no path).
std::optional<std::string> PortDevicePath(std::string_view portName, int year);

}  // namespace marshwick
