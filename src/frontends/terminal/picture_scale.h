// The graphics framebuffer brought to the size that the terminal shows it at, before chafa
// converts it: a reduction keeps what is drawn on the background, so that the chart's lines
// one pixel thin neither vanish nor fade into another colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace marshwick::frontends {

// A picture of palette indices, row after row, and the colour each index shows as.
struct PictureView {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;
  std::array<std::uint32_t, 16> colours{};  // 0xRRGGBB
};

// The picture scaled to width x height palette indices: each pixel of the result takes, of
// the source pixels it covers, the most frequent value other than the background (0), or
// the background when they all are. An enlargement repeats pixels.
void ScalePicture(const PictureView& source, int width, int height,
                  std::vector<std::uint8_t>& result);

}  // namespace marshwick::frontends
