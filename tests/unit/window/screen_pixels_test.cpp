#include "frontends/window/screen_pixels.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/graphics_fonts.h"

namespace marshwick::frontends {
namespace {

constexpr std::uint32_t Shown(int colour) {
  return 0xFF000000u | platform::kPcPalette[colour];
}

std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * kTextPixelWidth + static_cast<std::size_t>(x)];
}

// A screen with the cursor hidden, and one cell written.
struct TextScreen {
  platform::TextVideo video;
  std::vector<std::uint32_t> pixels;

  TextScreen() { video.SetCursorShape(0x20, 0); }
  void Put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    video.SetCursorPosition(row, column);
    video.WriteCells(character, attribute, 1);
  }
  void Draw(bool blinkOn = true, bool cursorOn = true) {
    DrawTextScreen(video, blinkOn, cursorOn, pixels);
  }
};

TEST(CursorScanLines, ShapesOfEightLinesAreDoubledAndBit5HidesIt) {
  struct Case {
    int start, end;
    std::optional<CursorLines> lines;
  };
  const Case cases[] = {
      {6, 7, CursorLines{12, 15}},    // the BIOS's underline
      {0, 7, CursorLines{0, 15}},     // a block
      {13, 14, CursorLines{13, 14}},  // already in 16-line units
      {12, 31, CursorLines{12, 15}},  // past the cell's bottom
      {0x20, 7, std::nullopt},       {0x26, 7, std::nullopt},
      {7, 6, std::nullopt},  // start below end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorScanLines(c.start, c.end), c.lines) << c.start << "-" << c.end;
  }
}

TEST(ColoursOf, ColourAndMonochromeAttributes) {
  struct Case {
    std::uint8_t attribute;
    bool monochrome;
    bool blinkOn;
    CellColours colours;
  };
  const Case cases[] = {
      {0x1E, false, true, {14, 1, false}},
      {0x9E, false, true, {14, 1, false}},  // blinking, in its visible phase
      {0x9E, false, false, {1, 1, false}},  // and hidden: the background only
      {0xF0, false, true, {0, 7, false}},   // bit 7 is blink, not a bright background
      {0x07, true, true, {7, 0, false}},
      {0x0F, true, true, {15, 0, false}},
      {0x01, true, true, {7, 0, true}},    // underlined
      {0x70, true, true, {0, 7, false}},   // reverse
      {0x00, true, true, {0, 0, false}},   // invisible
      {0x81, true, false, {0, 0, false}},  // a blinking underline in its hidden phase
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColoursOf(c.attribute, c.monochrome, c.blinkOn), c.colours)
        << std::hex << int{c.attribute} << " mono " << c.monochrome << " blink " << c.blinkOn;
  }
}

TEST(DrawTextScreen, ACellShowsItsGlyphInItsColours) {
  TextScreen screen;
  screen.Put(2, 3, 'A', 0x1E);
  screen.Draw();
  ASSERT_EQ(screen.pixels.size(), static_cast<std::size_t>(kTextPixelWidth * kTextPixelHeight));
  const platform::fonts::TextGlyph& glyph = platform::fonts::kText8x16['A'];
  int set = 0;
  for (int line = 0; line < kGlyphHeight; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool on = (glyph[static_cast<std::size_t>(line)] & (0x80 >> x)) != 0;
      set += on;
      EXPECT_EQ(PixelAt(screen.pixels, 3 * 8 + x, 2 * 16 + line), on ? Shown(14) : Shown(1))
          << "line " << line << " x " << x;
    }
  }
  EXPECT_GT(set, 10);  // the font really has an A
  // The cells around it stay as the blank screen is.
  EXPECT_EQ(PixelAt(screen.pixels, 2 * 8 + 7, 2 * 16 + 8), Shown(0));
  EXPECT_EQ(PixelAt(screen.pixels, 4 * 8, 2 * 16 + 8), Shown(0));
}

TEST(DrawTextScreen, TheBottomRightCellIsDrawn) {
  TextScreen screen;
  screen.Put(24, 79, 219, 0x0C);  // a full block
  screen.Draw();
  EXPECT_EQ(PixelAt(screen.pixels, kTextPixelWidth - 1, kTextPixelHeight - 1), Shown(12));
}

TEST(DrawTextScreen, BlinkingCellsLoseTheirGlyphInTheHiddenPhase) {
  TextScreen screen;
  screen.Put(0, 0, 219, 0x9A);
  EXPECT_TRUE(AnyCellBlinks(screen.video));
  screen.Draw(true);
  EXPECT_EQ(PixelAt(screen.pixels, 4, 8), Shown(10));
  screen.Draw(false);
  EXPECT_EQ(PixelAt(screen.pixels, 4, 8), Shown(1));
}

TEST(DrawTextScreen, TheCursorCoversItsLinesInTheForegroundColour) {
  TextScreen screen;
  screen.Put(5, 10, ' ', 0x4E);  // the cursor stays on this cell
  screen.video.SetCursorShape(6, 7);
  screen.Draw(true, true);
  const int x = 10 * 8 + 4;
  EXPECT_EQ(PixelAt(screen.pixels, x, 5 * 16 + 11), Shown(4));
  EXPECT_EQ(PixelAt(screen.pixels, x, 5 * 16 + 12), Shown(14));
  EXPECT_EQ(PixelAt(screen.pixels, x, 5 * 16 + 15), Shown(14));
  // In its off phase, and when hidden by bit 5, the cell shows as it is.
  screen.Draw(true, false);
  EXPECT_EQ(PixelAt(screen.pixels, x, 5 * 16 + 13), Shown(4));
  screen.video.SetCursorShape(0x26, 7);
  screen.Draw(true, true);
  EXPECT_EQ(PixelAt(screen.pixels, x, 5 * 16 + 13), Shown(4));
}

TEST(DrawTextScreen, MonochromeModeUnderlines) {
  TextScreen screen;
  screen.video.SetMode(platform::kModeMonoText);
  screen.video.SetCursorShape(0x20, 0);
  screen.Put(0, 0, ' ', 0x01);
  screen.Draw();
  EXPECT_EQ(PixelAt(screen.pixels, 3, 14), Shown(7));
  EXPECT_EQ(PixelAt(screen.pixels, 3, 13), Shown(0));
}

TEST(DrawGraphicsScreen, PixelsTakeTheColoursTheAdapterShows) {
  for (const auto adapter : {platform::GraphicsAdapter::kVga, platform::GraphicsAdapter::kCga}) {
    platform::TextVideo video;
    platform::Graphics g(&video);
    g.SetAdapter(adapter);
    g.RegisterDriver(adapter == platform::GraphicsAdapter::kCga ? platform::gfx::kCgaDriver
                                                                : platform::gfx::kEgaVgaDriver);
    g.Open();
    ASSERT_EQ(g.Result(), platform::gfx::kOk);
    g.PutPixel(5, 3, g.MaxColour());
    std::vector<std::uint32_t> pixels;
    DrawGraphicsScreen(g, pixels);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(g.Width() * g.Height()));
    const auto at = [&](int x, int y) {
      return pixels[static_cast<std::size_t>(y * g.Width() + x)];
    };
    EXPECT_EQ(at(5, 3), 0xFF000000u | g.ShownColour(g.Pixels()[3 * 640 + 5]));
    EXPECT_EQ(at(5, 3), Shown(15));
    EXPECT_EQ(at(6, 3), 0xFF000000u | g.ShownColour(0));
  }
}

TEST(PlacePicture, WholeScalesCentredInTheWindow) {
  struct Case {
    int windowWidth, windowHeight, pictureWidth, pictureHeight;
    WindowPlacement placement;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {1, 1, 0, 0, 640, 480}},         // VGA graphics, as it is
      {640, 480, 640, 400, {1, 1, 0, 40, 640, 400}},        // text: black bands above and below
      {1280, 960, 640, 400, {2, 1, 0, 80, 1280, 800}},      // twice the size
      {1279, 960, 640, 400, {1, 1, 319, 280, 640, 400}},    // a pixel short of twice: once
      {1920, 1080, 640, 350, {2, 1, 320, 190, 1280, 700}},  // EGA on a wide screen
      {1300, 1000, 640, 200, {2, 2, 10, 100, 1280, 800}},   // CGA: its rows twice
      {500, 900, 640, 400, {1, 1, -70, 250, 640, 400}},     // too narrow: cropped evenly
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight),
              c.placement)
        << c.windowWidth << "x" << c.windowHeight << " " << c.pictureWidth << "x"
        << c.pictureHeight;
  }
}

TEST(PicturePixelAt, WindowPositionsMapToThePicturesPixels) {
  const WindowPlacement cga = PlacePicture(1300, 1000, 640, 200);  // scale 2, rows twice
  struct Case {
    int x, y;
    PicturePoint pixel;
  };
  const Case cases[] = {
      {10, 100, {0, 0}},       {11, 103, {0, 0}}, {12, 104, {1, 1}},
      {1289, 899, {639, 199}}, {9, 99, {-1, -1}},  // in the black above and left of the picture:
                                                   // outside it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturePixelAt(cga, c.x, c.y), c.pixel) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace marshwick::frontends
