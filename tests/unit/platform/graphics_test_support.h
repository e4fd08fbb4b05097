// Helpers for the graphics library's tests: an opened library on a chosen adapter, and the
// pixels a drawing has set.
#pragma once

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "platform/graphics.h"

namespace marshwick::platform::testing {

// A library with every driver and font registered, opened on the adapter.
inline void OpenWithEverything(Graphics& graphics, GraphicsAdapter adapter) {
  graphics.SetAdapter(adapter);
  graphics.RegisterDriver(gfx::kEgaVgaDriver);
  graphics.RegisterDriver(gfx::kCgaDriver);
  graphics.RegisterFont(gfx::kTriplexFont);
  graphics.RegisterFont(gfx::kSansSerifFont);
  graphics.RegisterFont(gfx::kSmallFont);
  graphics.Open();
}

using PixelSet = std::set<std::pair<int, int>>;

// The non-zero pixels as (x, y).
inline PixelSet SetPixels(const Graphics& graphics) {
  PixelSet set;
  for (int y = 0; y < graphics.Height(); ++y) {
    for (int x = 0; x < graphics.Width(); ++x) {
      if (graphics.GetPixel(x, y) != 0) set.emplace(x, y);
    }
  }
  return set;
}

struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;
  bool Empty() const { return left > right; }
};

// The smallest box holding every non-zero pixel.
inline Box Bounds(const Graphics& graphics) {
  Box box;
  for (const auto& [x, y] : SetPixels(graphics)) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

}  // namespace marshwick::platform::testing
