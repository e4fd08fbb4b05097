/*
 * Reads string capabilities from the current terminfo entry, and probes a terminal type by loading
 * its entry and freeing it again.
 */
#include "frontends/terminal/terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace marshwick::frontends {

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

bool UsableTerminalType(const std::string& type, int fd) {
  int status = 0;
  // With a status pointer, setupterm returns its error instead of printing it and exiting.
  if (setupterm(type.c_str(), fd, &status) != OK) return false;
  const bool addressable = Capability("cup") != nullptr;
  del_curterm(cur_term);
  return addressable;
}

}  // namespace marshwick::frontends
