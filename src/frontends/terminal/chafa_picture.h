// The graphics framebuffer converted by chafa for the terminal: into a box of Unicode (or
// ASCII) symbols with their colours, or into a sixel or kitty image. The canvas and its
// configuration live from frame to frame and are rebuilt only when the layout changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/picture_fit.h"
#include "frontends/terminal/picture_scale.h"

namespace marshwick::frontends {

struct PictureLayout {
  PixelMode mode = PixelMode::kSymbols;  // never kAuto
  int columns = 0;                       // the canvas in cells
  int rows = 0;
  CellPixels cell;      // pixel modes: the image's pixels per cell
  bool colour = true;   // symbols: in colour, or ink and paper only (a monochrome terminal)
  bool unicode = true;  // symbols: block and line characters, or ASCII only

  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// One cell of a symbol canvas: its character, and the picture values (palette indices) of
// its ink and its paper. A cell of one value alone is a space.
struct SymbolCell {
  char32_t character = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
};

class ChafaPicture {
 public:
  ChafaPicture();
  ~ChafaPicture();
  ChafaPicture(const ChafaPicture&) = delete;
  ChafaPicture& operator=(const ChafaPicture&) = delete;

  // Keeps the canvas when the layout is the one it has.
  void SetLayout(const PictureLayout& layout);
  const PictureLayout& Layout() const;
  // Converts the picture, scaled to the whole canvas (see ScalePicture).
  void Draw(const PictureView& picture);
  // Symbols: the cell at a column and row of the canvas.
  SymbolCell CellAt(int column, int row) const;
  // Pixel modes: the image as the terminal's control sequence, placed at the cursor. The
  // sequences are those of the terminal the environment names, completed by chafa's generic
  // ones for a protocol that its description lacks.
  std::string TerminalBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace marshwick::frontends
