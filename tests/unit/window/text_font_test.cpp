// The text mode's font as the window shows it: every code page 437 character with a glyph
// of its own, compared as a whole with a golden picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frontends/window/screen_pixels.h"
#include "platform/graphics.h"
#include "platform/graphics_fonts.h"
#include "platform/png_file.h"
#include "platform/text_video.h"

namespace marshwick::frontends {
namespace {

using platform::fonts::kText8x16;

// Characters that a font could easily draw alike, and must not: single and double lines,
// shades and blocks, and the pointers against the arrows.
TEST(TextFont, LookAlikeCharactersHaveGlyphsOfTheirOwn) {
  std::vector<int> bytes;
  for (int b = 0xB0; b <= 0xDF; ++b) bytes.push_back(b);
  for (int b : {0x10, 0x11, 0x1E, 0x1F, 0x18, 0x19, 0x1A, 0x1B}) bytes.push_back(b);
  std::map<platform::fonts::TextGlyph, int> seen;
  for (int b : bytes) {
    const auto [where, fresh] = seen.emplace(kText8x16[static_cast<std::size_t>(b)], b);
    EXPECT_TRUE(fresh) << std::hex << "0x" << b << " is drawn like 0x" << where->second;
  }
}

// The rows of a glyph that have any pixel set, and the columns set in a given row.
std::vector<int> RowsSet(int byte) {
  std::vector<int> rows;
  for (int r = 0; r < 16; ++r) {
    if (kText8x16[static_cast<std::size_t>(byte)][static_cast<std::size_t>(r)] != 0) {
      rows.push_back(r);
    }
  }
  return rows;
}

TEST(TextFont, DoubleLinesAreTwoLinesJoinedAtTheirCorners) {
  const auto row = [](int byte, int r) {
    return kText8x16[static_cast<std::size_t>(byte)][static_cast<std::size_t>(r)];
  };
  // Horizontals: single on row 7, double on rows 6 and 8, across the cell.
  EXPECT_EQ(RowsSet(0xC4), (std::vector<int>{7}));
  EXPECT_EQ(RowsSet(0xCD), (std::vector<int>{6, 8}));
  EXPECT_EQ(row(0xCD, 6), 0xFF);
  EXPECT_EQ(row(0xCD, 8), 0xFF);
  // Verticals: two columns for a single line, two pairs for a double one, all the way down.
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(row(0xB3, r), 0x18) << r;
    EXPECT_EQ(row(0xBA, r), 0x66) << r;
  }
  // The top left corner of a double box: the outer line turns at row 6, the inner at row 8.
  EXPECT_EQ(row(0xC9, 5), 0x00);
  EXPECT_EQ(row(0xC9, 6), 0x7F);
  EXPECT_EQ(row(0xC9, 7), 0x60);
  EXPECT_EQ(row(0xC9, 8), 0x67);
  EXPECT_EQ(row(0xC9, 15), 0x66);
  // Where a double line crosses a double one, four inner corners.
  EXPECT_EQ(row(0xCE, 0), 0x66);
  EXPECT_EQ(row(0xCE, 6), 0xE7);
  EXPECT_EQ(row(0xCE, 7), 0x00);
  EXPECT_EQ(row(0xCE, 8), 0xE7);
}

// All 256 characters, 16 to a row, white on black, every other cell, as the window draws them.
platform::TextVideo GlyphChart() {
  platform::TextVideo video;
  video.SetCursorShape(0x20, 0);
  for (int b = 0; b < 256; ++b) {
    video.SetCursorPosition(4 + b / 16, 24 + 2 * (b % 16));
    video.WriteCells(static_cast<std::uint8_t>(b), 0x0F, 1);
  }
  return video;
}

TEST(TextFont, All256CharactersMatchTheGoldenPicture) {
  const std::string golden = std::string(MARSHWICK_GOLDEN_DIR) + "/window/cp437-glyphs.png";
  std::vector<std::uint32_t> pixels;
  DrawTextScreen(GlyphChart(), true, false, pixels);
  if (std::getenv("MARSHWICK_REGENERATE_GOLDEN") != nullptr) {
    // On purpose only: the picture is written as a VGA framebuffer of the two colours.
    platform::TextVideo video;
    platform::Graphics graphics(&video);
    graphics.RegisterDriver(platform::gfx::kEgaVgaDriver);
    graphics.Open();
    ASSERT_EQ(graphics.Result(), platform::gfx::kOk);
    for (int y = 0; y < kTextPixelHeight; ++y) {
      for (int x = 0; x < kTextPixelWidth; ++x) {
        if ((pixels[static_cast<std::size_t>(y * kTextPixelWidth + x)] & 0xFFFFFF) != 0) {
          graphics.PutPixel(x, y, 15);
        }
      }
    }
    std::string error;
    ASSERT_TRUE(platform::WritePng(graphics, golden, error)) << error;
    GTEST_SKIP() << "wrote " << golden;
  }
  platform::RgbImage image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(golden, image, error)) << error;
  ASSERT_EQ(image.width, kTextPixelWidth);
  ASSERT_GE(image.height, kTextPixelHeight);
  int differing = 0;
  for (int y = 0; y < kTextPixelHeight; ++y) {
    for (int x = 0; x < kTextPixelWidth; ++x) {
      const bool lit = (pixels[static_cast<std::size_t>(y * kTextPixelWidth + x)] & 0xFFFFFF) != 0;
      const bool goldenLit = image.At(x, y) != 0;
      if (lit != goldenLit && ++differing <= 5) {
        ADD_FAILURE() << "character 0x" << std::hex << ((y / 16 - 4) * 16 + (x / 8 - 24) / 2)
                      << std::dec << " differs at row " << y % 16 << ", column " << x % 8;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace marshwick::frontends
