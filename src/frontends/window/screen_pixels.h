// Draws the PC screen as pixels: the text mode's cells in the VGA 8 x 16 font and the PC
// colours (blinking cells, the cursor in its shape), and the graphics framebuffer in the
// colours it shows. Pixels are 0xAARRGGBB, row after row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics.h"
#include "platform/text_video.h"

namespace marshwick::frontends {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kTextPixelWidth = platform::kTextColumns * kGlyphWidth;  // 640
inline constexpr int kTextPixelHeight = platform::kTextRows * kGlyphHeight;   // 400

// The scan lines of the 16-line cell that the cursor covers, or nothing for a hidden cursor.
// Shapes within 8 lines (the BIOS's usual 6-7, 0-7) are doubled to the 16-line cell.
struct CursorLines {
  int first = 0;
  int last = 0;
  friend bool operator==(const CursorLines&, const CursorLines&) = default;
};
std::optional<CursorLines> CursorScanLines(int startLine, int endLine);

// A cell's colours as palette indices, and whether it is underlined (monochrome mode).
struct CellColours {
  int foreground = 7;
  int background = 0;
  bool underline = false;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};
// blinkOn: the phase in which blinking characters (attribute bit 7) are shown.
CellColours ColoursOf(std::uint8_t attribute, bool monochrome, bool blinkOn);

// Whether any cell blinks, so that the screen changes with the blink phase.
bool AnyCellBlinks(const platform::TextVideo& video);

// The text screen, kTextPixelWidth x kTextPixelHeight. cursorOn: the cursor's blink phase.
void DrawTextScreen(const platform::TextVideo& video, bool blinkOn, bool cursorOn,
                    std::vector<std::uint32_t>& pixels);
// The framebuffer, at its own size.
void DrawGraphicsScreen(const platform::Graphics& graphics, std::vector<std::uint32_t>& pixels);

// The 4:3 area that the PC screen is shown in, at scale 1.
inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

// Where a picture goes in a window: scaled by a whole number (the largest whose 4:3 area fits
// the window, at least 1), its rows repeated a whole number of times to fill as much of the
// 4:3 area as they can (twice for 200 lines, once for 350, 400 and 480), centred in the
// window with black around it. A window smaller than the picture crops it evenly.
struct WindowPlacement {
  int scale = 1;
  int rowRepeat = 1;
  int x = 0;  // the picture's top left corner in the window; negative when cropped
  int y = 0;
  int width = 0;  // its size in the window
  int height = 0;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
WindowPlacement PlacePicture(int windowWidth, int windowHeight, int pictureWidth,
                             int pictureHeight);

// The picture's pixel under a position in the window (outside the picture when the position
// is in the black around it).
struct PicturePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};
PicturePoint PicturePixelAt(const WindowPlacement& placement, int windowX, int windowY);

}  // namespace marshwick::frontends
