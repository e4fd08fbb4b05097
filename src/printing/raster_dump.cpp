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
#include "printing/printer_selection.h"

namespace marshwick {

DumpState Dump;

namespace {

// Ink number for each screen colour on a colour dot-matrix printer; 7 is never printed.
constexpr std::array<std::uint8_t, 16> kColourMap = {7, 3, 6, 2, 5, 1, 4, 7,
                                                     0, 3, 6, 2, 5, 1, 4, 7};
// The chart's dark colours 0-7 leave the paper blank, the bright colours 8-15 print.
constexpr std::array<std::uint8_t, 16> kChartInks = {0, 0, 0, 0, 0, 0, 0, 0,
                                                     1, 1, 1, 1, 1, 1, 1, 1};

bool Unrotated() {
  return (Dump.options & kOptionUnrotated) != 0;
}

// Walks the run table along one print line: the screen position of each dot.
class RunWalker {
 public:
  explicit RunWalker(int start) : position_(start) {}
  // Moves to the next dot; true when it shows another source pixel than the dot before.
  bool Step() {
    if (remaining_ > 0) {
      --remaining_;
      return false;
    }
    const std::uint8_t run = index_ < Dump.runTableSize ? Dump.runTable[index_] : std::uint8_t{0};
    if (run == 0) return false;  // beyond the table: the last pixel again
    ++index_;
    position_ += run >> 4;
    remaining_ = (run & 15) - 1;
    return true;
  }
  int Position() const { return position_; }

 private:
  std::size_t index_ = 0;
  int remaining_ = 0;
  int position_;
};

// Whether a pixel of colour c is inked: by the ink table on a black-only printer, by the
// colour map in an ink pass of a colour printer.
bool Inked(int colour, int pass) {
  const auto c = static_cast<std::size_t>(colour & 15);
  if (Dump.record.colours <= 2) return Dump.inkTable[c] != 0;
  return Dump.colourMap[c] == pass;
}

void SetLineLength(int cols) {
  Dump.columnCount = cols;
  Dump.lineBytes = MulDivRound(cols, Dump.record.pinsPerPass, Dump.record.bitsPerByte);
}

// The rightmost pixel in the band's rows of a colour printed by ink pass k, or -1.
int LastPixelOfInk(const std::vector<int>& sources, const std::vector<bool>& blank, int pass) {
  int last = -1;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    if (blank[k]) continue;
    for (int colour = 0; colour < 16; ++colour) {
      if (Dump.colourMap[static_cast<std::size_t>(colour)] != pass) continue;
      last = std::max(last, FindLastPixelOfColour(Dump.x2, sources[k], colour));
    }
  }
  return last;
}

// Print-head bands: each graphics byte is a vertical group of pins.
void ColumnGenerator() {
  const PrinterValues& r = Dump.record;
  const int pins = r.pinsPerPass;
  const int bits = r.bitsPerByte;
  const bool unrotated = Unrotated();
  const bool colour = r.colours > 2;
  const int passes = colour ? r.colours - 1 : 1;
  int cols = Dump.acrossDots;
  SetLineLength(cols);
  std::vector<int> source(static_cast<std::size_t>(pins));
  std::vector<bool> blank(static_cast<std::size_t>(pins));
  std::vector<int> pixel(static_cast<std::size_t>(pins));
  for (int t = 0; t < Dump.feedDots; t += pins) {
    for (int k = 0; k < pins; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (unrotated) {
        source[i] = DotToPixelY(t + k);
        blank[i] = source[i] > Dump.y2;
      } else {
        source[i] = DotToPixelX(Dump.imageDotsX - 1 - (t + k));
        blank[i] = source[i] < Dump.x1;
        source[i] = std::min(source[i], Dump.x2);
      }
    }
    for (int pass = 0; pass < passes; ++pass) {
      if (colour) {
        PutByte(27);
        PutByte('r');
        PutByte(static_cast<std::uint8_t>(pass));
        if (unrotated) {
          const int last = LastPixelOfInk(source, blank, pass);
          if (last <= Dump.x1) continue;
          cols = PixelToDotX(last) + 1;
          SetLineLength(cols);
        }
      }
      SendTemplate(Dump.templates[kLineHeaderTemplate]);
      RunWalker walker(unrotated ? Dump.x1 : Dump.y1);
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
              pixel[i] = unrotated ? ReadScreenPixel(walker.Position(), source[i])
                                   : ReadScreenPixel(source[i], walker.Position());
            }
          }
        }
        for (int k = 0; k < pins; ++k) {
          const auto i = static_cast<std::size_t>(k);
          if (!blank[i] && Inked(pixel[i], pass)) byte |= 1u << (bits - 1 - filled);
          if (++filled == bits) {
            PutGraphicsByte(byte);
            byte = 0;
            filled = 0;
          }
        }
      }
      if (colour) PutByte(13);
    }
    SendTemplate(Dump.templates[kLineTrailerTemplate]);
  }
}

void SendRasterRow(const std::uint8_t* planes, std::size_t rowSize) {
  for (int p = 1; p <= Dump.planeCount; ++p) {
    Dump.currentPlane = p;
    SendTemplate(Dump.templates[kLineHeaderTemplate]);
    const std::uint8_t* plane = planes + static_cast<std::size_t>(p - 1) * rowSize;
    for (int i = 0; i < Dump.lineBytes; ++i) {
      const auto at = static_cast<std::size_t>(i);
      PutGraphicsByte(at < rowSize ? plane[at] : 0u);
    }
    SendTemplate(Dump.templates[kLineTrailerTemplate]);
  }
}

// Raster rows of a page printer: each byte is eight dots side by side. False when the row
// buffers cannot be had.
bool RasterGenerator() {
  const int bits = Dump.record.bitsPerByte;
  const bool unrotated = Unrotated();
  const auto planes = static_cast<std::size_t>(std::max(Dump.planeCount, 2));
  const auto rowSize = static_cast<std::size_t>(std::max(0, (Dump.acrossDots - 1) / bits) + 4);
  std::unique_ptr<std::uint8_t[]> buffers(new (std::nothrow) std::uint8_t[planes * rowSize]);
  if (!buffers) return false;
  int lastSource = -1;
  for (int row = 0; row < Dump.feedDots; ++row) {
    const int source = unrotated ? std::min(DotToPixelY(row), Dump.y2)
                                 : std::min(DotToPixelX(Dump.imageDotsX - 1 - row), Dump.x2);
    if (source == lastSource) {
      // The same screen line as the row before: its data again, and a third row anew.
      SendRasterRow(buffers.get(), rowSize);
      lastSource = -1;
      continue;
    }
    std::memset(buffers.get(), 0, planes * rowSize);
    lastSource = source;
    const int lastDot = unrotated ? PixelToDotX(Dump.x2 + 1) : Dump.acrossDots - 1;
    Dump.lineBytes = (lastDot + 8) / bits;
    // Page printers have no band columns; their rows carry the dots of the row.
    Dump.columnCount = lastDot + 1;
    RunWalker walker(unrotated ? Dump.x1 : Dump.y1);
    int colour = 0;
    for (int dot = 0; dot <= lastDot; ++dot) {
      if (walker.Step()) {
        colour = unrotated ? ReadScreenPixel(walker.Position(), source)
                           : ReadScreenPixel(source, walker.Position());
      }
      const auto at = static_cast<std::size_t>(dot / bits);
      if (at >= rowSize) break;
      const auto mask = static_cast<std::uint8_t>(1u << (bits - 1 - dot % bits));
      if (Dump.planeCount == 1) {
        if (Dump.inkTable[static_cast<std::size_t>(colour & 15)] != 0) buffers[at] |= mask;
        continue;
      }
      for (int p = 0; p < Dump.planeCount; ++p) {
        if (colour & (1 << p)) buffers[static_cast<std::size_t>(p) * rowSize + at] |= mask;
      }
    }
    SendRasterRow(buffers.get(), rowSize);
  }
  return true;
}

}  // namespace

void NoteDumpError(int code) {
  if (Dump.dumpError == 0) Dump.dumpError = code;
}

int DotToPixelX(int d) {
  return Dump.x1 + MulDivRound(d, 1000, Dump.scaleX);
}
int DotToPixelY(int d) {
  return Dump.y1 + MulDivRound(d, 1000, Dump.scaleY);
}
int PixelToDotX(int p) {
  return MulDivRound(p - Dump.x1, Dump.scaleX, 1000);
}

void ComputeImageSize(int width, int height) {
  // The screen is 4 wide to 3 high whatever its pixels.
  const ScreenClass& screen = CurrentScreenClass();
  const std::int64_t a = static_cast<std::int64_t>(screen.maxY + 1) * 4 * Dump.w;
  const std::int64_t b = static_cast<std::int64_t>(screen.maxX + 1) * 3 * Dump.h;
  if (width == 0 && b != 0) width = static_cast<std::int32_t>(height * a / b);
  if (height == 0 && a != 0) height = static_cast<std::int32_t>(width * b / a);
  const PrinterValues& r = Dump.record;
  if (Unrotated()) {
    Dump.imageDotsX = MulDivRound(width, r.hResolution, 100);
    Dump.imageDotsY = MulDivRound(height, r.vResolution, 100);
    Dump.acrossDots = Dump.imageDotsX;
    Dump.feedDots = Dump.imageDotsY;
  } else {
    Dump.imageDotsX = MulDivRound(width, r.vResolution, 100);
    Dump.imageDotsY = MulDivRound(height, r.hResolution, 100);
    Dump.acrossDots = Dump.imageDotsY;
    Dump.feedDots = Dump.imageDotsX;
  }
  Dump.scaleX = MulDivRound(Dump.imageDotsX, 1000, Dump.w);
  Dump.scaleY = MulDivRound(Dump.imageDotsY, 1000, Dump.h);
}

bool BuildRunTable() {
  const bool unrotated = Unrotated();
  const int lastDot = Dump.acrossDots - 1;
  const int limit = unrotated ? Dump.w - 1 : Dump.h - 1;
  const auto f = [unrotated](int d) { return unrotated ? DotToPixelX(d) : DotToPixelY(d); };
  // One byte per pixel along the line and the two end bytes, with room for dots that round
  // onto the pixels after the region.
  const std::size_t size = static_cast<std::size_t>(std::max(limit + 1, 0)) + 4;
  Dump.runTable.reset(new (std::nothrow) std::uint8_t[size]);
  Dump.runTableSize = 0;
  if (!Dump.runTable) return false;
  std::size_t used = 0;
  const auto write = [&](int byte) {
    if (used < size) Dump.runTable[used++] = static_cast<std::uint8_t>(byte & 0xFF);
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
  Dump.runTableSize = size;
  return true;
}

void SetDumpOptions(int bit0, int bit1, int bit2, int bit3, int bit4, int bit5) {
  const int values[6] = {bit0, bit1, bit2, bit3, bit4, bit5};
  for (unsigned k = 0; k < 6; ++k) {
    const unsigned bit = 1u << k;
    if (values[k] == kKeepOption) continue;
    if (values[k] == kClearOption || values[k] == kDefaultOption) {
      Dump.options &= ~bit;
    } else {
      Dump.options |= bit;
    }
  }
  if (bit0 == kDefaultOption) Dump.options |= kOptionUnrotated;
}

void SetInkTable(const std::array<std::uint8_t, 16>& inks) {
  Dump.inkTable = inks;
}

int DumpScreenRegion(int x1, int y1, int x2, int y2, int width, int height, int xOffset,
                     int yOffset) {
  Dump.planeCount = 1;
  if (!RecordCanBeSent()) {
    NoteDumpError(kDumpBadPlaceholder);
    return 0;
  }
  if (!OpenOutput(Dump.output.portName)) {
    NoteDumpError(kDumpCannotOpen);
    return 0;
  }
  SetRawMode();
  const bool raster = Dump.record.pinsPerPass == 1;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const ScreenClass& screen = CurrentScreenClass();
  Dump.x1 = std::max(x1, 0);
  Dump.y1 = std::max(y1, 0);
  Dump.x2 = std::min(x2, screen.maxX);
  Dump.y2 = std::min(y2, screen.maxY);
  Dump.w = Dump.x2 - Dump.x1 + 1;
  Dump.h = Dump.y2 - Dump.y1 + 1;
  ComputeImageSize(width, height);
  if (!BuildRunTable()) {
    NoteDumpError(kDumpNoMemory);
    CloseOutput();
    return 0;
  }
  ObtainOutputBuffer();
  SendTemplate(Dump.templates[kInitTemplate]);
  SendPosition(xOffset, yOffset);
  SendTemplate(Dump.templates[kGraphicsBeginTemplate]);
  Dump.colourMap = kColourMap;
  if (raster) {
    if (!RasterGenerator()) NoteDumpError(kDumpNoMemory);
  } else {
    ColumnGenerator();
  }
  SendTemplate(Dump.templates[kGraphicsEndTemplate]);
  if (Dump.options & kOptionFormFeed) SendTemplate(Dump.templates[kFormFeedTemplate]);
  SendTemplate(Dump.templates[kRestoreTemplate]);
  if (Dump.options & kOptionFinalReset) SendTemplate(Dump.templates[kFinalResetTemplate]);
  if (Dump.output.fillCount > 0) FlushOutput();
  ReleaseOutputBuffer();
  Dump.runTable.reset();
  Dump.runTableSize = 0;
  CloseOutput();
  return Dump.dumpError == 0 ? 1 : 0;
}

namespace {

// The PDF page: the chart made into a PDF document by cairo, sent through the output channel
// like any printer's bytes. Through the file port it goes to Fmmdd.PDF.
int PrintChartAsPdf(int lastColumn, int lastRow) {
  Dump.dumpError = 0;
  Dump.output.portName =
      PdfPrintFileName(PrinterSelection.portName, Dump.output.year).substr(0, 39);
  std::vector<std::uint8_t> pdf;
  std::string error;
  if (!RenderChartPdf(platform::Pc().graphics, lastColumn, lastRow, Dump.output.documentTitle, pdf,
                      error)) {
    Dump.output.failure = "the PDF page could not be made: " + error;
    Dump.dumpError = kDumpPdfFailed;
    return 0;
  }
  if (!OpenOutput(Dump.output.portName)) {
    NoteDumpError(kDumpCannotOpen);
    return 0;
  }
  SetRawMode();
  ObtainOutputBuffer();
  for (std::uint8_t b : pdf) PutByte(b);
  if (Dump.output.fillCount > 0) FlushOutput();
  ReleaseOutputBuffer();
  CloseOutput();
  return Dump.dumpError == 0 ? 1 : 0;
}

}  // namespace

int PrintChart(int lastColumn, int lastRow, std::string_view title, int year) {
  const int mode = platform::Pc().video.Mode();
  const int printer = PrinterSelection.printerNumber;
  Dump.output.failure.clear();
  Dump.output.documentTitle = std::string(title);
  Dump.output.year = year;
  Dump.output.queueFormat = printer == kPdfPrinterNumber ? QueueFormat::kPdf : QueueFormat::kRaw;
  if (printer == kPdfPrinterNumber) return PrintChartAsPdf(lastColumn, lastRow);
  if (printer < 0 || printer >= kPrinterTableCount) {
    Dump.dumpError = kDumpNoRecord;
    return 0;
  }
  if (!SelectPrinterRecord(PrinterTable()[static_cast<std::size_t>(printer)].id,
                           PrinterSelection.portName)) {
    return 0;
  }
  if (!SetScreenMode(mode)) {
    Dump.dumpError = kDumpNoScreenLayout;
    return 0;
  }
  // Rotated, with form feed and final reset.
  SetDumpOptions(kClearOption, kKeepOption, kKeepOption, kSetOption, kSetOption, kSetOption);
  // In the two-colour mode a pixel is 0 or 1, and 1 is white on the screen: it prints.
  std::array<std::uint8_t, 16> inks = kChartInks;
  if (CurrentScreenClass().colours == 2) inks[1] = 1;
  SetInkTable(inks);
  // 8.00 inches along the screen's x axis, one inch from the left and the top.
  return DumpScreenRegion(0, 0, lastColumn, lastRow, 800, 0, 100, 100);
}

ChartPrinter& SelectedPrinter() {
  class Selected final : public ChartPrinter {
   public:
    std::optional<std::string> StatusMessage() override { return GetPrinterStatusMessage(); }
    int Print(int lastColumn, int lastRow, int year) override {
      return PrintChart(lastColumn, lastRow, title_, year);
    }
    std::string FailureMessage() override { return PrintFailureReason(); }
    void SetDocumentTitle(std::string title) override { title_ = std::move(title); }

   private:
    std::string title_;
  };
  static Selected printer;
  return printer;
}

}  // namespace marshwick
