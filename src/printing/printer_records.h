// The description of each printer model and the interpreter of its command templates: how
// graphics bytes are formed, how many dot rows one pass prints, the resolution, and nine short
// byte strings with placeholders that a dump sends at fixed moments. Everything printer-specific
// lives in these records; the dump engine knows no printer language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/printer_tables.h"

namespace marshwick {

struct DumpState;

// Makes the record with that id the one of dump's next dump: its values and templates, the port
// name (up to 39 characters), positions 0 and no error. 0 with dumpError 1 when there is no
// such record.
[[nodiscard]] int SelectPrinterRecord(DumpState& dump, int id, std::string_view portName);
// Sends a template up to its terminator, expanding its placeholders. A '<' opens a
// placeholder when a value character and a closing '>' follow it; any other '<' is sent as it
// stands.
void SendTemplate(DumpState& dump, std::string_view text);
// Whether a template sends without error: every placeholder in it has a defined format.
bool TemplateCanBeSent(std::string_view text);
// Whether every template of the selected record can be sent, so that a dump that would fail
// on one of them is refused before its first byte.
bool RecordCanBeSent(const DumpState& dump);
// Sends one placeholder; text is what follows its '<'.
void ExpandPlaceholder(DumpState& dump, std::string_view text);
// n in decimal with at least minimumDigits digits.
void PutDecimal(DumpState& dump, unsigned n, int minimumDigits);
// Sends the Position template's sub-commands for offsets in hundredths of an inch.
void SendPosition(DumpState& dump, int x, int y);
// Sends one graphics byte through the record's transform.
void PutGraphicsByte(DumpState& dump, unsigned v);
// a * b / c with a 32-bit product and a 16-bit result, rounded to the nearest, halves away from
// zero.
int MulDivRound(int a, int b, int c);
// Colour planes of a video mode.
int PlaneCountForMode(int mode);

}  // namespace marshwick
