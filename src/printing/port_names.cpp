/*
 * Decides which port names may be opened and what path each one stands for. A device name is
 * looked up in a table, a print file name is checked against the calendar of the chart's year, and
 * anything else gets no path. IsProfilePortName is looser and looks only at the first letter, so a
 * name it keeps, such as LPT9, can still be refused by PortDevicePath.
 */
#include "printing/port_names.h"

#include <array>
#include <cstdlib>

#include "date/prediction_date.h"

namespace marshwick {

namespace {

struct DevicePort {
  std::string_view name;
  const char* variable;
  const char* device;
};

constexpr std::array<DevicePort, 7> kDevicePorts = {{
    {"LPT1", "MARSHWICK_LPT1", "/dev/lp0"},
    {"LPT2", "MARSHWICK_LPT2", "/dev/lp1"},
    {"LPT3", "MARSHWICK_LPT3", "/dev/lp2"},
    {"COM1", "MARSHWICK_COM1", "/dev/ttyS0"},
    {"COM2", "MARSHWICK_COM2", "/dev/ttyS1"},
    {"COM3", "MARSHWICK_COM3", "/dev/ttyS2"},
    {"COM4", "MARSHWICK_COM4", "/dev/ttyS3"},
}};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view text) {
  // Needs two characters already checked as digits: "07" gives 0 * 10 + 7 = 7.
  return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

bool IsPrintFileName(std::string_view portName, int year) {
  // F, two digits of month, two of day, .DAT or .PDF: exactly nine characters and no room for
  // a path.
  if (portName.size() != 9 || portName[0] != 'F') return false;
  if (portName.substr(5) != ".DAT" && portName.substr(5) != ".PDF") return false;
  for (std::size_t i = 1; i < 5; ++i) {
    if (!IsDigit(portName[i])) return false;
  }
  const int month = TwoDigits(portName.substr(1, 2));
  const int day = TwoDigits(portName.substr(3, 2));
  // DaysInMonth counts months from 0, so March, 03 in the name, is passed as 2. The range test on
  // month stands before it, so it is asked for 0 to 11 only.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month - 1);
}

std::string PdfPrintFileName(std::string_view portName, int year) {
  std::string name(portName);
  // Only the four characters from index 5 change: F0315.DAT becomes F0315.PDF.
  if (IsPrintFileName(name, year)) name.replace(5, 4, ".PDF");
  return name;
}

bool IsQueuePortName(std::string_view portName) {
  return portName == kQueuePortName;
}

bool IsProfilePortName(std::string_view portName) {
  if (IsQueuePortName(portName)) return true;
  return !portName.empty() && (portName[0] == 'L' || portName[0] == 'C' || portName[0] == 'F');
}

std::optional<std::string> PortDevicePath(std::string_view portName, int year) {
  for (const DevicePort& port : kDevicePorts) {
    if (portName != port.name) continue;
    const char* chosen = std::getenv(port.variable);
    // A variable that is set but empty counts as unset, so the table's device is used.
    return std::string(chosen != nullptr && *chosen != '\0' ? chosen : port.device);
  }
  if (IsPrintFileName(portName, year)) return std::string(portName);
  return std::nullopt;
}

}  // namespace marshwick
