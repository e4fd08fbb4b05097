// The chosen printer model and output port. The program keeps one in its state; the printer
// dialogue and the profile change it, the printer banner and the chart's printer read it.
#pragma once

#include <cstdint>
#include <string>

#include "data/printer_tables.h"

namespace marshwick {

inline constexpr int kDefaultPrinterNumber = 46;
inline constexpr char kDefaultPortName[] = "LPT1";

struct PrinterSelectionRecord {
  std::int16_t printerNumber = kDefaultPrinterNumber;  // 0-123
  std::string portName = kDefaultPortName;             // at most 9 characters
};

}  // namespace marshwick
