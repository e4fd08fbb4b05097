// Feeds any bytes to the print preview's stream reader: the first byte chooses the printer
// model (one with a printer record), the rest is the stream. The reader gives a page or a
// reason, and a page is the model's size with every dot one of its kind's values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/printer_tables.h"
#include "printing/stream_preview.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "printer stream reader: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marshwick;
  if (size == 0) return 0;
  const int printer = data[0] % kPrinterTableCount;
  PreviewPage page;
  std::string error;
  if (!ReadPrinterStream(printer, data + 1, size - 1, page, error)) {
    Check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  const PrinterValues& record = PrinterTable()[static_cast<std::size_t>(printer)].values;
  Check(page.width == (600 * record.hResolution + 50) / 100, "the page's width");
  Check(page.height == (800 * record.vResolution + 50) / 100, "the page's height");
  const std::size_t dots = static_cast<std::size_t>(page.width) * page.height;
  Check(page.dots.size() == dots, "the page's dots");
  Check(page.rowsRead >= 0 && page.rowsRead <= page.height, "the rows read");
  // The rows the stream reached (and a band beyond them) hold dots of the page's kind; the
  // page's last row is paper unless the stream got there.
  const std::size_t reached =
      static_cast<std::size_t>(std::min(page.height, page.rowsRead + 24)) * page.width;
  for (std::size_t i = 0; i < reached; ++i) {
    const std::uint8_t d = page.dots[i];
    switch (page.kind) {
      case PreviewDots::kInk:
        Check(d <= 1, "an ink dot");
        break;
      case PreviewDots::kInks:
        Check(d <= record.colours - 1, "an ink number");
        break;
      case PreviewDots::kPlanes:
        Check(d <= 15, "a plane colour");
        break;
      case PreviewDots::kPdf:
        Check(false, "a PDF page from a printer language");
    }
  }
  if (page.rowsRead + 24 < page.height) {
    for (int x = 0; x < page.width; ++x) Check(page.Dot(x, page.height - 1) == 0, "paper");
  }
  return 0;
}
