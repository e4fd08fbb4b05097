#include "printing/raster_dump.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "printing/pdf_page.h"
#include "printing/pixel_reader.h"
#include "printing/port_names.h"

namespace marshwick {

namespace {

// Ink number for each screen colour on a colour dot-matrix printer; 7 is never printed.
constexpr std::array<std::uint8_t, 16> kColourMap = {7, 3, 6, 2, 5, 1, 4, 7,
                                                     0, 3, 6, 2, 5, 1, 4, 7};
// The chart's dark colours 0-7 leave the paper blank, the bright colours 8-15 print.
constexpr std::array<std::uint8_t, 16> kChartInks = {0, 0, 0, 0, 0, 0, 0, 0,
                                                     1, 1, 1, 1, 1, 1, 1, 1};

bool Unrotated(const DumpState& dump) {
  return (dump.options & kOptionUnrotated) != 0;
}

// Walks the run table along one print line: the screen position of each dot.
class RunWalker {
 public:
  RunWalker(const DumpState& dump, int start) : dump_(dump), position_(start) {}
  // Moves to the next dot; true when it shows another source pixel than the dot before.
  bool Step() {
    if (remaining_ > 0) {
      --remaining_;
      return false;
    }
    const std::uint8_t run = index_ < dump_.runTableSize ? dump_.runTable[index_] : std::uint8_t{0};
    if (run == 0) return false;  // beyond the table: the last pixel again
    ++index_;
    position_ += run >> 4;
    remaining_ = (run & 15) - 1;
    return true;
  }
  int Position() const { return position_; }

 private:
  const DumpState& dump_;
  std::size_t index_ = 0;
  int remaining_ = 0;
  int position_;
};

// Whether a pixel of colour c is inked: by the ink table on a black-only printer, by the
// colour map in an ink pass of a colour printer.
bool Inked(const DumpState& dump, int colour, int pass) {
  const auto c = static_cast<std::size_t>(colour & 15);
  if (dump.record.colours <= 2) return dump.inkTable[c] != 0;
  return dump.colourMap[c] == pass;
}

void SetLineLength(DumpState& dump, int cols) {
  dump.columnCount = cols;
  dump.lineBytes = MulDivRound(cols, dump.record.pinsPerPass, dump.record.bitsPerByte);
}

// The rightmost pixel in the band's rows of a colour printed by ink pass k, or -1.
int LastPixelOfInk(const DumpState& dump, const std::vector<int>& sources,
                   const std::vector<bool>& blank, int pass) {
  int last = -1;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    if (blank[k]) continue;
    for (int colour = 0; colour < 16; ++colour) {
      if (dump.colourMap[static_cast<std::size_t>(colour)] != pass) continue;
      last = std::max(last, FindLastPixelOfColour(dump.screen, dump.x2, sources[k], colour));
    }
  }
  return last;
}

// Print-head bands: each graphics byte is a vertical group of pins.
void ColumnGenerator(DumpState& dump) {
  const PrinterValues& r = dump.record;
  const int pins = r.pinsPerPass;
  const int bits = r.bitsPerByte;
  const bool unrotated = Unrotated(dump);
  const bool colour = r.colours > 2;
  const int passes = colour ? r.colours - 1 : 1;
  int cols = dump.acrossDots;
  SetLineLength(dump, cols);
  std::vector<int> source(static_cast<std::size_t>(pins));
  std::vector<bool> blank(static_cast<std::size_t>(pins));
  std::vector<int> pixel(static_cast<std::size_t>(pins));
  for (int t = 0; t < dump.feedDots; t += pins) {
    for (int k = 0; k < pins; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (unrotated) {
        source[i] = DotToPixelY(dump, t + k);
        blank[i] = source[i] > dump.y2;
      } else {
        source[i] = DotToPixelX(dump, dump.imageDotsX - 1 - (t + k));
        blank[i] = source[i] < dump.x1;
        source[i] = std::min(source[i], dump.x2);
      }
    }
    for (int pass = 0; pass < passes; ++pass) {
      if (colour) {
        PutByte(dump, 27);
        PutByte(dump, 'r');
        PutByte(dump, static_cast<std::uint8_t>(pass));
        if (unrotated) {
          const int last = LastPixelOfInk(dump, source, blank, pass);
          if (last <= dump.x1) continue;
          cols = PixelToDotX(dump, last) + 1;
          SetLineLength(dump, cols);
        }
      }
      SendTemplate(dump, dump.templates[kLineHeaderTemplate]);
      RunWalker walker(dump, unrotated ? dump.x1 : dump.y1);
      unsigned byte = 0;
      int filled = 0;
      for (int column = 0; column < cols; ++column) {
        if (walker.Step()) {
          // Read each source pixel once; pins on the same screen line share it.
          for (int k = 0; k < pins; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (blank[i]) continue;
            if (k > 0 && !blank[i - 1] && source[i] == source[i - 1]) {
              pixel[i] = pixel[i - 1];
            } else {
              pixel[i] = unrotated ? ReadScreenPixel(dump.screen, walker.Position(), source[i])
                                   : ReadScreenPixel(dump.screen, source[i], walker.Position());
            }
          }
        }
        for (int k = 0; k < pins; ++k) {
          const auto i = static_cast<std::size_t>(k);
          if (!blank[i] && Inked(dump, pixel[i], pass)) byte |= 1u << (bits - 1 - filled);
          if (++filled == bits) {
            PutGraphicsByte(dump, byte);
            byte = 0;
            filled = 0;
          }
        }
      }
      if (colour) PutByte(dump, 13);
    }
    SendTemplate(dump, dump.templates[kLineTrailerTemplate]);
  }
}

void SendRasterRow(DumpState& dump, const std::uint8_t* planes, std::size_t rowSize) {
  for (int p = 1; p <= dump.planeCount; ++p) {
    dump.currentPlane = p;
    SendTemplate(dump, dump.templates[kLineHeaderTemplate]);
    const std::uint8_t* plane = planes + static_cast<std::size_t>(p - 1) * rowSize;
    for (int i = 0; i < dump.lineBytes; ++i) {
      const auto at = static_cast<std::size_t>(i);
      PutGraphicsByte(dump, at < rowSize ? plane[at] : 0u);
    }
    SendTemplate(dump, dump.templates[kLineTrailerTemplate]);
  }
}

// Raster rows of a page printer: each byte is eight dots side by side. False when the row
// buffers cannot be had.
bool RasterGenerator(DumpState& dump) {
  const int bits = dump.record.bitsPerByte;
  const bool unrotated = Unrotated(dump);
  const auto planes = static_cast<std::size_t>(std::max(dump.planeCount, 2));
  const auto rowSize = static_cast<std::size_t>(std::max(0, (dump.acrossDots - 1) / bits) + 4);
  std::unique_ptr<std::uint8_t[]> buffers(new (std::nothrow) std::uint8_t[planes * rowSize]);
  if (!buffers) return false;
  int lastSource = -1;
  for (int row = 0; row < dump.feedDots; ++row) {
    const int source = unrotated ? std::min(DotToPixelY(dump, row), dump.y2)
                                 : std::min(DotToPixelX(dump, dump.imageDotsX - 1 - row), dump.x2);
    if (source == lastSource) {
      // The same screen line as the row before: its data again, and a third row anew.
      SendRasterRow(dump, buffers.get(), rowSize);
      lastSource = -1;
      continue;
    }
    std::memset(buffers.get(), 0, planes * rowSize);
    lastSource = source;
    const int lastDot = unrotated ? PixelToDotX(dump, dump.x2 + 1) : dump.acrossDots - 1;
    dump.lineBytes = (lastDot + 8) / bits;
    // Page printers have no band columns; their rows carry the dots of the row.
    dump.columnCount = lastDot + 1;
    RunWalker walker(dump, unrotated ? dump.x1 : dump.y1);
    int colour = 0;
    for (int dot = 0; dot <= lastDot; ++dot) {
      if (walker.Step()) {
        colour = unrotated ? ReadScreenPixel(dump.screen, walker.Position(), source)
                           : ReadScreenPixel(dump.screen, source, walker.Position());
      }
      const auto at = static_cast<std::size_t>(dot / bits);
      if (at >= rowSize) break;
      const auto mask = static_cast<std::uint8_t>(1u << (bits - 1 - dot % bits));
      if (dump.planeCount == 1) {
        if (dump.inkTable[static_cast<std::size_t>(colour & 15)] != 0) buffers[at] |= mask;
        continue;
      }
      for (int p = 0; p < dump.planeCount; ++p) {
        if (colour & (1 << p)) buffers[static_cast<std::size_t>(p) * rowSize + at] |= mask;
      }
    }
    SendRasterRow(dump, buffers.get(), rowSize);
  }
  return true;
}

}  // namespace

void NoteDumpError(DumpState& dump, int code) {
  if (dump.dumpError == 0) dump.dumpError = code;
}

int DotToPixelX(const DumpState& dump, int d) {
  return dump.x1 + MulDivRound(d, 1000, dump.scaleX);
}
int DotToPixelY(const DumpState& dump, int d) {
  return dump.y1 + MulDivRound(d, 1000, dump.scaleY);
}
int PixelToDotX(const DumpState& dump, int p) {
  return MulDivRound(p - dump.x1, dump.scaleX, 1000);
}

void ComputeImageSize(DumpState& dump, int width, int height) {
  // The screen is 4 wide to 3 high whatever its pixels.
  const ScreenClass& screen = dump.screen;
  const std::int64_t a = static_cast<std::int64_t>(screen.maxY + 1) * 4 * dump.w;
  const std::int64_t b = static_cast<std::int64_t>(screen.maxX + 1) * 3 * dump.h;
  if (width == 0 && b != 0) width = static_cast<std::int32_t>(height * a / b);
  if (height == 0 && a != 0) height = static_cast<std::int32_t>(width * b / a);
  const PrinterValues& r = dump.record;
  if (Unrotated(dump)) {
    dump.imageDotsX = MulDivRound(width, r.hResolution, 100);
    dump.imageDotsY = MulDivRound(height, r.vResolution, 100);
    dump.acrossDots = dump.imageDotsX;
    dump.feedDots = dump.imageDotsY;
  } else {
    dump.imageDotsX = MulDivRound(width, r.vResolution, 100);
    dump.imageDotsY = MulDivRound(height, r.hResolution, 100);
    dump.acrossDots = dump.imageDotsY;
    dump.feedDots = dump.imageDotsX;
  }
  dump.scaleX = MulDivRound(dump.imageDotsX, 1000, dump.w);
  dump.scaleY = MulDivRound(dump.imageDotsY, 1000, dump.h);
}

bool BuildRunTable(DumpState& dump) {
  const bool unrotated = Unrotated(dump);
  const int lastDot = dump.acrossDots - 1;
  const int limit = unrotated ? dump.w - 1 : dump.h - 1;
  const auto f = [&dump, unrotated](int d) {
    return unrotated ? DotToPixelX(dump, d) : DotToPixelY(dump, d);
  };
  // One byte per pixel along the line and the two end bytes, with room for dots that round
  // onto the pixels after the region.
  const std::size_t size = static_cast<std::size_t>(std::max(limit + 1, 0)) + 4;
  dump.runTable.reset(new (std::nothrow) std::uint8_t[size]);
  dump.runTableSize = 0;
  if (!dump.runTable) return false;
  std::size_t used = 0;
  const auto write = [&](int byte) {
    if (used < size) dump.runTable[used++] = static_cast<std::uint8_t>(byte & 0xFF);
  };
  int previous = f(0);
  int advance = 0;
  int total = 0;
  for (int d = 0; d <= lastDot;) {
    const int first = d;
    while (d <= lastDot && f(d) == previous) ++d;
    if (used + 2 < size) write(advance * 16 + (d - first));
    total += advance;
    advance = std::min(f(d) - previous, limit - total);
    previous = f(d);
  }
  while (used < size) write(0);
  dump.runTableSize = size;
  return true;
}

void SetDumpOptions(DumpState& dump, int bit0, int bit1, int bit2, int bit3, int bit4, int bit5) {
  const int values[6] = {bit0, bit1, bit2, bit3, bit4, bit5};
  for (unsigned k = 0; k < 6; ++k) {
    const unsigned bit = 1u << k;
    if (values[k] == kKeepOption) continue;
    if (values[k] == kClearOption || values[k] == kDefaultOption) {
      dump.options &= ~bit;
    } else {
      dump.options |= bit;
    }
  }
  if (bit0 == kDefaultOption) dump.options |= kOptionUnrotated;
}

void SetInkTable(DumpState& dump, const std::array<std::uint8_t, 16>& inks) {
  dump.inkTable = inks;
}

int DumpScreenRegion(DumpState& dump, int x1, int y1, int x2, int y2, int width, int height,
                     int xOffset, int yOffset) {
  dump.planeCount = 1;
  if (!RecordCanBeSent(dump)) {
    NoteDumpError(dump, kDumpBadPlaceholder);
    return 0;
  }
  if (!OpenOutput(dump, dump.output.portName)) {
    NoteDumpError(dump, kDumpCannotOpen);
    return 0;
  }
  SetRawMode(dump);
  const bool raster = dump.record.pinsPerPass == 1;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const ScreenClass& screen = dump.screen;
  dump.x1 = std::max(x1, 0);
  dump.y1 = std::max(y1, 0);
  dump.x2 = std::min(x2, screen.maxX);
  dump.y2 = std::min(y2, screen.maxY);
  dump.w = dump.x2 - dump.x1 + 1;
  dump.h = dump.y2 - dump.y1 + 1;
  ComputeImageSize(dump, width, height);
  if (!BuildRunTable(dump)) {
    NoteDumpError(dump, kDumpNoMemory);
    CloseOutput(dump);
    return 0;
  }
  ObtainOutputBuffer(dump);
  SendTemplate(dump, dump.templates[kInitTemplate]);
  SendPosition(dump, xOffset, yOffset);
  SendTemplate(dump, dump.templates[kGraphicsBeginTemplate]);
  dump.colourMap = kColourMap;
  if (raster) {
    if (!RasterGenerator(dump)) NoteDumpError(dump, kDumpNoMemory);
  } else {
    ColumnGenerator(dump);
  }
  SendTemplate(dump, dump.templates[kGraphicsEndTemplate]);
  if (dump.options & kOptionFormFeed) SendTemplate(dump, dump.templates[kFormFeedTemplate]);
  SendTemplate(dump, dump.templates[kRestoreTemplate]);
  if (dump.options & kOptionFinalReset) SendTemplate(dump, dump.templates[kFinalResetTemplate]);
  if (dump.output.fillCount > 0) FlushOutput(dump);
  ReleaseOutputBuffer(dump);
  dump.runTable.reset();
  dump.runTableSize = 0;
  CloseOutput(dump);
  return dump.dumpError == 0 ? 1 : 0;
}

namespace {

// The PDF page: the chart made into a PDF document by cairo, sent through the output channel
// like any printer's bytes. Through the file port it goes to Fmmdd.PDF.
int PrintChartAsPdf(DumpState& dump, std::string_view portName, int lastColumn, int lastRow) {
  dump.dumpError = 0;
  dump.output.portName = PdfPrintFileName(portName, dump.output.year).substr(0, 39);
  std::vector<std::uint8_t> pdf;
  std::string error;
  if (!RenderChartPdf(platform::Pc().graphics, lastColumn, lastRow, dump.output.documentTitle, pdf,
                      error)) {
    dump.output.failure = "the PDF page could not be made: " + error;
    dump.dumpError = kDumpPdfFailed;
    return 0;
  }
  if (!OpenOutput(dump, dump.output.portName)) {
    NoteDumpError(dump, kDumpCannotOpen);
    return 0;
  }
  SetRawMode(dump);
  ObtainOutputBuffer(dump);
  for (std::uint8_t b : pdf) PutByte(dump, b);
  if (dump.output.fillCount > 0) FlushOutput(dump);
  ReleaseOutputBuffer(dump);
  CloseOutput(dump);
  return dump.dumpError == 0 ? 1 : 0;
}

}  // namespace

int PrintChart(DumpState& dump, const PrinterSelectionRecord& selection, int lastColumn,
               int lastRow, std::string_view title, int year) {
  const int mode = platform::Pc().video.Mode();
  const int printer = selection.printerNumber;
  dump.output.failure.clear();
  dump.output.documentTitle = std::string(title);
  dump.output.year = year;
  dump.output.queueFormat = printer == kPdfPrinterNumber ? QueueFormat::kPdf : QueueFormat::kRaw;
  if (printer == kPdfPrinterNumber)
    return PrintChartAsPdf(dump, selection.portName, lastColumn, lastRow);
  if (printer < 0 || printer >= kPrinterTableCount) {
    dump.dumpError = kDumpNoRecord;
    return 0;
  }
  if (!SelectPrinterRecord(dump, PrinterTable()[static_cast<std::size_t>(printer)].id,
                           selection.portName)) {
    return 0;
  }
  if (!SetScreenMode(dump.screen, mode)) {
    dump.dumpError = kDumpNoScreenLayout;
    return 0;
  }
  // Rotated, with form feed and final reset.
  SetDumpOptions(dump, kClearOption, kKeepOption, kKeepOption, kSetOption, kSetOption, kSetOption);
  // In the two-colour mode a pixel is 0 or 1, and 1 is white on the screen: it prints.
  std::array<std::uint8_t, 16> inks = kChartInks;
  if (dump.screen.colours == 2) inks[1] = 1;
  SetInkTable(dump, inks);
  // 8.00 inches along the screen's x axis, one inch from the left and the top.
  return DumpScreenRegion(dump, 0, 0, lastColumn, lastRow, 800, 0, 100, 100);
}

SelectedPrinter::SelectedPrinter(const PrinterSelectionRecord& selection) : selection_(selection) {}

std::optional<std::string> SelectedPrinter::StatusMessage() {
  return GetPrinterStatusMessage(dump_, selection_.portName);
}

int SelectedPrinter::Print(int lastColumn, int lastRow, int year) {
  return PrintChart(dump_, selection_, lastColumn, lastRow, title_, year);
}

std::string SelectedPrinter::FailureMessage() {
  return PrintFailureReason(dump_);
}

void SelectedPrinter::SetDocumentTitle(std::string title) {
  title_ = std::move(title);
}

}  // namespace marshwick
