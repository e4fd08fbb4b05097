/*
 * Translates SDL key presses and typed text into PC key codes along two paths that must not both
 * report one key. WindowKeyAction takes the press and gives nothing for a key whose character
 * comes as text, which TextKeyActions then turns into plain codes. Where a press with Ctrl or Alt
 * already gave an action, WindowKeyHidesText says that its text must be dropped. Nothing is
 * remembered between calls, so the caller has to carry that answer over to the text.
 */
#include "frontends/window/window_keys.h"

#include <SDL.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace marshwick::frontends {

namespace {

struct FixedKey {
  SDL_Keycode sdl;
  // Sent as the code of a kExtended action, not as a character.
  int extended;
};
constexpr FixedKey kFixedKeys[] = {
    {SDLK_UP, platform::key::kUp},
    {SDLK_DOWN, platform::key::kDown},
    {SDLK_LEFT, platform::key::kLeft},
    {SDLK_RIGHT, platform::key::kRight},
    {SDLK_HOME, platform::key::kHome},
    {SDLK_END, platform::key::kEnd},
    {SDLK_PAGEUP, platform::key::kPgUp},
    {SDLK_PAGEDOWN, platform::key::kPgDn},
    {SDLK_INSERT, platform::key::kInsert},
    {SDLK_DELETE, platform::key::kDelete},
    {SDLK_F11, 133},
    {SDLK_F12, 134},
};

// The keypad's keys without Num Lock: the editing keys printed on them.
constexpr FixedKey kKeypadKeys[] = {
    {SDLK_KP_8, platform::key::kUp},     {SDLK_KP_2, platform::key::kDown},
    {SDLK_KP_4, platform::key::kLeft},   {SDLK_KP_6, platform::key::kRight},
    {SDLK_KP_7, platform::key::kHome},   {SDLK_KP_1, platform::key::kEnd},
    {SDLK_KP_9, platform::key::kPgUp},   {SDLK_KP_3, platform::key::kPgDn},
    {SDLK_KP_0, platform::key::kInsert}, {SDLK_KP_PERIOD, platform::key::kDelete},
};

bool Printable(SDL_Keycode key) {
  return key >= 32 && key < 127;
}

// Alt, but not the AltGr of layouts that type characters with it.
bool AltHeld(std::uint16_t modifiers) {
  return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0;
}

}  // namespace

std::optional<KeyAction> WindowKeyAction(std::int32_t keycode, std::uint16_t modifiers) {
  const SDL_Keycode key = keycode;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  // Tested before the control letters below, where Ctrl+C would come out as plain 3.
  if (ctrl && (key == SDLK_c || key == SDLK_PAUSE)) return KeyAction{KeyAction::Kind::kBreak};
  // With Ctrl also down the Alt codes are skipped, so Ctrl+Alt+A ends as plain 1. An Alt key
  // without a scan code falls through to the tests below.
  if (AltHeld(modifiers) && !ctrl) {
    if (const int scan = AltScanCode(static_cast<char32_t>(key)); scan != 0) {
      return KeyAction{KeyAction::Kind::kExtended, scan};
    }
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyAction{KeyAction::Kind::kPlain, 13};
    case SDLK_ESCAPE:
      return KeyAction{KeyAction::Kind::kPlain, 27};
    case SDLK_TAB:
      return shift ? KeyAction{KeyAction::Kind::kExtended, 15}
                   : KeyAction{KeyAction::Kind::kPlain, 9};
    case SDLK_BACKSPACE:
      return KeyAction{KeyAction::Kind::kPlain, 8};
    default:
      break;
  }
  // Must precede the kFixedKeys search, which ignores modifiers and would give the bare arrow.
  if (ctrl && key == SDLK_LEFT)
    return KeyAction{KeyAction::Kind::kExtended, platform::key::kCtrlLeft};
  if (ctrl && key == SDLK_RIGHT) {
    return KeyAction{KeyAction::Kind::kExtended, platform::key::kCtrlRight};
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    // SDL numbers F1 to F10 in a row, so F3 gives kF1 + 2.
    return KeyAction{KeyAction::Kind::kExtended, platform::key::kF1 + (key - SDLK_F1)};
  }
  for (const FixedKey& fixed : kFixedKeys) {
    if (fixed.sdl == key) return KeyAction{KeyAction::Kind::kExtended, fixed.extended};
  }
  // With Num Lock on, the keypad digits match nothing here and are left to arrive as text.
  if ((modifiers & KMOD_NUM) == 0) {
    for (const FixedKey& fixed : kKeypadKeys) {
      if (fixed.sdl == key) return KeyAction{KeyAction::Kind::kExtended, fixed.extended};
    }
  }
  // Ctrl with a letter types its control code, which the window gives no text for.
  if (ctrl && key >= SDLK_a && key <= SDLK_z) {
    // Ctrl+A gives 1, Ctrl+Z gives 26.
    return KeyAction{KeyAction::Kind::kPlain, static_cast<int>(key - SDLK_a + 1)};
  }
  return std::nullopt;
}

// A combination without an action, such as Ctrl+1, keeps its text, and so do characters typed with
// AltGr alone.
bool WindowKeyHidesText(std::int32_t keycode, std::uint16_t modifiers) {
  return Printable(keycode) && ((modifiers & KMOD_CTRL) != 0 || AltHeld(modifiers)) &&
         WindowKeyAction(keycode, modifiers).has_value();
}

// Appends to actions without clearing it. NextUtf8 moves i on, so the loop has no step of its own.
// Control characters and 127 are dropped; é gives 130.
void TextKeyActions(std::string_view utf8, std::vector<KeyAction>& actions) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t code = platform::NextUtf8(utf8, i);
    if (code >= 32 && code < 127) {
      actions.push_back({KeyAction::Kind::kPlain, static_cast<int>(code)});
    } else if (code >= 128) {
      // Bytes below 128 would read as control keys or ASCII, so the symbols that the PC
      // shows for them are not typed.
      const int byte = platform::UnicodeToCp437(code);
      if (byte >= 128) actions.push_back({KeyAction::Kind::kPlain, byte});
    }
  }
}

}  // namespace marshwick::frontends
