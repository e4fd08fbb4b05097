#include "frontends/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace marshwick::frontends {

namespace {

constexpr char32_t kEscape = 27;

// Curses key codes with a fixed meaning and their extended PC codes.
struct FixedKey {
  int curses;
  int extended;
};
constexpr FixedKey kFixedKeys[] = {
    {KEY_UP, platform::key::kUp},
    {KEY_DOWN, platform::key::kDown},
    {KEY_LEFT, platform::key::kLeft},
    {KEY_RIGHT, platform::key::kRight},
    {KEY_HOME, platform::key::kHome},
    {KEY_END, platform::key::kEnd},
    {KEY_PPAGE, platform::key::kPgUp},
    {KEY_NPAGE, platform::key::kPgDn},
    {KEY_IC, platform::key::kInsert},
    {KEY_DC, platform::key::kDelete},
    // the keypad's corner keys, as some terminals report them
    {KEY_A1, platform::key::kHome},
    {KEY_A3, platform::key::kPgUp},
    {KEY_C1, platform::key::kEnd},
    {KEY_C3, platform::key::kPgDn},
    {KEY_BTAB, 15},  // Shift+Tab
    {KEY_F(11), 133},
    {KEY_F(12), 134},
};

}  // namespace

void KeyDecoder::Feed(char32_t unit, bool functionKey, std::vector<KeyAction>& actions) {
  if (escapePending_) {
    if (!functionKey) {
      if (const int scan = AltScanCode(unit); scan != 0) {
        escapePending_ = false;
        actions.push_back({KeyAction::Kind::kExtended, scan});
        return;
      }
      if (unit == kEscape) {
        // Escape twice: the first is a key of its own, the second may still start an Alt.
        actions.push_back({KeyAction::Kind::kPlain, 27});
        return;
      }
    }
    Flush(actions);
  } else if (!functionKey && unit == kEscape) {
    escapePending_ = true;
    return;
  }
  Decode(unit, functionKey, actions);
}

void KeyDecoder::Flush(std::vector<KeyAction>& actions) {
  if (!escapePending_) return;
  escapePending_ = false;
  actions.push_back({KeyAction::Kind::kPlain, 27});
}

void KeyDecoder::Decode(char32_t unit, bool functionKey, std::vector<KeyAction>& actions) const {
  if (functionKey) {
    const int code = static_cast<int>(unit);
    if (code == KEY_MOUSE) {
      actions.push_back({KeyAction::Kind::kMouse});
    } else if (code == KEY_RESIZE) {
      actions.push_back({KeyAction::Kind::kResize});
    } else if (code == KEY_BACKSPACE) {
      actions.push_back({KeyAction::Kind::kPlain, 8});
    } else if (code == KEY_ENTER) {
      actions.push_back({KeyAction::Kind::kPlain, 13});
    } else if (code >= KEY_F(1) && code <= KEY_F(10)) {
      actions.push_back({KeyAction::Kind::kExtended, platform::key::kF1 + (code - KEY_F(1))});
    } else if (const auto it = dynamic_.find(code); it != dynamic_.end()) {
      actions.push_back({KeyAction::Kind::kExtended, it->second});
    } else {
      for (const FixedKey& key : kFixedKeys) {
        if (key.curses == code) {
          actions.push_back({KeyAction::Kind::kExtended, key.extended});
          return;
        }
      }
    }
    return;
  }
  if (unit == 3) {
    actions.push_back({KeyAction::Kind::kBreak});
  } else if (unit == 26) {
    actions.push_back({KeyAction::Kind::kSuspend});
  } else if (unit == 0) {
    actions.push_back({KeyAction::Kind::kExtended, 3});  // Ctrl+@
  } else if (unit == 127) {
    actions.push_back({KeyAction::Kind::kPlain, 8});  // the Backspace of most terminals
  } else if (unit < 127) {
    actions.push_back({KeyAction::Kind::kPlain, static_cast<int>(unit)});
  } else {
    // Characters code page 437 has are typed as its bytes. Bytes below 128 would read as
    // control keys or ASCII, so the symbols that the PC shows for them are not typed.
    const int byte = platform::UnicodeToCp437(unit);
    if (byte >= 128) actions.push_back({KeyAction::Kind::kPlain, byte});
  }
}

}  // namespace marshwick::frontends
