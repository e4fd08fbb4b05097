// The description of each printer model and the interpreter of its command templates: how
// graphics bytes are formed, how many dot rows one pass prints, the resolution, and nine short
// byte strings with placeholders that a dump sends at fixed moments. Everything printer-specific
// lives in these records; the dump engine knows no printer language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "printing/printer_selection.h"

namespace marshwick {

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

// The records by printer number, in the order of the catalogue.
const std::array<PrinterRecord, kPrinterCount>& PrinterTable();

// Template text written with \e (escape), \r, \n, \f, \\ and \xHH into its bytes; every other
// character stands for itself.
std::string DecodeTemplateNotation(std::string_view text);

// Makes the record with that id the one of the next dump: its values and templates, the port
// name (up to 39 characters), positions 0 and no error. 0 with dumpError 1 when there is no
// such record.
int SelectPrinterRecord(int id, std::string_view portName);
// Sends a template up to its terminator, expanding its placeholders. A '<' opens a
// placeholder when a value character and a closing '>' follow it; any other '<' is sent as it
// stands.
void SendTemplate(std::string_view text);
// Whether a template sends without error: every placeholder in it has a defined format.
bool TemplateCanBeSent(std::string_view text);
// Whether every template of the selected record can be sent, so that a dump that would fail
// on one of them is refused before its first byte.
bool RecordCanBeSent();
// Sends one placeholder; text is what follows its '<'.
void ExpandPlaceholder(std::string_view text);
// n in decimal with at least minimumDigits digits.
void PutDecimal(unsigned n, int minimumDigits);
// Sends the Position template's sub-commands for offsets in hundredths of an inch.
void SendPosition(int x, int y);
// Sends one graphics byte through the record's transform.
void PutGraphicsByte(unsigned v);
// a * b / c with a 32-bit product and a 16-bit result, rounded to the nearest, halves away from
// zero.
int MulDivRound(int a, int b, int c);
// Colour planes of a video mode.
int PlaneCountForMode(int mode);

}  // namespace marshwick
