#include "cli/print_command.h"

#include <memory>
#include <ostream>
#include <string>

#include "chart/chart.h"
#include "cli/chart_batch.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"

namespace marshwick::cli {

namespace {

struct PrintOptions {
  ChartArguments chart;
  int printer = -1;
  std::string output;
};

bool TakePrintOptions(Arguments& args, PrintOptions& options, std::string& error) {
  if (!TakeChartArguments(args, options.chart, error)) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--printer" && hasValue) {
      const std::string& value = args[++i];
      int number = -1;
      if (!value.empty() && value.size() <= 3 &&
          value.find_first_not_of("0123456789") == std::string::npos) {
        number = 0;
        for (char c : value) number = number * 10 + (c - '0');
      }
      if (number < 0 || number >= kPrinterCount) {
        error = "--printer needs a printer number 0-" + std::to_string(kPrinterCount - 1) +
                ", not '" + value + "'";
        return false;
      }
      options.printer = number;
    } else if (a == "--output" && hasValue) {
      options.output = args[++i];
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  if (options.printer < 0) {
    error = "--printer N is required";
    return false;
  }
  if (options.output.empty()) {
    error = "--output FILE is required";
    return false;
  }
  return true;
}

}  // namespace

int RunPrintCommand(Arguments args, std::ostream& /*out*/, std::ostream& err) {
  PrintOptions options;
  std::string error;
  if (!TakePrintOptions(args, options, error)) {
    err << "print: " << error << '\n';
    return 2;
  }
  PrepareChartMachine(options.chart);
  const auto chart = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*chart, options.chart.state, error)) {
    err << "print: " << error << '\n';
    return 2;
  }
  PrinterSelection.printerNumber = static_cast<std::int16_t>(options.printer);
  int printed = 0;
  {
    // The file named on the command line takes the place of the selected port.
    ScopedOutputFile file(options.output);
    printed = PrintChart(chart->ScreenLastColumn, chart->ScreenLastRow);
  }
  CloseChartGraphics();
  if (!printed) {
    if (Dump.dumpError == kDumpCannotOpen) {
      err << "print: cannot create " << options.output << '\n';
    } else {
      err << "print: the printer output failed (error " << Dump.dumpError << ")\n";
    }
    return 2;
  }
  return 0;
}

}  // namespace marshwick::cli
