// The notation in which the printer table writes its command templates.
#include <string>
#include <string_view>

#include "data/printer_tables.h"

namespace marshwick {

namespace {

// Gives 0-15 for a digit in either case, or -1, which the caller tests before it joins two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DecodeTemplateNotation(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash that ends the text has no code after it and is kept as itself.
    if (c != '\\' || i + 1 >= text.size()) {
      bytes += c;
      continue;
    }
    const char code = text[++i];
    switch (code) {
      case 'e':
        bytes += '\x1B';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 'f':
        bytes += '\f';
        break;
      case '\\':
        bytes += '\\';
        break;
      case 'x':
        // Both digits must lie within the text: \x1B gives 1 * 16 + 11 = 27. Otherwise the case
        // falls through, and the backslash and the x are kept as written.
        if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
          bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
          i += 2;
          break;
        }
        [[fallthrough]];
      default:
        bytes += '\\';
        bytes += code;
    }
  }
  return bytes;
}

}  // namespace marshwick
