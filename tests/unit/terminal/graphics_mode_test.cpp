/*
 * Follows the choice of how graphics are drawn in a terminal, through its three steps. A word
 * becomes a requested mode, the environment tells which images and colours the terminal has, and
 * ChooseGraphics joins both with the colour depth of curses into a mode and a depth. Each step is
 * tested on its own with made-up input, so the results do not depend on the terminal the tests run
 * in.
 */
#include "frontends/terminal/graphics_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marshwick::frontends {
namespace {

TEST(PixelModeWords, NameTheModes) {
  EXPECT_EQ(ParsePixelMode("sixel"), PixelMode::kSixel);
  EXPECT_EQ(ParsePixelMode("kitty"), PixelMode::kKitty);
  EXPECT_EQ(ParsePixelMode("symbols"), PixelMode::kSymbols);
  EXPECT_EQ(ParsePixelMode("auto"), PixelMode::kAuto);
  // Words must match exactly: capitals, a plural or a trailing space are refused, and so is the
  // empty word, which does not mean auto.
  for (const char* word : {"", "Sixel", "sixels", "ascii", "kitty "}) {
    EXPECT_FALSE(ParsePixelMode(word).has_value()) << '"' << word << '"';
  }
}

// A made-up environment, as environ would hold it.
class Environment {
 public:
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {
    // The pointers are taken only after the strings have moved into entries_, since a short string
    // may keep its characters inside the object and moving it would leave the pointer behind. For
    // the same reason entries_ must not change afterwards, and a copy of this object would still
    // point into the first one.
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    // The null pointer marks the end of the list, as in environ; an empty environment consists of
    // it alone.
    pointers_.push_back(nullptr);
  }
  char** Get() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

struct DetectionCase {
  std::vector<std::string> environment;
  TerminalGraphics expected;
};

TEST(TerminalGraphicsDetection, ComesFromTheGivenEnvironment) {
  // The expected values read sixel, kitty, colours. TERM=xterm-256color alone gives no images, and
  // adding TERM_PROGRAM in the fourth case gives sixel.
  const DetectionCase cases[] = {
      {{"TERM=xterm-kitty"}, {false, true, ColourDepth::kDirect}},
      {{"TERM=foot"}, {true, false, ColourDepth::kIndexed256}},
      {{"TERM=mlterm"}, {true, false, ColourDepth::kIndexed256}},
      {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, {true, false, ColourDepth::kDirect}},
      // tmux passes no images on: symbols in its 256 colours
      {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"},
       {false, false, ColourDepth::kIndexed256}},
      {{"TERM=xterm-256color"}, {false, false, ColourDepth::kDirect}},
      {{"TERM=linux"}, {false, false, ColourDepth::kAnsi16}},
  };
  for (const DetectionCase& c : cases) {
    // Built from a copy of the entries, so the case keeps its own for the failure messages.
    Environment environment(c.environment);
    const TerminalGraphics detected = DetectTerminalGraphics(environment.Get());
    EXPECT_EQ(detected.sixel, c.expected.sixel) << c.environment.front();
    EXPECT_EQ(detected.kitty, c.expected.kitty) << c.environment.front();
    EXPECT_EQ(detected.colours, c.expected.colours) << c.environment.front();
  }
}

TEST(TerminalGraphicsDetection, AnEmptyEnvironmentGivesNoImages) {
  Environment empty({});
  const TerminalGraphics detected = DetectTerminalGraphics(empty.Get());
  EXPECT_FALSE(detected.sixel);
  EXPECT_FALSE(detected.kitty);
}

struct ChoiceCase {
  const char* what;
  PixelMode requested;
  TerminalGraphics terminal;
  ColourDepth curses;
  GraphicsChoice expected;
};

TEST(GraphicsChoiceTable, RequestTerminalAndCursesDecide) {
  using D = ColourDepth;
  // The fourth value of a terminal, false where left out, says that the cell size is unknown. It
  // rules out sixel under auto, where the choice falls to symbols, but neither kitty nor a sixel
  // mode that was asked for. A request is followed even if the terminal does not list that mode.
  const ChoiceCase cases[] = {
      {"kitty is preferred",
       PixelMode::kAuto,
       {true, true, D::kDirect},
       D::kDirect,
       {PixelMode::kKitty, D::kDirect}},
      {"sixel where there is no kitty",
       PixelMode::kAuto,
       {true, false, D::kIndexed256},
       D::kIndexed256,
       {PixelMode::kSixel, D::kIndexed256}},
      {"no sixel without the cell size",
       PixelMode::kAuto,
       {true, false, D::kIndexed256, true},
       D::kIndexed256,
       {PixelMode::kSymbols, D::kIndexed256}},
      {"kitty scales, so needs no cell size",
       PixelMode::kAuto,
       {true, true, D::kDirect, true},
       D::kDirect,
       {PixelMode::kKitty, D::kDirect}},
      {"sixel on request without the cell size",
       PixelMode::kSixel,
       {true, false, D::kIndexed256, true},
       D::kIndexed256,
       {PixelMode::kSixel, D::kIndexed256}},
      {"symbols otherwise",
       PixelMode::kAuto,
       {false, false, D::kIndexed256},
       D::kIndexed256,
       {PixelMode::kSymbols, D::kIndexed256}},
      {"symbols on request",
       PixelMode::kSymbols,
       {true, true, D::kDirect},
       D::kDirect,
       {PixelMode::kSymbols, D::kDirect}},
      {"sixel on request, even unlisted",
       PixelMode::kSixel,
       {false, false, D::kAnsi16},
       D::kAnsi16,
       {PixelMode::kSixel, D::kAnsi16}},
      {"kitty on request over sixel",
       PixelMode::kKitty,
       {true, false, D::kDirect},
       D::kDirect,
       {PixelMode::kKitty, D::kDirect}},
      // the description claims direct colour, curses has only 256 (no COLORTERM)
      {"curses limits the colours",
       PixelMode::kAuto,
       {false, false, D::kDirect},
       D::kIndexed256,
       {PixelMode::kSymbols, D::kIndexed256}},
      {"the description limits them",
       PixelMode::kAuto,
       {false, false, D::kAnsi16},
       D::kDirect,
       {PixelMode::kSymbols, D::kAnsi16}},
      {"monochrome curses",
       PixelMode::kAuto,
       {false, false, D::kIndexed256},
       D::kMonochrome,
       {PixelMode::kSymbols, D::kMonochrome}},
  };
  for (const ChoiceCase& c : cases) {
    // The depth is the lower of the two given: direct colour from the terminal with 256 from
    // curses gives 256, and 16 with direct gives 16.
    EXPECT_EQ(ChooseGraphics(c.requested, c.terminal, c.curses), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace marshwick::frontends
