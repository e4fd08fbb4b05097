// Where the graphics picture goes on the terminal: the largest box of whole cells that shows
// it at the PC screen's 4:3 shape (whatever its number of lines), centred.
#pragma once

#include <optional>

namespace marshwick::frontends {

// A terminal cell's size in pixels; a terminal that does not say is taken to have 8 x 16.
struct CellPixels {
  int width = 8;
  int height = 16;
  friend bool operator==(const CellPixels&, const CellPixels&) = default;
};

// The cell size of a terminal that reports its size in cells and in pixels; nothing when it
// reports no pixels (zero) or sizes that make no sense.
std::optional<CellPixels> CellPixelsOf(int columns, int rows, int pixelWidth, int pixelHeight);

struct CellBox {
  int left = 0, top = 0, columns = 0, rows = 0;
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

// The box for a terminal of columns x rows cells of the given size. reserveLastRow keeps the
// bottom row free, for pictures that would scroll the terminal when they reach it.
CellBox FitPicture(int columns, int rows, CellPixels cell, bool reserveLastRow);

}  // namespace marshwick::frontends
