// How the terminal front end shows the graphics framebuffer: as real pixels through the sixel
// or the kitty graphics protocol where the terminal has one, otherwise as Unicode symbols in
// as many colours as the terminal takes. The terminal's abilities come from chafa's terminal
// database, which reads them from the environment (TERM, TERM_PROGRAM, KITTY_WINDOW_ID, ...).
#pragma once

#include <optional>
#include <string_view>

#include "frontends/terminal/colour_map.h"

namespace marshwick::frontends {

// What the user asked for; kAuto takes the best the terminal has.
enum class PixelMode { kAuto, kSixel, kKitty, kSymbols };

// "sixel", "kitty", "symbols" (or "auto"); nothing for other words.
std::optional<PixelMode> ParsePixelMode(std::string_view word);

// What a terminal can show, by its description.
struct TerminalGraphics {
  bool sixel = false;
  bool kitty = false;
  ColourDepth colours = ColourDepth::kMonochrome;
  // The terminal does not say how large its cells are in pixels (the kernel's window size
  // has none), so that a sixel image, which has to be made at the terminal's own pixels,
  // could come out too large and scroll the screen.
  bool cellSizeUnknown = false;

  friend bool operator==(const TerminalGraphics&, const TerminalGraphics&) = default;
};

// The terminal's abilities as chafa's terminal database has them for this environment (a
// null-terminated list of NAME=VALUE strings, like environ). Part of the picture module
// (terminal_picture.h): the program reaches it through LoadPictureModule.
TerminalGraphics DetectTerminalGraphics(char** environment);

// How the picture will be shown: never kAuto; for symbols, in these colours.
struct GraphicsChoice {
  PixelMode mode = PixelMode::kSymbols;
  ColourDepth colours = ColourDepth::kMonochrome;

  friend bool operator==(const GraphicsChoice&, const GraphicsChoice&) = default;
};

// The way to show the picture: the requested one, or for kAuto kitty before sixel (where
// the cell size is known) before symbols. Symbols take the colours that both the terminal's
// description and curses (which draws them) have.
GraphicsChoice ChooseGraphics(PixelMode requested, const TerminalGraphics& terminal,
                              ColourDepth cursesColours);

}  // namespace marshwick::frontends
