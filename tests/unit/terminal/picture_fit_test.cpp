#include "frontends/terminal/picture_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace marshwick::frontends {
namespace {

TEST(CellPixels, FromTheTerminalsSizeInPixels) {
  EXPECT_EQ(CellPixelsOf(100, 30, 1000, 600), (CellPixels{10, 20}));
  EXPECT_EQ(CellPixelsOf(80, 25, 725, 410), (CellPixels{9, 16}));  // margins round down
  // not reported, or nonsense
  EXPECT_FALSE(CellPixelsOf(100, 30, 0, 0));
  EXPECT_FALSE(CellPixelsOf(100, 30, 1000, 0));
  EXPECT_FALSE(CellPixelsOf(100, 30, 50, 20));
  EXPECT_FALSE(CellPixelsOf(0, 0, 1000, 600));
}

struct FitCase {
  int columns, rows;
  CellPixels cell;
  bool reserveLastRow;
  CellBox expected;
};

TEST(FitPicture, LargestCentredBoxOfTheScreensShape) {
  const FitCase cases[] = {
      // the smallest terminal: as tall as it is, 66.7 cells wide
      {80, 25, {8, 16}, false, {6, 0, 67, 25}},
      // the tests' tmux pane: 30 rows of 8 x 16 are exactly 80 columns
      {100, 30, {8, 16}, false, {10, 0, 80, 30}},
      // images keep off the bottom row
      {80, 25, {8, 16}, true, {8, 0, 64, 24}},
      {100, 30, {10, 20}, true, {11, 0, 77, 29}},
      // tall and narrow: as wide as it is, centred up and down
      {80, 60, {8, 16}, false, {0, 15, 80, 30}},
      // square cells need fewer columns
      {80, 25, {10, 10}, false, {23, 0, 33, 25}},
      // nothing to fit into
      {0, 25, {8, 16}, false, {0, 0, 0, 0}},
      {80, 1, {8, 16}, true, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitPicture(c.columns, c.rows, c.cell, c.reserveLastRow), c.expected)
        << c.columns << " x " << c.rows << " cells of " << c.cell.width << " x " << c.cell.height;
  }
}

TEST(FitPicture, KeepsFourToThreeWithinTheTerminal) {
  for (const CellPixels cell : {CellPixels{8, 16}, CellPixels{7, 15}, CellPixels{12, 24}}) {
    for (int columns = 80; columns <= 300; columns += 13) {
      for (int rows = 25; rows <= 100; rows += 7) {
        const CellBox box = FitPicture(columns, rows, cell, false);
        ASSERT_GE(box.left, 0);
        ASSERT_GE(box.top, 0);
        ASSERT_LE(box.left + box.columns, columns);
        ASSERT_LE(box.top + box.rows, rows);
        // it touches two opposite sides, and is centred between the others
        ASSERT_TRUE(box.columns == columns || box.rows == rows) << columns << " x " << rows;
        ASSERT_LE(std::abs(2 * box.left + box.columns - columns), 1);
        ASSERT_LE(std::abs(2 * box.top + box.rows - rows), 1);
        // 4:3 but for rounding to whole cells: half a column, or half a row
        const int error = std::abs(3 * box.columns * cell.width - 4 * box.rows * cell.height);
        ASSERT_LE(2 * error, std::max(3 * cell.width, 4 * cell.height)) << columns << " x " << rows;
      }
    }
  }
}

}  // namespace
}  // namespace marshwick::frontends
