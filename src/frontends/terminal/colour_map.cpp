/*
 * Turns PC colour numbers and attribute bytes into the colour numbers and attributes for a given
 * colour depth, and rgb values into the nearest PC colour. StyleFor takes a text attribute and
 * PictureStyle a pair of colours; both go through PcToAnsi for 8 and 16 colours, and from
 * kPcPalette through Nearest256 or DirectColour for the deeper ones. The functions keep no state,
 * so they can be called in any order.
 */
#include "frontends/terminal/colour_map.h"

namespace marshwick::frontends {

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Red(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 16) & 0xFF);
}
int Green(std::uint32_t rgb) {
  return static_cast<int>((rgb >> 8) & 0xFF);
}
int Blue(std::uint32_t rgb) {
  return static_cast<int>(rgb & 0xFF);
}

int DistanceSquared(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Returns an index into kCubeLevels, not the level itself. A tie keeps the lower level: 115 lies
// 20 from both 95 and 135 and gives 1.
int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    const int d = value - kCubeLevels[i];
    const int bestD = value - kCubeLevels[best];
    if (d * d < bestD * bestD) best = i;
  }
  return best;
}

}  // namespace

// A count between two steps falls to the lower one, so 88 colours give kAnsi16; anything below 8,
// zero and negative counts included, is monochrome.
ColourDepth DepthForColours(int colours) {
  if (colours >= 0x1000000) return ColourDepth::kDirect;
  if (colours >= 256) return ColourDepth::kIndexed256;
  if (colours >= 16) return ColourDepth::kAnsi16;
  if (colours >= 8) return ColourDepth::kAnsi8;
  return ColourDepth::kMonochrome;
}

int PcToAnsi(int pc) {
  // The table swaps the blue and red bits, and the intensity bit is added back unchanged: 12 gives
  // 1 + 8 = 9.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pc & 7] + (pc & 8);
}

int Nearest256(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  const int ri = NearestCubeLevel(r), gi = NearestCubeLevel(g), bi = NearestCubeLevel(b);
  // The squared distance is a sum over the channels, so the nearest level of each channel gives
  // the nearest cube colour. 0xAA5500 has the levels 3, 1 and 0, hence 16 + 108 + 6 = 130.
  int best = 16 + 36 * ri + 6 * gi + bi;
  int bestDistance = DistanceSquared(r, g, b, kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]);
  for (int k = 0; k < 24; ++k) {
    const int grey = 8 + 10 * k;
    const int distance = DistanceSquared(r, g, b, grey, grey, grey);
    // A grey must be strictly nearer to replace the cube colour. For 0x555555 the cube offers 95
    // in each channel (distance 300), but grey 88 is at 27, so the result is 240.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = 232 + k;
    }
  }
  return best;
}

int DirectColour(std::uint32_t rgb) {
  const auto value = static_cast<int>(rgb & 0xFFFFFF);
  // Blue 0x0000AA becomes 0x0001AA, and black becomes 0x000100.
  return value < 0x100 ? value + 0x100 : value;
}

CellStyle StyleFor(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  // Bit 7 is blink, so the background has three bits and is never a bright colour.
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::kMonochrome:
      style.bold = (foreground & 8) != 0;
      style.reverse = background != 0;
      break;
    case ColourDepth::kAnsi8:
      style.foreground = PcToAnsi(foreground & 7);
      style.background = PcToAnsi(background);
      style.bold = (foreground & 8) != 0;  // shown bright by most terminals
      break;
    case ColourDepth::kAnsi16:
      style.foreground = PcToAnsi(foreground);
      style.background = PcToAnsi(background);
      break;
    case ColourDepth::kIndexed256:
      style.foreground = Nearest256(kPcPalette[foreground]);
      style.background = Nearest256(kPcPalette[background]);
      break;
    case ColourDepth::kDirect:
      style.foreground = DirectColour(kPcPalette[foreground]);
      style.background = DirectColour(kPcPalette[background]);
      break;
  }
  return style;
}

int NearestPcColour(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  int best = 0;
  int bestDistance = -1;
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t c = kPcPalette[static_cast<std::size_t>(pc)];
    const int distance = DistanceSquared(r, g, b, Red(c), Green(c), Blue(c));
    // The first colour is taken whatever its distance, and on a tie the lower number stays.
    if (bestDistance < 0 || distance < bestDistance) {
      best = pc;
      bestDistance = distance;
    }
  }
  return best;
}

CellStyle PictureStyle(int foreground, int background, ColourDepth depth) {
  // The masks keep both numbers within the palette's 16 entries.
  foreground &= 0x0F;
  background &= 0x0F;
  CellStyle style;
  switch (depth) {
    case ColourDepth::kMonochrome:
      break;
    case ColourDepth::kAnsi8:
      style.foreground = PcToAnsi(foreground & 7);
      style.background = PcToAnsi(background & 7);
      style.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::kAnsi16:
      style.foreground = PcToAnsi(foreground);
      style.background = PcToAnsi(background);
      break;
    case ColourDepth::kIndexed256:
      style.foreground = Nearest256(kPcPalette[static_cast<std::size_t>(foreground)]);
      style.background = Nearest256(kPcPalette[static_cast<std::size_t>(background)]);
      break;
    case ColourDepth::kDirect:
      style.foreground = DirectColour(kPcPalette[static_cast<std::size_t>(foreground)]);
      style.background = DirectColour(kPcPalette[static_cast<std::size_t>(background)]);
      break;
  }
  return style;
}

}  // namespace marshwick::frontends
