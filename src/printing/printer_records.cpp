/*
 * Turns a printer model's record into the command bytes that drive it. Selecting a record copies
 * its values into the dump state and cuts its block into templates; sending walks a template,
 * passes ordinary bytes through and replaces placeholders with numbers from that state. A record
 * therefore has to be selected before anything here is sent. A bad placeholder is only noted as an
 * error while the output goes on, so the checks scan the same syntax beforehand without sending.
 */
#include "printing/printer_records.h"

#include <cstdlib>

#include "printing/port_output.h"
#include "printing/raster_dump.h"

namespace marshwick {

namespace {

// Placeholder letters count as capitals.
char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A template ends at its terminator or at the end of the text.
std::string_view UpToTerminator(std::string_view text) {
  const std::size_t end = text.find(static_cast<char>(kTemplateTerminator));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

void PutByteInt(DumpState& dump, int b) {
  PutByte(dump, static_cast<std::uint8_t>(b & 0xFF));
}

// The palette colours of the T placeholder, for indices 0-7 and again for 8-15.
constexpr std::array<std::array<int, 3>, 8> kPaletteTriples = {{
    {90, 88, 85},
    {5, 6, 36},
    {30, 53, 16},
    {12, 39, 73},
    {53, 8, 14},
    {65, 19, 43},
    {89, 85, 19},
    {4, 4, 6},
}};

void PutPaletteNumber(DumpState& dump, int n) {
  if (n / 10 != 0) PutGraphicsByte(dump, static_cast<unsigned>('0' + n / 10));
  PutGraphicsByte(dump, static_cast<unsigned>('0' + n % 10));
}

void PutPalettePrefix(DumpState& dump) {
  PutByte(dump, 27);
  PutByte(dump, '*');
  PutByte(dump, 'v');
}

void SendPalette(DumpState& dump) {
  for (int i = 0; i < 16; ++i) {
    const auto& triple = kPaletteTriples[static_cast<std::size_t>(i % 8)];
    for (int component = 0; component < 3; ++component) {
      PutPalettePrefix(dump);
      PutPaletteNumber(dump, triple[static_cast<std::size_t>(component)]);
      PutGraphicsByte(dump, static_cast<unsigned>('A' + component));
    }
    PutPalettePrefix(dump);
    PutPaletteNumber(dump, i);
    PutGraphicsByte(dump, 'I');
  }
}

void PutHighLow(DumpState& dump, int value) {
  PutByteInt(dump, value >> 8);
  PutByteInt(dump, value);
}

// The 18-byte image configuration of the Z placeholder.
void SendImageConfiguration(DumpState& dump) {
  PutByte(dump, 0);
  PutByte(dump, 0);
  PutByteInt(dump, PlaneCountForMode(dump.screen.videoMode));
  PutByte(dump, 8);
  PutByte(dump, 8);
  PutByte(dump, 8);
  for (int value : {90, 88, 85, 4, 4, 6}) PutHighLow(dump, value);
}

std::uint8_t ReversedBits(std::uint8_t v) {
  std::uint8_t r = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (v & (1u << bit)) r = static_cast<std::uint8_t>(r | (0x80u >> bit));
  }
  return r;
}

// Where the placeholder that a '<' at i opens ends: the index of its closing '>', or npos
// when the '<' opens none (no value character and '>' follow it) and is an ordinary byte.
std::size_t PlaceholderEnd(std::string_view text, std::size_t i) {
  if (text[i] != '<' || i + 2 >= text.size() || text[i + 1] == '>') {
    return std::string_view::npos;
  }
  return text.find('>', i + 2);
}

// These must stay the formats that ExpandPlaceholder accepts, or check and sending disagree. '>'
// is among them because in <X> the closing bracket sits where the format would, which means plain
// decimal.
bool IsFormatCharacter(char format) {
  switch (format) {
    case '0':
    case '>':
    case 'A':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case 'C':
    case 'F':
    case 'H':
    case 'L':
      return true;
    default:
      return false;
  }
}

// Whether a placeholder's text (after its '<', up to and with its '>') sends without error.
bool PlaceholderIsDefined(std::string_view text) {
  const char valueCode = Folded(text[0]);
  // S, T and Z send bytes of their own and ignore the format. Reading text[1] below relies on
  // PlaceholderEnd, which finds a close only after a value character.
  if (valueCode == 'S' || valueCode == 'T' || valueCode == 'Z') return true;
  return IsFormatCharacter(Folded(text[1]));
}

}  // namespace

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b);
  // Division truncates toward zero, so the remainder decides whether to step one further out: 7 /
  // 2 gives 3 remainder 1, and 2 * 1 >= 2 makes it 4; -7 / 2 becomes -4.
  std::int64_t quotient = product / c;
  const std::int64_t remainder = product % c;
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<std::int64_t>(c))) {
    quotient += (product < 0) != (c < 0) ? -1 : 1;
  }
  return static_cast<std::int16_t>(quotient);
}

int PlaneCountForMode(int mode) {
  constexpr std::array<int, 17> kPlanes = {1, 1, 1, 1, 2, 2, 2, 1, 2, 2, 4, 4, 4, 4, 4, 4, 4};
  if (mode >= 0 && mode <= 16) return kPlanes[static_cast<std::size_t>(mode)];
  // Above the table: the VGA's 16-colour mode has four planes, its two-colour mode one.
  return mode == 18 ? 4 : 1;
}

int SelectPrinterRecord(DumpState& dump, int id, std::string_view portName) {
  for (const PrinterRecord& record : PrinterTable()) {
    if (record.id != id) continue;
    dump.record = record.values;
    std::string_view block = record.templateBlock;
    // The block holds the templates one after another, each ended by the terminator. When it runs
    // out early, the remaining templates become empty, so none keeps text from a record selected
    // before.
    for (std::string& t : dump.templates) {
      const std::size_t end = block.find(static_cast<char>(kTemplateTerminator));
      t = std::string(block.substr(0, end));
      block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
    }
    dump.output.portName = std::string(portName.substr(0, 39));
    dump.positionX = 0;
    dump.positionY = 0;
    dump.dumpError = 0;
    return 1;
  }
  dump.dumpError = kDumpNoRecord;
  return 0;
}

void SendTemplate(DumpState& dump, std::string_view text) {
  text = UpToTerminator(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = PlaceholderEnd(text, i);
    if (close == std::string_view::npos) {
      PutByte(dump, static_cast<std::uint8_t>(text[i]));
      continue;
    }
    // The text handed over runs past the '>', but only its first two characters are read.
    // Continuing from close drops anything between the format and the '>'.
    ExpandPlaceholder(dump, text.substr(i + 1));
    i = close;
  }
}

// Walks the text exactly as SendTemplate does; a change to the scan in one is needed in the other.
bool TemplateCanBeSent(std::string_view text) {
  text = UpToTerminator(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = PlaceholderEnd(text, i);
    if (close == std::string_view::npos) continue;
    if (!PlaceholderIsDefined(text.substr(i + 1, close - i))) return false;
    i = close;
  }
  return true;
}

bool RecordCanBeSent(const DumpState& dump) {
  for (std::size_t t = 0; t < dump.templates.size(); ++t) {
    std::string_view text = dump.templates[t];
    if (t != kPositionTemplate) {
      if (!TemplateCanBeSent(text)) return false;
      continue;
    }
    // The Position template is sent one sub-command at a time, between its bars.
    while (true) {
      const std::size_t bar = text.find('|');
      if (!TemplateCanBeSent(text.substr(0, bar))) return false;
      if (bar == std::string_view::npos) break;
      text.remove_prefix(bar + 1);
    }
  }
  return true;
}

void ExpandPlaceholder(DumpState& dump, std::string_view text) {
  text = UpToTerminator(text);
  const char valueCode = text.empty() ? '\0' : Folded(text[0]);
  // A missing format character reads as the terminator, which is no format.
  const char format = text.size() < 2 ? static_cast<char>(kTemplateTerminator) : Folded(text[1]);
  int value = 0;
  switch (valueCode) {
    case 'C':
      value = dump.columnCount;
      break;
    case 'H':
    case 'R':
      value = dump.record.hResolution;
      break;
    case 'V':
      value = dump.record.vResolution;
      break;
    case 'W':
      value = dump.lineBytes;
      break;
    case 'P':
      // Turns bytes per line back into dot columns: with 24 pins and 8 bits per byte, 1440 bytes
      // give 1440 * 8 / 24 = 480.
      value = MulDivRound(dump.lineBytes, dump.record.bitsPerByte, dump.record.pinsPerPass);
      break;
    case 'X':
      value = dump.positionX;
      break;
    case 'Y':
      value = dump.positionY;
      break;
    case 'U':
      // Besides giving a value, U sets the plane count that S compares against and that the raster
      // generator uses; without a U the count stays as it was.
      dump.planeCount = PlaneCountForMode(dump.screen.videoMode);
      value = dump.planeCount;
      break;
    case 'S':
      PutByte(dump, dump.currentPlane == dump.planeCount ? 'W' : 'V');
      return;
    case 'T':
      SendPalette(dump);
      return;
    case 'Z':
      SendImageConfiguration(dump);
      return;
    default:
      value = static_cast<unsigned char>(valueCode);
  }
  switch (format) {
    case '0':
    case '>':
    case 'A':
      PutDecimal(dump, static_cast<unsigned>(value), 0);
      break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
      PutDecimal(dump, static_cast<unsigned>(value), format - '0');
      break;
    case 'C':
      PutByteInt(dump, value);
      break;
    case 'F':
      for (int i = 0; i < value; ++i) PutByte(dump, 10);
      break;
    case 'H':
      PutHighLow(dump, value);
      break;
    case 'L':
      PutByteInt(dump, value);
      PutByteInt(dump, value >> 8);
      break;
    default:
      NoteDumpError(dump, kDumpBadPlaceholder);
  }
}

void PutDecimal(DumpState& dump, unsigned n, int minimumDigits) {
  n &= 0xFFFF;  // the values are 16-bit
  char digits[8];
  int count = 0;
  // Digits are gathered lowest first and sent in reverse. The loop runs at least once, so 0 gives
  // one digit; 7 with a minimum of 3 gives 007. The bound of 8 keeps a larger minimum inside the
  // buffer.
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while ((count < minimumDigits || n != 0) && count < 8);
  while (count > 0) PutByte(dump, static_cast<std::uint8_t>(digits[--count]));
}

// Each sub-command starts with a number of units per inch and an optional colon. With 300 and x =
// 50, an X placeholder makes it 300 * 50 / 100 = 150, kept in positionX for SendTemplate to
// expand.
void SendPosition(DumpState& dump, int x, int y) {
  if (x + y == 0) return;
  const std::string position = dump.templates[kPositionTemplate];
  const std::string_view p = UpToTerminator(position);
  std::size_t i = 0;
  while (true) {
    while (i < p.size() && p[i] == ' ') ++i;
    if (i >= p.size()) return;
    int n = 0;
    while (i < p.size() && IsDigit(p[i])) {
      if (n < 100000) n = n * 10 + (p[i] - '0');
      ++i;
    }
    if (i < p.size() && p[i] == ':') ++i;
    std::size_t end = p.find('|', i);
    if (end == std::string_view::npos) end = p.size();
    const std::string_view command = p.substr(i, end - i);
    // The placeholders scale the unit count per inch to the offsets.
    for (std::size_t k = 0; k < command.size(); ++k) {
      if (command[k] != '<') continue;
      const char which = k + 1 < command.size() ? Folded(command[k + 1]) : '\0';
      if (which == 'X') {
        n = MulDivRound(n, x, 100);
        dump.positionX = n;
      } else if (which == 'Y') {
        n = MulDivRound(n, y, 100);
        dump.positionY = n;
      } else {
        n = 0;
      }
    }
    // A count of 0 drops the command: the scaled offset is zero, there was no leading number, or
    // it holds a placeholder other than X and Y.
    if (n != 0) SendTemplate(dump, command);
    // Two bars lead to another sub-command; a single bar or the end of the text finishes the
    // position.
    if (end + 1 < p.size() && p[end] == '|' && p[end + 1] == '|') {
      i = end + 2;
      continue;
    }
    return;
  }
}

void PutGraphicsByte(DumpState& dump, unsigned v) {
  const PrinterValues& r = dump.record;
  v &= 0xFF;
  if (r.reverseBits == 0 && r.shiftLeft == 0 && r.orMask == 0 && r.addend == 0 &&
      r.doubledByte == 0) {
    PutByte(dump, static_cast<std::uint8_t>(v));
    return;
  }
  // The order matters: reverse, shift, OR, then add. With a shift of 2, no mask and an addend of
  // 63, the value 3 becomes 12 and then 75.
  std::uint16_t word = static_cast<std::uint16_t>(v);
  if (r.reverseBits != 0) word = ReversedBits(static_cast<std::uint8_t>(word));
  if (r.shiftLeft != 0) word = static_cast<std::uint16_t>(word << r.shiftLeft);
  word = static_cast<std::uint16_t>((word | r.orMask) + r.addend);
  PutByte(dump, static_cast<std::uint8_t>(word & 0xFF));
  // The comparison uses the 16-bit word, not the byte sent: 0x141 goes out as 0x41 but does not
  // match a doubledByte of 0x41.
  if (word != 0 && word == r.doubledByte) PutByte(dump, static_cast<std::uint8_t>(word & 0xFF));
}

}  // namespace marshwick
