/*
 * Draws a made-up 640 x 480 picture of palette values through ChafaPicture and checks what a
 * terminal would receive. Each test sets a layout, draws, and only then reads the result: cell by
 * cell with CellAt for symbols, or as one string with TerminalBytes for sixel and kitty images.
 * The expected cells follow from dividing pixel positions by the cell size the layout implies.
 */
#include "frontends/terminal/chafa_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/colour_map.h"

namespace marshwick::frontends {
namespace {

// A VGA-sized framebuffer on black.
struct Framebuffer {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  std::array<std::uint32_t, 16> colours = kPcPalette;

  // No bounds are checked, so x must stay below 640 and y below 480. Pixels lie row after row:
  // (100, 241) is at 241 * 640 + 100 = 154340.
  void Set(int x, int y, std::uint8_t value) {
    pixels[static_cast<std::size_t>(y) * kWidth + x] = value;
  }
  // One pixel thin, across the whole picture at y, and down it at x.
  void Lines(int y, std::uint8_t across, int x, std::uint8_t down) {
    for (int i = 0; i < kWidth; ++i) Set(i, y, across);
    // Drawn second, so the pixel where the lines cross takes the colour of the line going down.
    for (int i = 0; i < kHeight; ++i) Set(x, i, down);
  }
  // The view points into the vector, so the framebuffer must outlive it.
  PictureView View() const { return {kWidth, kHeight, pixels.data(), colours}; }
};

PictureLayout Symbols(int columns, int rows) {
  PictureLayout layout;
  layout.mode = PixelMode::kSymbols;
  layout.columns = columns;
  layout.rows = rows;
  return layout;
}

TEST(ChafaSymbols, AreasTakeTheColourTheirValueShowsAs) {
  Framebuffer picture;
  picture.colours[3] = 0x123456;  // the adapter's colour for the value, not the PC's cyan
  // Half the height is 240 pixels, and 30 rows over 480 pixels make cells 16 high, so the value
  // fills rows 0 to 14 exactly and no cell is mixed.
  for (int y = 0; y < Framebuffer::kHeight / 2; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) picture.Set(x, y, 3);
  }
  ChafaPicture canvas;
  canvas.SetLayout(Symbols(80, 30));
  canvas.Draw(picture.View());
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      const SymbolCell cell = canvas.CellAt(column, row);
      ASSERT_EQ(cell.character, U' ') << column << "," << row;
      // A cell reports the palette value, not the RGB colour, so 3 is expected although its colour
      // was replaced.
      ASSERT_EQ(cell.background, row < 15 ? 3 : 0) << column << "," << row;
    }
  }
}

// The picture's one-pixel lines, white across at y 241 and yellow down at x 100, in a canvas
// of 80 x 30 cells: row 15 and column 12 carry them, every other cell is blank.
void ExpectLines(const ChafaPicture& canvas, bool colour, bool ascii) {
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      const SymbolCell cell = canvas.CellAt(column, row);
      // Cells are 8 x 16 pixels here: 241 / 16 gives row 15 and 100 / 8 gives column 12.
      const bool across = row == 15, down = column == 12;
      if (ascii) {
        ASSERT_LT(cell.character, U'\x80') << column << "," << row;
      }
      if (!across && !down) {
        ASSERT_EQ(cell.character, U' ') << column << "," << row;
        continue;
      }
      ASSERT_NE(cell.character, U' ') << column << "," << row;
      // The cell at column 12, row 15 holds both lines on black, three colours where a cell has
      // two, so only its character is checked.
      if (colour && across != down) {
        ASSERT_EQ(cell.foreground, across ? 15 : 14) << column << "," << row;
        ASSERT_EQ(cell.background, 0) << column << "," << row;
      }
    }
  }
}

TEST(ChafaSymbols, ThinLinesStayInTheirColours) {
  Framebuffer picture;
  picture.Lines(241, 15, 100, 14);
  ChafaPicture canvas;
  canvas.SetLayout(Symbols(80, 30));
  canvas.Draw(picture.View());
  ExpectLines(canvas, true, false);
}

TEST(ChafaSymbols, AsciiAndMonochromeCanvasesDrawTheSameShapes) {
  Framebuffer picture;
  picture.Lines(241, 15, 100, 14);
  struct Case {
    const char* what;
    bool unicode, colour;
  };
  // Each case switches off one ability and keeps the other, so a failure points to that one.
  for (const Case c : {Case{"ASCII in colour", false, true}, Case{"no colour", true, false}}) {
    PictureLayout layout = Symbols(80, 30);
    layout.unicode = c.unicode;
    layout.colour = c.colour;
    ChafaPicture canvas;
    canvas.SetLayout(layout);
    canvas.Draw(picture.View());
    // The assertions are inside ExpectLines, so the trace is what tells which case failed.
    SCOPED_TRACE(c.what);
    ExpectLines(canvas, c.colour, !c.unicode);
  }
}

TEST(ChafaSymbols, ANewLayoutRebuildsTheCanvas) {
  Framebuffer picture;
  picture.Lines(241, 15, 100, 14);
  ChafaPicture canvas;
  canvas.SetLayout(Symbols(80, 30));
  canvas.Draw(picture.View());
  canvas.SetLayout(Symbols(40, 15));
  EXPECT_EQ(canvas.Layout(), Symbols(40, 15));
  canvas.Draw(picture.View());
  // y 241 of 480 is in row 7 of 15, x 100 of 640 in column 6 of 40
  EXPECT_NE(canvas.CellAt(20, 7).character, U' ');
  EXPECT_NE(canvas.CellAt(6, 2).character, U' ');
  EXPECT_EQ(canvas.CellAt(20, 2).character, U' ');
  // In the earlier 80 x 30 canvas this cell lay on the white line, so a blank also shows that no
  // old cell is left behind.
  EXPECT_EQ(canvas.CellAt(60, 15).character, U' ') << "outside the canvas";
}

TEST(ChafaPixels, SixelAndKittyImagesAreControlSequences) {
  Framebuffer picture;
  picture.Lines(241, 15, 100, 14);
  PictureLayout layout;
  layout.columns = 8;
  layout.rows = 3;
  layout.cell = {10, 20};

  layout.mode = PixelMode::kSixel;
  ChafaPicture sixel;
  sixel.SetLayout(layout);
  sixel.Draw(picture.View());
  const std::string sixels = sixel.TerminalBytes();
  // Checked first and fatally, because size() - 2 below would wrap around on a shorter string.
  ASSERT_GE(sixels.size(), 4u);
  EXPECT_EQ(sixels.substr(0, 2), "\033P");
  EXPECT_NE(sixels.find('q'), std::string::npos);
  EXPECT_NE(sixels.find("80;60"), std::string::npos) << "8 x 3 cells of 10 x 20 pixels";
  EXPECT_EQ(sixels.substr(sixels.size() - 2), "\033\\");

  layout.mode = PixelMode::kKitty;
  ChafaPicture kitty;
  kitty.SetLayout(layout);
  kitty.Draw(picture.View());
  const std::string image = kitty.TerminalBytes();
  EXPECT_EQ(image.substr(0, 3), "\033_G");
  // the terminal scales the image to the cells it is placed on
  EXPECT_NE(image.find("c=8,r=3"), std::string::npos) << image.substr(0, 60);
  EXPECT_EQ(image.substr(image.size() - 2), "\033\\");

  ChafaPicture symbols;
  symbols.SetLayout(Symbols(8, 3));
  symbols.Draw(picture.View());
  // Symbols are read as cells, so this mode has no bytes to send.
  EXPECT_EQ(symbols.TerminalBytes(), "");
}

}  // namespace
}  // namespace marshwick::frontends
