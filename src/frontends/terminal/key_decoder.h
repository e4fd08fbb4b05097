// Turns the terminal's input units (characters and curses key codes) into PC keys: plain
// codes, extended codes (sent as 0 followed by the code), the break request and the
// request to suspend. An Escape followed at once by a letter is Alt with that letter; on its
// own it is the Escape key.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "frontends/keys/key_action.h"

namespace marshwick::frontends {

class KeyDecoder {
 public:
  // Keys whose curses codes the terminal description assigns at run time (Ctrl+Left and
  // the like): curses code -> extended PC code.
  void AddExtendedKey(int cursesCode, int extendedCode) { dynamic_[cursesCode] = extendedCode; }

  // One unit as get_wch delivers it: a character, or with functionKey set a curses key code.
  // Appends what it means to actions; an Escape is held back until the next unit or Flush.
  void Feed(char32_t unit, bool functionKey, std::vector<KeyAction>& actions);
  // No further input came right after an Escape: it was the Escape key.
  void Flush(std::vector<KeyAction>& actions);
  bool EscapePending() const { return escapePending_; }

 private:
  void Decode(char32_t unit, bool functionKey, std::vector<KeyAction>& actions) const;

  std::map<int, int> dynamic_;
  bool escapePending_ = false;
};

}  // namespace marshwick::frontends
