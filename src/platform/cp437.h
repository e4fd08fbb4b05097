// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marshwick::platform {

// The character a byte shows on the text screen (control bytes show their PC glyphs, 0 a blank).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte that shows a character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t code);
// text with code appended in UTF-8.
std::string AppendUtf8(std::string text, char32_t code);
// The character of the UTF-8 sequence at text[i], advancing i past it; a byte that does not
// start a sequence reads as itself.
char32_t NextUtf8(std::string_view text, std::size_t& i);
// A code page 437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace marshwick::platform
