/*
 * Checks how the sixteen PC colours and the text attribute byte become what a terminal of a given
 * depth can show: a 256-colour index, an ANSI number, a direct RGB value, or bold, blink and
 * reverse alone. StyleFor serves text attributes and PictureStyle serves picture cells, whose
 * backgrounds may be bright. The tables hold PC colour numbers on the input side and terminal
 * colour numbers on the expected side, with -1 where no colour is set.
 */
#include "frontends/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace marshwick::frontends {
namespace {

TEST(ColourMap, PcColoursTakeTheirNearest256Entries) {
  // cube levels 0 95 135 175 215 255, greys 8 + 10k at 232 + k
  constexpr int kExpected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
  // Brown, 0xAA5500, shows the sum: 170, 85 and 0 are nearest to cube levels 3, 1 and 0, so the
  // entry is 16 + 36 * 3 + 6 * 1 + 0 = 130. Light grey, 170 three times, is nearer to the grey 168
  // than to the cube's 175, so it takes 248.
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(Nearest256(kPcPalette[static_cast<size_t>(pc)]), kExpected[pc]) << "PC colour " << pc;
  }
}

TEST(ColourMap, PcOrderBecomesAnsiOrder) {
  // PC numbers keep blue in bit 0 and red in bit 2, ANSI numbers the other way round; green and
  // the bright bit stay. So 1 becomes 4, 6 becomes 3 and 9 becomes 12.
  constexpr int kExpected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), kExpected[pc]) << "PC colour " << pc;
}

TEST(ColourMap, DirectColoursStayClearOfPaletteIndices) {
  EXPECT_EQ(DirectColour(0xAA5500), 0xAA5500);
  EXPECT_EQ(DirectColour(0x5555FF), 0x5555FF);
  // black and blue would be read as palette entries 0 and 170
  EXPECT_GE(DirectColour(0x000000), 256);
  EXPECT_GE(DirectColour(0x0000AA), 256);
  // The mask leaves green out, as that is where a small lift brings the value to 256 or more:
  // 0x0001AA, which is 426, would pass with red and blue unchanged.
  EXPECT_EQ(DirectColour(0x0000AA) & 0xFF00FF, 0x0000AA);
}

TEST(ColourMap, DepthFollowsTheNumberOfColours) {
  EXPECT_EQ(DepthForColours(0), ColourDepth::kMonochrome);
  EXPECT_EQ(DepthForColours(8), ColourDepth::kAnsi8);
  EXPECT_EQ(DepthForColours(16), ColourDepth::kAnsi16);
  // A count between two depths takes the lower one, so 88 colours are used as 16.
  EXPECT_EQ(DepthForColours(88), ColourDepth::kAnsi16);
  EXPECT_EQ(DepthForColours(256), ColourDepth::kIndexed256);
  EXPECT_EQ(DepthForColours(0x1000000), ColourDepth::kDirect);
}

struct StyleCase {
  const char* name;
  std::uint8_t attribute;
  ColourDepth depth;
  CellStyle expected;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }
};

class StyleTable : public testing::TestWithParam<StyleCase> {};

TEST_P(StyleTable, AttributeBitsBecomeColoursAndAttributes) {
  const StyleCase& c = GetParam();
  const CellStyle style = StyleFor(c.attribute, c.depth);
  // Compared field by field, so that a failure names the part of the style that differs.
  EXPECT_EQ(style.foreground, c.expected.foreground);
  EXPECT_EQ(style.background, c.expected.background);
  EXPECT_EQ(style.bold, c.expected.bold);
  EXPECT_EQ(style.blink, c.expected.blink);
  EXPECT_EQ(style.reverse, c.expected.reverse);
}

// The low four bits are the foreground, bits 4 to 6 the background and bit 7 blinking: 0xE4 is
// foreground 4, background 6, blinking. With eight colours the bright bit turns into bold, so
// yellow 14 becomes ANSI 3 in bold. Without colours, only black on grey is told apart by reverse.
// The names become parts of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Attributes, StyleTable,
    testing::Values(
        // yellow (14) on blue (1)
        StyleCase{
            "yellow_on_blue_256", 0x1E, ColourDepth::kIndexed256, {227, 19, false, false, false}},
        StyleCase{"yellow_on_blue_16", 0x1E, ColourDepth::kAnsi16, {11, 4, false, false, false}},
        StyleCase{"yellow_on_blue_8", 0x1E, ColourDepth::kAnsi8, {3, 4, true, false, false}},
        StyleCase{"yellow_on_blue_direct",
                  0x1E,
                  ColourDepth::kDirect,
                  {0xFFFF55, DirectColour(0x0000AA), false, false, false}},
        // red (4) on brown (6), blinking: bit 7 is not part of the background
        StyleCase{
            "blinking_red_on_brown_16", 0xE4, ColourDepth::kAnsi16, {1, 3, false, true, false}},
        StyleCase{"blinking_red_on_brown_256",
                  0xE4,
                  ColourDepth::kIndexed256,
                  {124, 130, false, true, false}},
        // light grey on black, and black on light grey, without colours
        StyleCase{"grey_on_black_monochrome",
                  0x07,
                  ColourDepth::kMonochrome,
                  {-1, -1, false, false, false}},
        StyleCase{"black_on_grey_monochrome",
                  0x70,
                  ColourDepth::kMonochrome,
                  {-1, -1, false, false, true}},
        StyleCase{"bright_blinking_monochrome",
                  0x8F,
                  ColourDepth::kMonochrome,
                  {-1, -1, true, true, false}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ColourMap, NearestPcColourOfExactAndShiftedColours) {
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(NearestPcColour(kPcPalette[static_cast<size_t>(pc)]), pc) << "PC colour " << pc;
  }
  // These are the colours that 256-colour entries 248, 63 and 130 really have, so a PC colour sent
  // through Nearest256 is found again.
  EXPECT_EQ(NearestPcColour(0xA8A8A8), 7);  // a 256-colour grey
  EXPECT_EQ(NearestPcColour(0x5F5FFF), 9);
  EXPECT_EQ(NearestPcColour(0xAF5F00), 6);  // brown, not dark yellow
  EXPECT_EQ(NearestPcColour(0x101010), 0);
}

TEST(ColourMap, PictureCellsHaveAllSixteenColoursBehind) {
  struct Case {
    int foreground, background;
    ColourDepth depth;
    CellStyle expected;
  };
  const Case cases[] = {
      // yellow on light blue: a text attribute could not have the bright background
      {14, 9, ColourDepth::kAnsi16, {11, 12, false, false, false}},
      {14, 9, ColourDepth::kIndexed256, {227, 63, false, false, false}},
      {14, 9, ColourDepth::kDirect, {0xFFFF55, 0x5555FF, false, false, false}},
      {0, 15, ColourDepth::kDirect, {DirectColour(0), 0xFFFFFF, false, false, false}},
      // eight colours: the dark forms, bold for a bright foreground
      {14, 9, ColourDepth::kAnsi8, {3, 4, true, false, false}},
      {6, 0, ColourDepth::kAnsi8, {3, 0, false, false, false}},
      {15, 9, ColourDepth::kMonochrome, {-1, -1, false, false, false}},
  };
  // With eight colours the background 9 falls back to 1, ANSI 4, since bold can brighten only the
  // foreground. In monochrome the bright foreground 15 does not even give bold, unlike in
  // StyleFor.
  for (const Case& c : cases) {
    EXPECT_EQ(PictureStyle(c.foreground, c.background, c.depth), c.expected)
        << c.foreground << " on " << c.background << " at depth " << static_cast<int>(c.depth);
  }
}

}  // namespace
}  // namespace marshwick::frontends
