#include "frontends/terminal/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marshwick::frontends {
namespace {

TEST(CursorVisibility, ShapesAndHiding) {
  struct Case {
    int start, end;
    bool onScreen;
    int expected;
  };
  const Case cases[] = {
      {6, 7, true, 1},                       // colour text underline
      {12, 13, true, 1},                     // monochrome underline
      {7, 7, true, 1},                       // a single line
      {3, 7, true, 2},                       // half block
      {0, 7, true, 2},                       // full block
      {5, 13, true, 2},                      // monochrome block
      {7, 1, true, 2},                       // start after end: wraps round the cell
      {0x20, 0, true, 0},                    // bit 5 hides
      {0x26, 7, true, 0}, {6, 7, false, 0},  // off the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorVisibility(c.start, c.end, c.onScreen), c.expected)
        << c.start << "-" << c.end << (c.onScreen ? "" : " off screen");
  }
}

TEST(AsciiFallback, LineDrawingShadesAndText) {
  EXPECT_EQ(AsciiFallback('A'), 'A');
  EXPECT_EQ(AsciiFallback(0), ' ');
  EXPECT_EQ(AsciiFallback(0xCD), '=');  // double horizontal
  EXPECT_EQ(AsciiFallback(0xC4), '-');
  EXPECT_EQ(AsciiFallback(0xBA), '|');
  EXPECT_EQ(AsciiFallback(0xC9), '+');  // double corner
  EXPECT_EQ(AsciiFallback(0xB9), '+');  // double tee
  EXPECT_EQ(AsciiFallback(0xDA), '+');
  EXPECT_EQ(AsciiFallback(0xB1), '#');
  EXPECT_EQ(AsciiFallback(0xDB), '#');
  EXPECT_EQ(AsciiFallback(0x1A), '>');
  EXPECT_EQ(AsciiFallback(0x82), '?');  // no ASCII letter stands in for an accented one
}

TEST(AlternateCharacter, LinesOfBothWeightsBlocksAndNothingElse) {
  struct Case {
    std::uint8_t byte;
    char letter;
  };
  const Case cases[] = {
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},  // single and double lines alike
      {0xDA, 'l'}, {0xC9, 'l'}, {0xBB, 'k'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xCC, 't'}, {0xB9, 'u'},
      {0xCB, 'w'}, {0xCA, 'v'}, {0xCE, 'n'}, {0xD5, 'l'}, {0xB6, 'u'},  // mixed single and double
      {0xDB, '0'}, {0xB1, 'a'}, {0xF9, '~'}, {0xF8, 'f'}, {'A', 0},    {0x82, 0},   {0xDF, 0},
      {0x00, 0},  // text and half blocks: no line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlternateCharacter(c.byte), c.letter) << std::hex << int{c.byte};
  }
}

TEST(TooSmallNotice, SaysBothSizesAndFitsTheWidth) {
  const std::vector<std::string> wide = TooSmallNotice(200, 10, true);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0],
            "Marshwick needs a terminal of at least 80 \u00D7 25 characters; this one is 200 "
            "\u00D7 10. Please make it larger, or press Escape or Ctrl-C to leave.");

  const std::vector<std::string> narrow = TooSmallNotice(20, 10, false);
  ASSERT_GT(narrow.size(), 1u);
  std::string joined;
  for (const std::string& line : narrow) {
    EXPECT_LE(line.size(), 20u) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_NE(joined.find("80 x 25"), std::string::npos);
  EXPECT_NE(joined.find("20 x 10"), std::string::npos);
}

}  // namespace
}  // namespace marshwick::frontends
