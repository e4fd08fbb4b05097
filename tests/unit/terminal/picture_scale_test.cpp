/*
 * Checks how a picture of one byte a pixel is scaled to a given size: when shrinking, drawn pixels
 * win over the background 0, and when enlarging, pixels are repeated. Small pictures are written
 * as hexadecimal digits, handed to ScalePicture through a view, and the result is turned back into
 * digits for comparison.
 */
#include "frontends/terminal/picture_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace marshwick::frontends {
namespace {

// A small picture written as rows of hexadecimal digits, one a pixel.
struct Sketch {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  // The rows must be equally long: width is taken from the last one, while pixels just collects
  // all the digits in order.
  explicit Sketch(std::initializer_list<const char*> rows) {
    for (const char* row : rows) {
      const std::string text(row);
      width = static_cast<int>(text.size());
      ++height;
      for (char c : text) {
        pixels.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
      }
    }
  }
  // The view is built on the sketch's own pixels, so the sketch must outlive it.
  PictureView View() const { return {width, height, pixels.data(), {}}; }
};

std::vector<std::string> Rows(const std::vector<std::uint8_t>& pixels, int width) {
  // The pixel count must be a multiple of width, or the last row would read past the end. Only the
  // low four bits show, so 0x17 would also print as 7.
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < pixels.size(); i += static_cast<std::size_t>(width)) {
    std::string row;
    for (int x = 0; x < width; ++x) row += "0123456789ABCDEF"[pixels[i + x] & 0x0F];
    rows.push_back(row);
  }
  return rows;
}

TEST(ScalePicture, HalvingKeepsThinLinesInTheirColour) {
  const Sketch sketch({
      "00000000",
      "FFFFFFFF",  // a line one pixel thin
      "0000E000",
      "0000E000",  // a vertical line
      "00000000",
      "00000000",
      "C0000009",  // single pixels
      "00000000",
  });
  std::vector<std::uint8_t> result;
  // Each result pixel covers a 2 x 2 block: the top left one holds two 0s and two Fs and gives F.
  ScalePicture(sketch.View(), 4, 4, result);
  EXPECT_EQ(Rows(result, 4), (std::vector<std::string>{"FFFF", "00E0", "0000", "C009"}));
}

TEST(ScalePicture, TheCommonestDrawnValueWins) {
  const Sketch sketch({
      "EE0C",
      "E00C",
      "CC00",
      "0000",
  });
  std::vector<std::uint8_t> result;
  ScalePicture(sketch.View(), 1, 1, result);
  EXPECT_EQ(Rows(result, 1), (std::vector<std::string>{"C"}));  // 4 of C against 3 of E
  // The left half has three Es and two Cs; the right half has two Cs and otherwise background.
  ScalePicture(sketch.View(), 2, 1, result);
  EXPECT_EQ(Rows(result, 2), (std::vector<std::string>{"EC"}));
}

TEST(ScalePicture, EnlargingRepeatsPixelsAndTheSameSizeCopies) {
  const Sketch sketch({"12", "34"});
  std::vector<std::uint8_t> result;
  // Two rows become three: result row y shows source row y * 2 / 3 rounded down, so 0, 0 and 1.
  ScalePicture(sketch.View(), 4, 3, result);
  EXPECT_EQ(Rows(result, 4), (std::vector<std::string>{"1122", "1122", "3344"}));
  ScalePicture(sketch.View(), 2, 2, result);
  EXPECT_EQ(Rows(result, 2), (std::vector<std::string>{"12", "34"}));
}

TEST(ScalePicture, UnevenRatiosCoverEverySourcePixel) {
  // 640 columns into 67 cells of 8: no source column is skipped, so a one-pixel vertical
  // line anywhere shows
  std::vector<std::uint8_t> pixels(640 * 2, 0);
  for (int x = 0; x < 640; ++x) {
    std::fill(pixels.begin(), pixels.end(), 0);
    pixels[static_cast<std::size_t>(x)] = 7;
    std::vector<std::uint8_t> result;
    ScalePicture({640, 2, pixels.data(), {}}, 536, 1, result);
    // A count of exactly 1 also rules out a source column being drawn twice.
    ASSERT_EQ(std::count(result.begin(), result.end(), 7), 1) << "column " << x;
  }
}

TEST(ScalePicture, NoPictureGivesBackground) {
  std::vector<std::uint8_t> result{1, 2, 3};
  ScalePicture({0, 0, nullptr, {}}, 3, 2, result);
  EXPECT_EQ(result, std::vector<std::uint8_t>(6, 0));
  ScalePicture({0, 0, nullptr, {}}, 0, 2, result);
  EXPECT_TRUE(result.empty());
}

}  // namespace
}  // namespace marshwick::frontends
