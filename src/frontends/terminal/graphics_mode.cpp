/*
 * Reads the user's word for a pixel mode and settles the mode and colour depth to use from that
 * request and the terminal's abilities.
 */
#include "frontends/terminal/graphics_mode.h"

#include <algorithm>

namespace marshwick::frontends {

std::optional<PixelMode> ParsePixelMode(std::string_view word) {
  if (word == "auto") return PixelMode::kAuto;
  if (word == "sixel") return PixelMode::kSixel;
  if (word == "kitty") return PixelMode::kKitty;
  if (word == "symbols") return PixelMode::kSymbols;
  return std::nullopt;
}

GraphicsChoice ChooseGraphics(PixelMode requested, const TerminalGraphics& terminal,
                              ColourDepth cursesColours) {
  GraphicsChoice choice;
  choice.mode = requested;
  // An explicit request is kept even if the terminal's description lacks that protocol.
  if (requested == PixelMode::kAuto) {
    choice.mode = terminal.kitty                                ? PixelMode::kKitty
                  : terminal.sixel && !terminal.cellSizeUnknown ? PixelMode::kSixel
                                                                : PixelMode::kSymbols;
  }
  // This relies on ColourDepth listing its values from fewest colours to most: kDirect with
  // kAnsi16 gives kAnsi16.
  choice.colours = std::min(terminal.colours, cursesColours);
  return choice;
}

}  // namespace marshwick::frontends
