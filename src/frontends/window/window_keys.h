// Turns the window's keyboard events into PC keys: a key press gives the keys that have no
// text (Enter, arrows, function keys, Alt and Ctrl with a letter) and the break request;
// typed text gives the plain codes of its characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/keys/key_action.h"

namespace marshwick::frontends {

// What a key press (SDL key code and modifier state) means to the PC, or nothing when the
// key means nothing or arrives as text instead.
std::optional<KeyAction> WindowKeyAction(std::int32_t keycode, std::uint16_t modifiers);

// Whether the key press that gave an action also gives text that must be ignored (Alt or
// Ctrl with a printable key).
bool WindowKeyHidesText(std::int32_t keycode, std::uint16_t modifiers);

// The plain codes of typed UTF-8 text: ASCII as itself, other characters as their code page
// 437 byte where it has one.
void TextKeyActions(std::string_view utf8, std::vector<KeyAction>& actions);

}  // namespace marshwick::frontends
