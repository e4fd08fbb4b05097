// What the chart's print key asks of the printing system: whether the printer can print, and
// the print of the screen. The chart is given one; the program gives it the selected printer.
#pragma once

#include <optional>
#include <string>

namespace marshwick {

class ChartPrinter {
 public:
  virtual ~ChartPrinter() = default;
  // Why the printer cannot print now ("Printer is not on line." ...), or nothing when it can.
  virtual std::optional<std::string> StatusMessage() = 0;
  // Prints the screen from (0, 0) to (lastColumn, lastRow), the chart of a day of year: 1
  // without error, else 0.
  [[nodiscard]] virtual int Print(int lastColumn, int lastRow, int year) = 0;
  // Why Print failed, in a few words ("LPT1 is not connected").
  virtual std::string FailureMessage() { return "the printer output failed"; }
  // The place and date of the chart, which name the print job and the PDF page's document.
  virtual void SetDocumentTitle(std::string title) { (void)title; }
};

// The printer and port of the printer selection.
ChartPrinter& SelectedPrinter();

}  // namespace marshwick
