// Reads the colour of any pixel of the graphics screen the chart has drawn, in the terms of
// a video mode's description: its size and its number of colours. The picture comes from the
// graphics adapter's framebuffer.
#pragma once

#include <cstdint>

namespace marshwick {

enum class ScreenLayout { kNone, kCgaTwoBit, kCgaOneBit, kHercules, kEgaPlanar };

// A video mode's description.
struct ScreenClass {
  int videoMode = 0;
  int maxX = 0;
  int maxY = 0;
  ScreenLayout layout = ScreenLayout::kNone;
  int colours = 0;
  int bytesPerLine = 0;
  std::uint16_t segment = 0;
};

// Puts the mode's description in screen; false (and no layout) for a mode the reader has none
// for: text modes, 10-12 and above 18.
[[nodiscard]] bool SetScreenMode(ScreenClass& screen, int videoMode);
// The colour index of a pixel: 0-15, 0-3 or 0-1 by the mode's colours.
int ReadScreenPixel(const ScreenClass& screen, int x, int y);
// The largest x' <= x in row y whose pixel has the colour, or -1.
int FindLastPixelOfColour(const ScreenClass& screen, int x, int y, int colour);

}  // namespace marshwick
