/*
 * Resizes a picture of palette indices without blending them. Each axis is cut once into source
 * spans, and a target pixel takes one value from the block where its column and row spans cross.
 * Equal sizes skip this and are copied.
 */
#include "frontends/terminal/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace marshwick::frontends {

namespace {

// The source span [first, end) that target pixel i of n covers, out of size source pixels.
struct Span {
  int first = 0;
  int end = 0;
};

// Reducing 10 pixels to 4 gives [0,2), [2,5), [5,7), [7,10), with no gap or overlap. Enlarging 2
// to 4 gives pixel 0 twice, then pixel 1 twice, because an empty span is widened to one pixel.
std::vector<Span> Spans(int size, int n) {
  std::vector<Span> spans(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int first = static_cast<int>(static_cast<long long>(i) * size / n);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * size / n);
    spans[static_cast<std::size_t>(i)] = {first, std::max(end, first + 1)};
  }
  return spans;
}

// The value that stands for a block of source pixels. Most blocks hold the background and
// at most one other value, which is found without counting.
std::uint8_t BlockValue(const PictureView& source, const Span& column, const Span& row) {
  int found = 0;
  bool mixed = false;
  for (int y = row.first; y < row.end; ++y) {
    const std::uint8_t* line = source.pixels + static_cast<std::size_t>(y) * source.width;
    for (int x = column.first; x < column.end; ++x) {
      const int value = line[x] & 0x0F;
      if (value == 0 || value == found) continue;
      if (found != 0) mixed = true;
      found = value;
    }
  }
  if (!mixed) return static_cast<std::uint8_t>(found);
  std::array<int, 16> counts{};
  for (int y = row.first; y < row.end; ++y) {
    const std::uint8_t* line = source.pixels + static_cast<std::size_t>(y) * source.width;
    for (int x = column.first; x < column.end; ++x) ++counts[line[x] & 0x0F];
  }
  // Starting at 1 keeps the background from winning however many pixels it has; on a tie the lower
  // index stays.
  int best = 1;
  for (int value = 2; value < 16; ++value) {
    if (counts[static_cast<std::size_t>(value)] > counts[static_cast<std::size_t>(best)]) {
      best = value;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

void ScalePicture(const PictureView& source, int width, int height,
                  std::vector<std::uint8_t>& result) {
  // Sized and zeroed before the checks, so the caller gets width x height background pixels even
  // without a source; negative sizes count as 0.
  result.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0 ||
      source.pixels == nullptr) {
    return;
  }
  if (width == source.width && height == source.height) {
    std::memcpy(result.data(), source.pixels, result.size());
    return;
  }
  const std::vector<Span> columns = Spans(source.width, width);
  const std::vector<Span> rows = Spans(source.height, height);
  std::uint8_t* out = result.data();
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      *out++ = BlockValue(source, column, row);
    }
  }
}

}  // namespace marshwick::frontends
