// How a PC attribute byte looks on a terminal: the 16 PC colours as exact colours where the
// terminal takes direct colour, the nearest of the 256 indexed colours, the 16 or 8 ANSI
// colours, or attributes alone on a monochrome terminal.
#pragma once

#include <array>
#include <cstdint>

namespace marshwick::frontends {

// The PC's colours by number: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, and 8-15 their bright forms.
inline constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

enum class ColourDepth { kMonochrome, kAnsi8, kAnsi16, kIndexed256, kDirect };

// The depth that a terminal with this many colours offers (curses COLORS; a direct-colour
// terminal reports 2^24).
ColourDepth DepthForColours(int colours);

// The ANSI colour number of a PC colour (0-15; ANSI has red at 1 and blue at 4).
int PcToAnsi(int pc);
// The nearest colour of the 6 x 6 x 6 cube and grey ramp (16-255) of a 256-colour terminal;
// those entries have the same values on nearly every terminal, unlike 0-15.
int Nearest256(std::uint32_t rgb);
// The colour number that shows rgb on a direct-colour terminal. Terminal descriptions read
// small numbers as palette indices (below 8, 16 or 256), so those values are moved by one
// step of green, which no one can see.
int DirectColour(std::uint32_t rgb);

struct CellStyle {
  int foreground = -1;  // colour numbers of the depth; -1 for none (monochrome)
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Attribute bits: 7 blink, 6-4 background, 3 intensity, 2-0 foreground.
CellStyle StyleFor(std::uint8_t attribute, ColourDepth depth);

// The PC colour (0-15) nearest to rgb.
int NearestPcColour(std::uint32_t rgb);

// A cell of the graphics picture drawn in symbols: any of the 16 PC colours in front and
// behind (an attribute byte has only 8 behind). An 8-colour terminal shows the bright ones
// in their dark forms (bold in front, as for text), a monochrome terminal no colours.
CellStyle PictureStyle(int foreground, int background, ColourDepth depth);

}  // namespace marshwick::frontends
