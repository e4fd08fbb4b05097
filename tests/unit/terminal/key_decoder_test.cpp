/*
 * Checks the translation of terminal input into PC keys. Units, each a character or a curses key
 * code, go into a KeyDecoder one at a time, and each may add none, one or two actions to a list
 * that is compared as a whole. An Escape is held until the next unit or a Flush, because only what
 * follows tells whether it was the Escape key or the start of an Alt combination.
 */
#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace marshwick::frontends {
namespace {

using Kind = KeyAction::Kind;

struct Unit {
  char32_t value;
  // Needed because the two ranges of numbers overlap: KEY_UP is 259, which is also the character
  // U+0103.
  bool functionKey;
};
Unit Char(char32_t c) {
  return {c, false};
}
Unit Key(int code) {
  return {static_cast<char32_t>(code), true};
}

// Codes above KEY_MAX cannot clash with the keys curses defines itself.
constexpr int kCtrlLeftCode = KEY_MAX + 7;  // as a terminal description might assign it
constexpr int kCtrlRightCode = KEY_MAX + 8;

// Feeds the units, then the end of input, and returns what came out.
std::vector<KeyAction> Decode(const std::vector<Unit>& units) {
  KeyDecoder decoder;
  // These two codes mean nothing to the decoder until they are registered with their PC scan
  // codes; the other extended keys in the table need no such step.
  decoder.AddExtendedKey(kCtrlLeftCode, 115);
  decoder.AddExtendedKey(kCtrlRightCode, 116);
  std::vector<KeyAction> actions;
  for (const Unit& u : units) decoder.Feed(u.value, u.functionKey, actions);
  // Without this an Escape at the end of the units would stay held and be missing from the result.
  decoder.Flush(actions);
  return actions;
}

KeyAction Plain(int code) {
  // The code of a plain key is a character byte, that of an extended key a scan code, so 80 is a
  // capital P here and Down in Extended.
  return {Kind::kPlain, code};
}
KeyAction Extended(int code) {
  return {Kind::kExtended, code};
}

struct Case {
  std::string name;
  std::vector<Unit> input;
  std::vector<KeyAction> expected;
  // Printed by its name where the test's parameter is shown.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class KeyDecoderTable : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesToPcKeys) {
  // Order and number count too, so an empty expected list demands that the input gives nothing.
  EXPECT_EQ(Decode(GetParam().input), GetParam().expected);
}

// In EscapeTwiceThenLetter the second Escape releases the first as a plain 27 and is held in its
// place; the letter a then turns it into Alt+A, scan code 30. A digit, an arrow or the mouse makes
// no Alt combination, so the Escape comes out before it. U+263A is the picture of byte 1 in code
// page 437, and passing that byte on would look like Ctrl+A.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTable,
    testing::Values(
        Case{"Letter", {Char('a')}, {Plain('a')}}, Case{"Enter", {Char('\r')}, {Plain(13)}},
        Case{"KeypadEnter", {Key(KEY_ENTER)}, {Plain(13)}}, Case{"Tab", {Char('\t')}, {Plain(9)}},
        Case{"BackspaceByte8", {Char(8)}, {Plain(8)}},
        Case{"BackspaceDel", {Char(127)}, {Plain(8)}},
        Case{"BackspaceKey", {Key(KEY_BACKSPACE)}, {Plain(8)}},
        Case{"CtrlCIsBreak", {Char(3)}, {KeyAction{Kind::kBreak}}},
        Case{"CtrlZIsSuspend", {Char(26)}, {KeyAction{Kind::kSuspend}}},
        Case{"OtherControlAsIs", {Char(25)}, {Plain(25)}},
        Case{"Up", {Key(KEY_UP)}, {Extended(72)}}, Case{"Down", {Key(KEY_DOWN)}, {Extended(80)}},
        Case{"Left", {Key(KEY_LEFT)}, {Extended(75)}},
        Case{"Right", {Key(KEY_RIGHT)}, {Extended(77)}},
        Case{"Home", {Key(KEY_HOME)}, {Extended(71)}}, Case{"End", {Key(KEY_END)}, {Extended(79)}},
        Case{"PgUp", {Key(KEY_PPAGE)}, {Extended(73)}},
        Case{"PgDn", {Key(KEY_NPAGE)}, {Extended(81)}},
        Case{"Insert", {Key(KEY_IC)}, {Extended(82)}},
        Case{"Delete", {Key(KEY_DC)}, {Extended(83)}},
        Case{"KeypadHome", {Key(KEY_A1)}, {Extended(71)}},
        Case{"KeypadPgDn", {Key(KEY_C3)}, {Extended(81)}},
        Case{"CtrlLeft", {Key(kCtrlLeftCode)}, {Extended(115)}},
        Case{"CtrlRight", {Key(kCtrlRightCode)}, {Extended(116)}},
        Case{"F1", {Key(KEY_F(1))}, {Extended(59)}}, Case{"F5", {Key(KEY_F(5))}, {Extended(63)}},
        Case{"F10", {Key(KEY_F(10))}, {Extended(68)}},
        Case{"UnknownFunctionKeyIgnored", {Key(KEY_MAX + 99)}, {}},
        Case{"Mouse", {Key(KEY_MOUSE)}, {KeyAction{Kind::kMouse}}},
        Case{"Resize", {Key(KEY_RESIZE)}, {KeyAction{Kind::kResize}}},
        // characters beyond ASCII: the code page 437 byte, or nothing
        Case{"LatinLetter", {Char(U'\u00E9')}, {Plain(0x82)}},
        Case{"BoxCharacter", {Char(U'\u2550')}, {Plain(0xCD)}},
        Case{"NotInCodePage", {Char(U'\u20AC')}, {}},
        Case{"SymbolOfAControlByte", {Char(U'\u263A')}, {}},
        // Escape: alone, as Alt, before other input
        Case{"LoneEscape", {Char(27)}, {Plain(27)}},
        Case{"AltQ", {Char(27), Char('q')}, {Extended(16)}},
        Case{"AltUpperCaseX", {Char(27), Char('X')}, {Extended(45)}},
        Case{"AltM", {Char(27), Char('m')}, {Extended(50)}},
        Case{"EscapeThenDigit", {Char(27), Char('1')}, {Plain(27), Plain('1')}},
        Case{"EscapeThenArrow", {Char(27), Key(KEY_UP)}, {Plain(27), Extended(72)}},
        Case{"EscapeThenMouse", {Char(27), Key(KEY_MOUSE)}, {Plain(27), KeyAction{Kind::kMouse}}},
        Case{"EscapeTwiceThenLetter", {Char(27), Char(27), Char('a')}, {Plain(27), Extended(30)}},
        Case{
            "LetterAfterAltIsPlain", {Char(27), Char('d'), Char('d')}, {Extended(32), Plain('d')}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(AltScanCode, EveryLetterHasItsPcScanCode) {
  const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes run on along each row of the keyboard, so the first letter's code and the position
  // are enough: m is the seventh letter of its row, 44 + 6 = 50.
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (size_t i = 0; i < rows[r].size(); ++i) {
      EXPECT_EQ(AltScanCode(static_cast<char32_t>(rows[r][i])), firsts[r] + static_cast<int>(i))
          << rows[r][i];
    }
  }
  // 0 means that the character has no Alt key.
  EXPECT_EQ(AltScanCode('5'), 0);
  EXPECT_EQ(AltScanCode('['), 0);
}

TEST(KeyDecoder, EscapeWaitsForTheNextUnit) {
  KeyDecoder decoder;
  std::vector<KeyAction> actions;
  decoder.Feed(27, false, actions);
  // Nothing may come out yet; a caller learns from EscapePending that a Flush is still due if no
  // more input follows.
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(decoder.EscapePending());
  decoder.Flush(actions);
  EXPECT_FALSE(decoder.EscapePending());
  EXPECT_EQ(actions, std::vector<KeyAction>{Plain(27)});
  decoder.Flush(actions);  // nothing more to flush
  EXPECT_EQ(actions.size(), 1u);
}

}  // namespace
}  // namespace marshwick::frontends
