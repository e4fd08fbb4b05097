// The fonts of the graphics library: the 8 x 8 bitmap font for all 256 code page 437 bytes,
// and three stroked fonts (triplex, sans-serif, small) with glyphs for printable ASCII; and
// the text mode's 8 x 16 font, which front ends that draw pixels show the cells with.
// The glyph data is generated at build time from Debian's console and Hershey fonts
// (tools/embed_fonts.cpp); this header also holds the design metrics we chose for them.
#pragma once

#include <array>
#include <cstdint>

namespace marshwick::platform::fonts {

// Rows top to bottom; bit 7 is the leftmost pixel.
using BitmapGlyph = std::array<std::uint8_t, 8>;
extern const std::array<BitmapGlyph, 256> kBitmap8x8;
// The text mode's glyphs, 16 rows each, bit 7 leftmost.
using TextGlyph = std::array<std::uint8_t, 16>;
extern const std::array<TextGlyph, 256> kText8x16;

// A stroked glyph in Hershey units: y grows downwards, 0 is the middle line of the font,
// capitals run from kCapTop to kBaseline. Points follow one another as pen-down moves; a
// point with x == kPenUp lifts the pen before the next one.
struct StrokePoint {
  std::int8_t x;
  std::int8_t y;
};
inline constexpr std::int8_t kPenUp = -128;
inline constexpr int kCapTop = -12;
inline constexpr int kBaseline = 9;
inline constexpr int kCapHeight = kBaseline - kCapTop;

struct StrokeGlyph {
  std::int8_t left;   // the glyph's origin; the pen starts here
  std::int8_t right;  // where the next glyph's origin goes
  std::uint16_t first;
  std::uint16_t count;
};

// Glyphs for the bytes 32 to 126.
inline constexpr int kFirstStrokeChar = 32;
inline constexpr int kStrokeChars = 95;
struct StrokeFontData {
  const StrokeGlyph* glyphs;  // kStrokeChars of them
  const StrokePoint* points;
};
extern const StrokeFontData kTriplexData;
extern const StrokeFontData kSansSerifData;
extern const StrokeFontData kSmallData;

}  // namespace marshwick::platform::fonts
