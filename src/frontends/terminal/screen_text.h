// What the terminal shows besides the cells' colours: the characters of the cells, the
// cursor's look, and the notice of a terminal too small for the PC screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace marshwick::frontends {

// The curses cursor visibility for a PC cursor shape: 0 hidden, 1 normal (an underline of a
// line or two), 2 very visible (a taller, block-like cursor). A shape whose start line has
// bit 5 set is hidden, as is a cursor off the screen.
int CursorVisibility(int startLine, int endLine, bool onScreen);

// A printable ASCII character that stands for a code page 437 byte, for a terminal that
// cannot show Unicode: line drawing becomes - = | +, shades and blocks #, arrows < > ^ v.
char AsciiFallback(std::uint8_t byte);

// The letter of the terminal's alternate character set (VT100 line drawing: q is a
// horizontal line, l the top left corner and so on) that draws a code page 437 line, corner,
// block or a few symbols, or 0 for a byte it has nothing for. Double lines become single
// ones: the alternate set has only those.
char AlternateCharacter(std::uint8_t byte);

// The lines of the notice shown while the terminal is smaller than the PC screen, wrapped
// to the terminal's width. It says how to leave (Escape or Ctrl-C).
std::vector<std::string> TooSmallNotice(int width, int height, bool utf8);

}  // namespace marshwick::frontends
