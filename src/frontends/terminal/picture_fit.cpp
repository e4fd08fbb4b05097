#include "frontends/terminal/picture_fit.h"

#include <algorithm>

namespace marshwick::frontends {

namespace {

// The PC screen's shape.
constexpr long kShapeWidth = 4;
constexpr long kShapeHeight = 3;

// a / b rounded to the nearest whole number, for positive a and b.
long RoundedQuotient(long a, long b) {
  return (2 * a + b) / (2 * b);
}

}  // namespace

std::optional<CellPixels> CellPixelsOf(int columns, int rows, int pixelWidth, int pixelHeight) {
  if (columns <= 0 || rows <= 0 || pixelWidth < columns || pixelHeight < rows) return std::nullopt;
  return CellPixels{pixelWidth / columns, pixelHeight / rows};
}

CellBox FitPicture(int columns, int rows, CellPixels cell, bool reserveLastRow) {
  CellBox box;
  const int usableRows = reserveLastRow ? rows - 1 : rows;
  if (columns <= 0 || usableRows <= 0 || cell.width <= 0 || cell.height <= 0) return box;
  // As tall as the terminal, unless the width that goes with that is more than it has.
  long height = usableRows;
  long width = RoundedQuotient(kShapeWidth * height * cell.height, kShapeHeight * cell.width);
  if (width > columns) {
    width = columns;
    height = RoundedQuotient(kShapeHeight * width * cell.width, kShapeWidth * cell.height);
  }
  box.columns = static_cast<int>(std::clamp<long>(width, 1, columns));
  box.rows = static_cast<int>(std::clamp<long>(height, 1, usableRows));
  box.left = (columns - box.columns) / 2;
  box.top = (usableRows - box.rows) / 2;
  return box;
}

}  // namespace marshwick::frontends
