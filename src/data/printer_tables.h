// The compiled-in printer tables: the names of the printer models and the description of each
// model that speaks a printer language (its graphics byte transform, resolution and command
// templates). After those 124 models comes one of our own, the PDF page, which has no record:
// its stream is a PDF document of the chart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marshwick {

// The models with a printer record, 0-123.
inline constexpr int kPrinterTableCount = 124;
// The PDF page (any printer), after them.
inline constexpr int kPdfPrinterNumber = 124;
// Every model the user can choose, 0-124.
inline constexpr int kPrinterCount = 125;

// The names of the printer models, indexed by printer number.
inline constexpr int kPrinterNameWidth = 24;

// Each name padded with blanks to kPrinterNameWidth characters.
extern const std::array<std::string_view, kPrinterCount> PrinterCatalogue;

// Ends each template in a record's template block; every other byte, 0 included, is sent.
inline constexpr unsigned char kTemplateTerminator = 0xFF;

// The templates of a record, in the order of its block.
enum TemplateIndex {
  kInitTemplate,
  kRestoreTemplate,
  kGraphicsBeginTemplate,
  kGraphicsEndTemplate,
  kLineHeaderTemplate,
  kLineTrailerTemplate,
  kFormFeedTemplate,
  kPositionTemplate,
  kFinalResetTemplate,
  kTemplateCount
};

// The twelve transform and resolution bytes of a record.
struct PrinterValues {
  std::uint8_t colours = 2;  // 2: black only; n > 2: inks 0 ... n - 2
  std::uint8_t reverseBits = 0;
  std::uint8_t shiftLeft = 0;
  std::uint8_t orMask = 0;
  std::uint8_t addend = 0;
  std::uint8_t doubledByte = 0;  // a graphics byte of this non-zero value is sent twice
  std::uint8_t bitsPerByte = 8;  // pin bits in one graphics byte
  std::uint8_t pinsPerPass = 8;  // 1: page printer taking raster rows
  std::uint16_t hResolution = 0;
  std::uint16_t vResolution = 0;
};

struct PrinterRecord {
  std::uint16_t id = 0;
  std::uint16_t templateBytes = 0;  // size of templateBlock, terminators included
  std::uint16_t constant = 16;
  PrinterValues values;
  // The nine templates, each followed by kTemplateTerminator.
  std::string templateBlock;
};

// The records by printer number, in the order of the catalogue (the PDF page has none).
const std::array<PrinterRecord, kPrinterTableCount>& PrinterTable();

// Template text written with \e (escape), \r, \n, \f, \\ and \xHH into its bytes; every other
// character stands for itself.
std::string DecodeTemplateNotation(std::string_view text);

}  // namespace marshwick
