// Questions to the terminal description (terminfo). Kept apart because its header defines
// macros named after the capabilities (lines, columns, ...).
#pragma once

#include <string>

namespace marshwick::frontends {

// A string capability of the current terminal, or null when it has none.
const char* Capability(const char* name);

// Whether the terminal type is known and can place its cursor (without that it cannot show
// a screen). Asked before curses starts, because a failed start does not free its memory.
bool UsableTerminalType(const std::string& type, int fd);

}  // namespace marshwick::frontends
