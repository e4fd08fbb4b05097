// Reads the colour of any pixel of the graphics screen the chart has drawn, in the terms of
// the current video mode: its size and its number of colours. The picture comes from the
// graphics adapter's framebuffer.
#pragma once

#include <cstdint>

namespace marshwick {

enum class ScreenLayout { kNone, kCgaTwoBit, kCgaOneBit, kHercules, kEgaPlanar };

// The current video mode's description.
struct ScreenClass {
  int videoMode = 0;
  int maxX = 0;
  int maxY = 0;
  ScreenLayout layout = ScreenLayout::kNone;
  int colours = 0;
  int bytesPerLine = 0;
  std::uint16_t segment = 0;
};

// Makes the mode's description the current one; false (and no layout) for a mode the reader
// has none for: text modes, 10-12 and above 18.
[[nodiscard]] bool SetScreenMode(int videoMode);
const ScreenClass& CurrentScreenClass();
// The colour index of a pixel: 0-15, 0-3 or 0-1 by the mode's colours.
int ReadScreenPixel(int x, int y);
// The largest x' <= x in row y whose pixel has the colour, or -1.
int FindLastPixelOfColour(int x, int y, int colour);

}  // namespace marshwick
