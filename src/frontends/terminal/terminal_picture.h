// The terminal's picture of the graphics framebuffer, and the module that makes it.
//
// The conversion is chafa's, which brings in glib. It lives in a module of its own
// (marshwick-chafa.so, beside the program), loaded only when the terminal first shows a
// picture, so that the batch commands and the text menus start without loading either.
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

// The framebuffer converted for the terminal: into a box of Unicode (or ASCII) symbols with
// their colours, or into a sixel or kitty image.
class TerminalPicture {
 public:
  virtual ~TerminalPicture() = default;

  // Keeps the canvas when the layout is the one it has.
  virtual void SetLayout(const PictureLayout& layout) = 0;
  virtual const PictureLayout& Layout() const = 0;
  // Converts the picture, scaled to the whole canvas (see ScalePicture).
  virtual void Draw(const PictureView& picture) = 0;
  // Symbols: the cell at a column and row of the canvas.
  virtual SymbolCell CellAt(int column, int row) const = 0;
  // Pixel modes: the image as the terminal's control sequence, placed at the cursor.
  virtual std::string TerminalBytes() const = 0;
};

// What the module offers.
struct PictureModule {
  // The terminal's abilities by its description for this environment (see graphics_mode.h).
  TerminalGraphics (*detectTerminalGraphics)(char** environment);
  std::unique_ptr<TerminalPicture> (*newPicture)();
};

// The module's file, looked for in the program's own folder, then in lib/marshwick beside
// that folder (where cmake --install puts it).
inline constexpr const char* kPictureModuleFile = "marshwick-chafa.so";
// Its one exported function: takes kPictureModuleVersion and returns the module, or null
// when it was built for another version of this interface.
inline constexpr const char* kPictureModuleEntry = "MarshwickPictureModule";
inline constexpr int kPictureModuleVersion = 1;
using PictureModuleEntry = const PictureModule* (*)(int version);

// The module, loaded at the first call and kept until the program ends; null, with the
// reason in error, when it cannot be loaded.
const PictureModule* LoadPictureModule(std::string& error);

}  // namespace marshwick::frontends
