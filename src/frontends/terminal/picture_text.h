// The graphics picture in symbols with its words as real characters. A terminal cell is far
// coarser than the chart's 8 x 8 letters, so the texts the graphics library drew are written
// over the symbols, each at the cells nearest to where it stands, and the picture's rows are
// laid out so that texts on different lines of the picture get different rows: where lines
// lie closer together than a row, the rows around them take fewer pixels and the others more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/picture_fit.h"
#include "platform/graphics.h"

namespace marshwick::frontends {

// The pixels a symbol cell stands for, across and down (chafa's symbols are 8 x 8).
inline constexpr int kSymbolCellPixels = 8;

// The box of cells that the picture with its words takes: the PC's text screen of 80 x 25
// cells, scaled up evenly as far as the terminal has room, and centred.
CellBox FitTextScreen(int columns, int rows);

// A text placed on the terminal: its first cell and its code page 437 characters (blanks at
// its ends left out), in the picture value of its letters.
struct PlacedText {
  int row = 0;
  int column = 0;
  std::string text;
  int colour = 0;

  friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

struct PictureTextLayout {
  // For each row of the box, the picture rows it shows: row r of the box shows the picture
  // from rowEdges[r] to rowEdges[r + 1] (fractions of a pixel row); box.rows + 1 entries.
  std::vector<double> rowEdges;
  std::vector<PlacedText> texts;  // in the order they were drawn, in screen cells
};

// Lays the texts out for a picture of width x height pixels shown in box: each horizontal text on
// the row of its line, rows given to lines in their order and as near to their places as the rows
// allow. When there are more lines than rows, neighbouring lines whose texts do not meet share a
// row, nearest lines first. Texts that do not overlap on the picture do not overlap on the screen
// (one blank between texts apart there), so that texts are moved sideways from their nearest cells
// where they would meet, within the box; texts that overlap on the picture are left to overlap.
// Vertical texts stay in the picture.
PictureTextLayout LayOutPictureText(const std::vector<platform::TextRun>& runs, int width,
                                    int height, const CellBox& box);

// The picture with the letters of the horizontal texts taken out (the pixels they changed
// back to what they were, unless drawn over since), resampled to box.rows x subRows rows by
// the layout's row edges, each pixel row taking, of the picture rows it covers, the most
// frequent value other than the background (0). Width unchanged.
std::vector<std::uint8_t> PictureForText(const std::vector<std::uint8_t>& pixels, int width,
                                         int height, const std::vector<platform::TextRun>& runs,
                                         const std::vector<double>& rowEdges, int subRows);

// The value most common in the pixels [x0, x1) x [y0, y1) of a picture of the given width
// (clipped to it): the paper under a text once its letters are taken out. A letter in the
// colour of its paper cannot be seen on the PC, and is not written either.
int PaperUnder(const std::vector<std::uint8_t>& pixels, int width, int x0, int x1, int y0, int y1);

}  // namespace marshwick::frontends
