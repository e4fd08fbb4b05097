/*
 * Draws a chart and runs the chart's own print routine with its output redirected. The options are
 * checked first, then the chart is drawn, the printer number is put in the global
 * PrinterSelection, and PrintChart runs while a scoped object sends its bytes to a queue, a memory
 * buffer or a file. PrintChart returns only success or failure; the reason for a failure is read
 * afterwards from the global Dump. For a preview the captured bytes are then decoded and written
 * as a picture by WriteStreamPreview.
 */
#include "cli/print_command.h"

#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>

#include "chart/chart.h"
#include "cli/chart_batch.h"
#include "cli/command_line.h"
#include "cli/preview_command.h"
#include "platform/standard_output.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"

namespace marshwick::cli {

namespace {

// Standard output, for --output -.
constexpr const char kStandardOutput[] = "/dev/stdout";

}  // namespace

// The limit of three digits comes before std::stoi, which would throw on text that is not a number
// or is too large. Leading zeros pass, so "007" gives 7. Text such as "-1" or "" fails the first
// test, leaves number at -1 and is refused by the range test, while "999" is converted and then
// refused, so number means nothing after a false return.
bool ParsePrinterNumber(const std::string& value, int& number, std::string& error) {
  number = -1;
  if (!value.empty() && value.size() <= 3 &&
      value.find_first_not_of("0123456789") == std::string::npos) {
    number = std::stoi(value);
  }
  if (number < 0 || number >= kPrinterCount) {
    error = "--printer needs a printer number 0-" + std::to_string(kPrinterCount - 1) + ", not '" +
            value + "'";
    return false;
  }
  return true;
}

std::string DumpErrorText(int code) {
  switch (code) {
    case kDumpNoRecord:
      return "the printer's description was not found (error 1)";
    case kDumpNoScreenLayout:
      return "the display mode has no picture to print (error 2)";
    case kDumpBadPort:
      return "the output port is not one of the ports the printer can use (error 3)";
    case kDumpNoMemory:
      return "there is not enough memory for the printer's line buffer (error 6)";
    case kDumpCannotOpen:
      return "the output cannot be opened (error 15)";
    case kDumpBadPlaceholder:
      return "the printer's description has a control sequence it cannot fill in (error 513)";
    case kDumpShortWrite:
      return "the output took fewer bytes than were written to it: the disk or device is "
             "full or has gone away (error 516)";
    case kDumpQueueRefused:
      return "the printer queue refused the job (error 517)";
    case kDumpPdfFailed:
      return "the PDF page could not be made (error 518)";
    // A code without a text of its own still reaches the user as its number.
    default:
      return "the printer output failed (error " + std::to_string(code) + ")";
  }
}

int RunPrintCommand(Arguments args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces) {
  CommandLine line("print",
                   "The printer's bytes for the chart, exactly as the chart's print key sends\n"
                   "them to the port: written into a file, sent to a printer queue (CUPS), or\n"
                   "shown as the page they print. Printer 124 is a one-page PDF of the chart.",
                   "PLACE --date MM-DD [--state N] [--graphics ADAPTER]\n"
                   "           --printer N --output FILE|--queue NAME|--preview FILE.png");
  PlaceOptions place(line, true);
  DateOption date(line);
  ChartOptions chart(line);
  std::string printer, output, queue, preview;
  line.AddValue("--printer", printer, "N",
                "the printer model, 0-" + std::to_string(kPrinterCount - 1) +
                    " as the printer list has them");
  line.AddValue("--output", output, "FILE", "the file to write; - for standard output");
  line.AddValue("--queue", queue, "NAME", "the printer queue (CUPS destination) to send it to");
  line.AddValue("--preview", preview, "FILE.png",
                "the page they print, as a picture; - for standard output");
  AddPlaceHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int state = -1;
  int number = -1;
  ChartInputs inputs;
  if (!PrepareChart(place, date, chart, specialPlaces, state, inputs, error)) {
    return line.Fail(err, error);
  }
  if (!line.Given("--printer")) return line.Fail(err, "--printer N is required");
  if (!ParsePrinterNumber(printer, number, error)) return line.Fail(err, error);
  // Counts the targets given, so that two at once and none at all get different messages. An
  // option given with an empty value counts here and is refused by the tests below.
  const int targets = static_cast<int>(line.Given("--output")) +
                      static_cast<int>(line.Given("--queue")) +
                      static_cast<int>(line.Given("--preview"));
  if (targets > 1) return line.Fail(err, "give one of --output, --queue and --preview");
  if (targets == 0)
    return line.Fail(err, "--output FILE, --queue NAME or --preview FILE.png is required");
  if (line.Given("--output") && output.empty()) return line.Fail(err, "--output FILE is required");
  if (line.Given("--queue") && queue.empty()) return line.Fail(err, "--queue NAME is required");
  if (line.Given("--preview") && preview.empty()) {
    return line.Fail(err, "--preview FILE.png is required");
  }
  const auto drawn = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*drawn, inputs, state, error)) return line.Fail(err, error);
  // PrintChart has no parameter for the printer and this selection is global, so it must be set
  // before any of the three calls below. ParsePrinterNumber has already kept the number under
  // kPrinterCount.
  PrinterSelection.printerNumber = static_cast<std::int16_t>(number);
  const bool toStandardOutput = line.Given("--output") && output == "-";
  if (toStandardOutput && ::isatty(STDOUT_FILENO)) {
    // A terminal would take the bytes as its own controls (and be put in raw mode).
    return line.Fail(err,
                     "--output - will not write printer bytes to a terminal; redirect "
                     "standard output to a file or a printer");
  }
  // The printer bytes go through /dev/stdout and not through out, so anything still buffered in
  // out has to leave first to keep its place ahead of them.
  if (toStandardOutput) out.flush();
  int printed = 0;
  std::vector<std::uint8_t> stream;
  const std::string title = ChartDocumentTitle(inputs);
  if (line.Given("--queue")) {
    // The redirection lasts as long as this object, so PrintChart has to be called inside the same
    // block; the same holds for the capture and the file below.
    const ScopedOutputQueue destination(queue);
    printed = PrintChart(drawn->ScreenLastColumn, drawn->ScreenLastRow, title, inputs.year);
  } else if (line.Given("--preview")) {
    // The capture ends with this block, before stream is decoded further down.
    const ScopedOutputCapture capture(stream);
    printed = PrintChart(drawn->ScreenLastColumn, drawn->ScreenLastRow, title, inputs.year);
  } else {
    // The file named on the command line takes the place of the selected port.
    const ScopedOutputFile file(toStandardOutput ? kStandardOutput : output);
    printed = PrintChart(drawn->ScreenLastColumn, drawn->ScreenLastRow, title, inputs.year);
  }
  // Done once for all three targets and before the result is looked at, so the failure returns
  // below need no closing of their own.
  CloseChartGraphics();
  if (!printed) {
    // A reader that went away (| head) ends the command quietly, as for every other output.
    if (toStandardOutput && Dump.dumpError == kDumpShortWrite &&
        platform::StandardOutputReaderGone()) {
      platform::EndByBrokenPipe();
    }
    // The path is named here because the general text for this code does not say which output
    // could not be opened.
    if (Dump.dumpError == kDumpCannotOpen && line.Given("--output")) {
      return line.Fail(err, "cannot create " + output);
    }
    // A queue or PDF failure may have left a more exact message in Dump; when that is empty, the
    // text for the code is used instead.
    if ((line.Given("--queue") || Dump.dumpError == kDumpPdfFailed) &&
        !Dump.output.failure.empty()) {
      return line.Fail(err, Dump.output.failure);
    }
    return line.Fail(err, DumpErrorText(Dump.dumpError));
  }
  if (line.Given("--preview")) {
    std::string note;
    // The bytes are decoded with the same printer number that produced them, since the stream is
    // read as that model's.
    if (!WriteStreamPreview(number, stream, preview, out, note, error)) {
      return line.Fail(err, error);
    }
  }
  return 0;
}

}  // namespace marshwick::cli
