/*
 * Looks up a video mode in a fixed table, fills a ScreenClass from it, and later uses that
 * description's layout to cut each framebuffer pixel down to the bits the layout has.
 * SetScreenMode has to succeed first: with the default layout, kNone, the mask is 0 and every
 * pixel reads as 0. The size, bytes per line and segment are only recorded here; reading a pixel
 * does not use them.
 */
#include "printing/pixel_reader.h"

#include <array>

#include "platform/machine.h"

namespace marshwick {

namespace {

struct ModeRow {
  int mode;
  int maxX;
  int maxY;
  ScreenLayout layout;
  int colours;
  std::uint16_t segment;
};

constexpr std::array<ModeRow, 10> kModes = {{
    {4, 319, 199, ScreenLayout::kCgaTwoBit, 4, 0xB800},
    {5, 319, 199, ScreenLayout::kCgaTwoBit, 4, 0xB800},
    {6, 639, 199, ScreenLayout::kCgaOneBit, 2, 0xB800},
    {9, 719, 347, ScreenLayout::kHercules, 2, 0xB000},
    {13, 319, 199, ScreenLayout::kEgaPlanar, 16, 0xA000},
    {14, 639, 199, ScreenLayout::kEgaPlanar, 16, 0xA000},
    {15, 639, 349, ScreenLayout::kEgaPlanar, 2, 0xA000},
    {16, 639, 349, ScreenLayout::kEgaPlanar, 16, 0xA000},
    {17, 639, 479, ScreenLayout::kEgaPlanar, 2, 0xA000},
    {18, 639, 479, ScreenLayout::kEgaPlanar, 16, 0xA000},
}};

int BytesPerLine(const ModeRow& row) {
  switch (row.layout) {
    case ScreenLayout::kCgaTwoBit:
    case ScreenLayout::kCgaOneBit:
      // 320 pixels of two bits and 640 pixels of one bit both come to 640 bits, so 80 bytes.
      return 80;
    case ScreenLayout::kHercules:
      return 90;
    case ScreenLayout::kEgaPlanar:
      // Each plane holds one bit per pixel, eight to a byte: a maxX of 639 gives 80 bytes, 319
      // gives 40.
      return (row.maxX + 1) / 8;
    case ScreenLayout::kNone:
      break;
  }
  return 0;
}

// The bits a pixel has in the layout's memory: two, one, or the four planes.
int PixelMask(ScreenLayout layout) {
  switch (layout) {
    case ScreenLayout::kCgaTwoBit:
      return 3;
    case ScreenLayout::kCgaOneBit:
    case ScreenLayout::kHercules:
      return 1;
    case ScreenLayout::kEgaPlanar:
      return 15;
    case ScreenLayout::kNone:
      break;
  }
  return 0;
}

}  // namespace

bool SetScreenMode(ScreenClass& screen, int videoMode) {
  // Starting from the defaults keeps an unknown mode from inheriting the previous mode's size and
  // layout.
  screen = ScreenClass{};
  screen.videoMode = videoMode;
  for (const ModeRow& row : kModes) {
    if (row.mode != videoMode) continue;
    screen.maxX = row.maxX;
    screen.maxY = row.maxY;
    screen.layout = row.layout;
    screen.colours = row.colours;
    screen.bytesPerLine = BytesPerLine(row);
    screen.segment = row.segment;
    return true;
  }
  return false;
}

int ReadScreenPixel(const ScreenClass& screen, int x, int y) {
  // The adapter's framebuffer holds the picture in place of video memory; pixels outside it
  // read as 0.
  return platform::Pc().graphics.GetPixel(x, y) & PixelMask(screen.layout);
}

int FindLastPixelOfColour(const ScreenClass& screen, int x, int y, int colour) {
  // The scan runs leftwards and includes x itself; a negative x skips the loop and gives -1.
  for (int xi = x; xi >= 0; --xi) {
    if (ReadScreenPixel(screen, xi, y) == colour) return xi;
  }
  return -1;
}

}  // namespace marshwick
