/*
 * Turns the PC's video state into opaque pixels and works out where they go in a window. For text,
 * attributes become palette indices and the cursor's registers a range of lines, which are then
 * combined with the font's bits; graphics go through a 16-entry colour table. The window's
 * placement also serves to map a pointer position back to a picture pixel. No state is kept
 * between calls: the caller holds the buffer and passes in the blink phases.
 */
#include "frontends/window/screen_pixels.h"

#include <algorithm>

#include "platform/graphics_fonts.h"

namespace marshwick::frontends {

namespace {

constexpr int kHiddenCursorBit = 0x20;

std::uint32_t Opaque(std::uint32_t rgb) {
  return 0xFF000000u | rgb;
}

}  // namespace

std::optional<CursorLines> CursorScanLines(int startLine, int endLine) {
  if ((startLine & kHiddenCursorBit) != 0) return std::nullopt;
  int first = startLine & 0x1F;
  int last = endLine & 0x1F;
  if (first < 8 && last < 8) {
    // The end takes the second line of its doubled pair, so 6-7 becomes 12-15 and 0-7 becomes
    // 0-15.
    first *= 2;
    last = last * 2 + 1;
  }
  // The masked values reach 31: 14-20 is cut to 14-15, while 20-25 becomes 20-15 and hides the
  // cursor.
  last = std::min(last, kGlyphHeight - 1);
  if (first > last) return std::nullopt;
  return CursorLines{first, last};
}

CellColours ColoursOf(std::uint8_t attribute, bool monochrome, bool blinkOn) {
  CellColours colours;
  if (monochrome) {
    // The monochrome adapter: 0x70 is reverse video, no foreground is invisible, 1 in the
    // foreground underlines, bit 3 brightens.
    const int foreground = attribute & 0x07;
    const int background = attribute >> 4 & 0x07;
    const bool bright = (attribute & 0x08) != 0;
    // Tested before the plain foreground 0 case, which would otherwise make reverse video
    // invisible.
    if (background == 7 && foreground == 0) {
      colours = {0, 7, false};
    } else if (foreground == 0) {
      colours = {0, 0, false};
    } else {
      colours = {bright ? 15 : 7, 0, foreground == 1};
    }
  } else {
    colours = {attribute & 0x0F, attribute >> 4 & 0x07, false};
  }
  // In the off phase the character takes its background's colour, and so does a cursor drawn over
  // the cell.
  if ((attribute & 0x80) != 0 && !blinkOn) {
    colours.foreground = colours.background;
    colours.underline = false;
  }
  return colours;
}

bool AnyCellBlinks(const platform::TextVideo& video) {
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      if ((video.AttrAt(row, column) & 0x80) != 0) return true;
    }
  }
  return false;
}

void DrawTextScreen(const platform::TextVideo& video, bool blinkOn, bool cursorOn,
                    std::vector<std::uint32_t>& pixels) {
  pixels.assign(static_cast<std::size_t>(kTextPixelWidth) * kTextPixelHeight, Opaque(0));
  const bool monochrome = video.Mode() == platform::kModeMonoText;
  const std::optional<CursorLines> cursor =
      cursorOn && video.CursorVisible()
          ? CursorScanLines(video.CursorStartLine(), video.CursorEndLine())
          : std::nullopt;
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const CellColours colours = ColoursOf(video.AttrAt(row, column), monochrome, blinkOn);
      const std::uint32_t foreground = Opaque(platform::kPcPalette[colours.foreground & 0x0F]);
      const std::uint32_t background = Opaque(platform::kPcPalette[colours.background & 0x0F]);
      const platform::fonts::TextGlyph& glyph =
          platform::fonts::kText8x16[video.CharAt(row, column)];
      const bool cursorHere = cursor && row == video.CursorRow() && column == video.CursorColumn();
      for (int line = 0; line < kGlyphHeight; ++line) {
        unsigned bits = glyph[static_cast<std::size_t>(line)];
        if (colours.underline && line == kGlyphHeight - 2) bits = 0xFF;
        // The cursor is drawn in the cell's foreground colour over its lines.
        if (cursorHere && line >= cursor->first && line <= cursor->last) bits = 0xFF;
        std::uint32_t* out =
            &pixels[static_cast<std::size_t>(row * kGlyphHeight + line) * kTextPixelWidth +
                    static_cast<std::size_t>(column * kGlyphWidth)];
        for (int x = 0; x < kGlyphWidth; ++x) {
          // The glyph's highest bit is its leftmost pixel.
          out[x] = (bits & (0x80u >> x)) != 0 ? foreground : background;
        }
      }
    }
  }
}

void DrawGraphicsScreen(const platform::Graphics& graphics, std::vector<std::uint32_t>& pixels) {
  std::uint32_t colours[16];
  for (int value = 0; value < 16; ++value) colours[value] = Opaque(graphics.ShownColour(value));
  const std::vector<std::uint8_t>& source = graphics.Pixels();
  // Old contents need no clearing, because the loop writes every element.
  pixels.resize(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) pixels[i] = colours[source[i] & 0x0F];
}

WindowPlacement PlacePicture(int windowWidth, int windowHeight, int pictureWidth,
                             int pictureHeight) {
  WindowPlacement p;
  // The tighter direction decides: 1000 x 960 gives min(1, 2) = 1.
  p.scale = std::max(1, std::min(windowWidth / kFrameWidth, windowHeight / kFrameHeight));
  p.rowRepeat = pictureHeight > 0 ? std::max(1, kFrameHeight / pictureHeight) : 1;
  p.width = pictureWidth * p.scale;
  p.height = pictureHeight * p.rowRepeat * p.scale;
  // A 600-wide window with a 640-wide picture gives -20, cropping both sides alike.
  p.x = (windowWidth - p.width) / 2;
  p.y = (windowHeight - p.height) / 2;
  return p;
}

namespace {
// Division rounding towards minus infinity, so that positions left of or above the picture
// stay outside it.
int FloorDivide(int value, int divisor) {
  const int q = value / divisor;
  // C++ division truncates towards zero: -1 / 2 is 0, which would count as the picture's first
  // pixel; here it gives -1.
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}
}  // namespace

PicturePoint PicturePixelAt(const WindowPlacement& placement, int windowX, int windowY) {
  // Both divisors must be nonzero; PlacePicture keeps them at least 1. With scale 2, two rows per
  // line and y = 80, window row 87 gives 7 / 4 = 1.
  return {FloorDivide(windowX - placement.x, placement.scale),
          FloorDivide(windowY - placement.y, placement.scale * placement.rowRepeat)};
}

}  // namespace marshwick::frontends
