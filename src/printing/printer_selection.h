// The chosen printer model and output port.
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

extern PrinterSelectionRecord PrinterSelection;

}  // namespace marshwick
