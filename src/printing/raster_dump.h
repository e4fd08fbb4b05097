// The screen dump that prints the chart: the picture is read back from the screen, scaled to a
// size in inches at the printer's resolution, turned a quarter turn when asked, and sent either
// as print-head bands (dot-matrix printers) or raster rows (page printers), framed by the
// templates of the selected printer record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "printing/chart_printer.h"
#include "printing/port_output.h"
#include "printing/printer_records.h"

namespace marshwick {

// dumpError codes: the first failure of a dump.
inline constexpr int kDumpNoRecord = 1;
inline constexpr int kDumpNoScreenLayout = 2;  // the video mode has no pixel layout
inline constexpr int kDumpBadPort = 3;
inline constexpr int kDumpNoMemory = 6;
inline constexpr int kDumpCannotOpen = 15;
inline constexpr int kDumpBadPlaceholder = 513;
inline constexpr int kDumpShortWrite = 516;
inline constexpr int kDumpQueueRefused = 517;  // the print queue did not take the finished job
inline constexpr int kDumpPdfFailed = 518;     // the PDF page could not be made
inline constexpr int kDumpPortTimeOut = 257;   // 256 + the BIOS time-out bit, as a status query

// Option bits.
inline constexpr unsigned kOptionUnrotated = 1u << 0;
inline constexpr unsigned kOptionFormFeed = 1u << 4;
inline constexpr unsigned kOptionFinalReset = 1u << 5;

// All working values of the dump engine.
// The screen mode and its layout are the pixel reader's current ScreenClass.
struct DumpState {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int w = 0, h = 0;
  int imageDotsX = 0, imageDotsY = 0;
  int acrossDots = 0, feedDots = 0;
  int scaleX = 0, scaleY = 0;  // printer dots per 1000 screen pixels
  unsigned options = kOptionUnrotated;
  std::array<std::uint8_t, 16> inkTable{};
  std::array<std::uint8_t, 16> colourMap{};
  // Runs of print-line dots on one pixel: high nibble the pixels advanced, low nibble the
  // dots; two zero bytes end it.
  std::unique_ptr<std::uint8_t[]> runTable;
  std::size_t runTableSize = 0;
  PrinterValues record;
  std::array<std::string, kTemplateCount> templates;
  int columnCount = 0, lineBytes = 0;
  int planeCount = 1, currentPlane = 0;
  int positionX = 0, positionY = 0;
  int dumpError = 0;
  OutputState output;
};

extern DumpState Dump;

// Keeps the code unless the dump has failed already.
void NoteDumpError(int code);

// Prints the whole chart, the screen from (0, 0) to (lastColumn, lastRow), on the selected
// printer and port: 1 without error, else 0. The title (place and date) names the print job
// and the PDF page's document; a print file names a day of the chart's year.
[[nodiscard]] int PrintChart(int lastColumn, int lastRow, std::string_view title = {},
                             int year = PREDICTION_YEAR);

// What SetDumpOptions does with an option bit: keeps it, clears it, sets it (so does any other
// value), or gives it its default (cleared; for bit 0, set).
inline constexpr int kKeepOption = -1;
inline constexpr int kClearOption = 0;
inline constexpr int kSetOption = 1;
inline constexpr int kDefaultOption = -2;
void SetDumpOptions(int bit0, int bit1, int bit2, int bit3, int bit4, int bit5);
void SetInkTable(const std::array<std::uint8_t, 16>& inks);
// Prints a screen region at a size and offset in hundredths of an inch (width or height 0:
// from the other and the screen's proportions). The record and the screen mode must have been
// selected. 1 without error, else 0.
[[nodiscard]] int DumpScreenRegion(int x1, int y1, int x2, int y2, int width, int height,
                                   int xOffset, int yOffset);

// Scaling between printer dots and screen pixels of the region.
int DotToPixelX(int d);
int DotToPixelY(int d);
int PixelToDotX(int p);
void ComputeImageSize(int width, int height);
[[nodiscard]] bool BuildRunTable();

}  // namespace marshwick
