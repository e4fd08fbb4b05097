/*
 * Checks, from tables of cases, how SDL key presses and typed text become PC keyboard codes. SDL
 * reports a character key twice, as a press and as text, so the three functions must divide the
 * work: WindowKeyAction handles presses that type nothing, TextKeyActions turns text into code
 * page 437 bytes, and WindowKeyHidesText tells which presses must have their text dropped. A
 * change to one usually needs a matching change in another, or a key arrives twice or not at all.
 * All three take plain values, so no window or event queue is needed.
 */
#include "frontends/window/window_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace marshwick::frontends {
namespace {

using Kind = KeyAction::Kind;

TEST(WindowKeys, KeyPressesGiveThePcCodes) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    // Empty when the press itself gives no key: its character comes as text, or it is a modifier
    // alone.
    std::optional<KeyAction> expected;
  };
  // Modifiers can change the code of the same key: Tab is plain 9 but extended 15 with Shift, Left
  // is 75 but 115 with Ctrl. Ctrl with a letter gives its place in the alphabet, so Ctrl+A is 1,
  // except that Ctrl+C is a break.
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, KeyAction{Kind::kPlain, 13}},
      {SDLK_KP_ENTER, KMOD_NONE, KeyAction{Kind::kPlain, 13}},
      {SDLK_ESCAPE, KMOD_NONE, KeyAction{Kind::kPlain, 27}},
      {SDLK_TAB, KMOD_NONE, KeyAction{Kind::kPlain, 9}},
      {SDLK_TAB, KMOD_LSHIFT, KeyAction{Kind::kExtended, 15}},
      {SDLK_BACKSPACE, KMOD_NONE, KeyAction{Kind::kPlain, 8}},
      {SDLK_UP, KMOD_NONE, KeyAction{Kind::kExtended, 72}},
      {SDLK_DOWN, KMOD_NONE, KeyAction{Kind::kExtended, 80}},
      {SDLK_LEFT, KMOD_NONE, KeyAction{Kind::kExtended, 75}},
      {SDLK_RIGHT, KMOD_NONE, KeyAction{Kind::kExtended, 77}},
      {SDLK_LEFT, KMOD_LCTRL, KeyAction{Kind::kExtended, 115}},
      {SDLK_RIGHT, KMOD_RCTRL, KeyAction{Kind::kExtended, 116}},
      {SDLK_HOME, KMOD_NONE, KeyAction{Kind::kExtended, 71}},
      {SDLK_END, KMOD_NONE, KeyAction{Kind::kExtended, 79}},
      {SDLK_PAGEUP, KMOD_NONE, KeyAction{Kind::kExtended, 73}},
      {SDLK_PAGEDOWN, KMOD_NONE, KeyAction{Kind::kExtended, 81}},
      {SDLK_INSERT, KMOD_NONE, KeyAction{Kind::kExtended, 82}},
      {SDLK_DELETE, KMOD_NONE, KeyAction{Kind::kExtended, 83}},
      {SDLK_F1, KMOD_NONE, KeyAction{Kind::kExtended, 59}},
      {SDLK_F10, KMOD_NONE, KeyAction{Kind::kExtended, 68}},
      {SDLK_KP_8, KMOD_NONE, KeyAction{Kind::kExtended, 72}},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},  // Num Lock: the digit comes as text
      {SDLK_x, KMOD_LALT, KeyAction{Kind::kExtended, 45}},
      {SDLK_q, KMOD_RALT, KeyAction{Kind::kExtended, 16}},
      {SDLK_q, KMOD_RALT | KMOD_MODE, std::nullopt},  // AltGr types a character
      {SDLK_c, KMOD_LCTRL, KeyAction{Kind::kBreak}},
      {SDLK_PAUSE, KMOD_RCTRL, KeyAction{Kind::kBreak}},
      {SDLK_a, KMOD_LCTRL, KeyAction{Kind::kPlain, 1}},
      {SDLK_a, KMOD_NONE, std::nullopt},  // comes as text
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowKeyAction(c.key, c.modifiers), c.expected)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

TEST(WindowKeys, OnlyAltAndCtrlCombinationsHideTheirText) {
  EXPECT_TRUE(WindowKeyHidesText(SDLK_x, KMOD_LALT));
  EXPECT_TRUE(WindowKeyHidesText(SDLK_a, KMOD_LCTRL));
  EXPECT_FALSE(WindowKeyHidesText(SDLK_a, KMOD_NONE));
  // Return brings no text event, so there is nothing to hide.
  EXPECT_FALSE(WindowKeyHidesText(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(WindowKeyHidesText(SDLK_q, KMOD_RALT | KMOD_MODE));  // AltGr's character stays
}

TEST(WindowKeys, TextBecomesPlainCodes) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  };
  // One text may hold several characters, which give one code each, in order; those that cannot be
  // typed give none.
  const Case cases[] = {
      {"h", {'h'}},
      {"Ab 1", {'A', 'b', ' ', '1'}},
      {"\xC3\xA9", {130}},      // é is byte 130 of code page 437
      {"\xE2\x94\x80", {196}},  // a box line
      {"\xE2\x98\xBA", {}},     // the smiley is byte 1, a control key: not typed
      {"\xE4\xB8\xAD", {}},     // no code page 437 byte
      {"\x7F", {}},
  };
  for (const Case& c : cases) {
    std::vector<KeyAction> actions;
    TextKeyActions(c.utf8, actions);
    std::vector<int> codes;
    for (const KeyAction& a : actions) {
      // Text never gives an extended key or a break, whatever characters it holds.
      EXPECT_EQ(a.kind, Kind::kPlain);
      codes.push_back(a.code);
    }
    EXPECT_EQ(codes, c.codes) << c.utf8;
  }
}

}  // namespace
}  // namespace marshwick::frontends
