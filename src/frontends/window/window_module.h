// What the program and the window module agree on. The module (marshwick-window.so, beside
// the binary) holds the window front end with SDL and everything SDL loads; the program
// loads it only when it opens a window. Both come from the same build: the module refuses a
// program of another interface version.
#pragma once

#include <cstddef>

namespace marshwick::platform {
class FrontEnd;
class Machine;
}  // namespace marshwick::platform

namespace marshwick::frontends {

// Raised whenever the classes the module shares with the program change shape.
inline constexpr int kWindowModuleInterface = 1;

inline constexpr char kWindowModuleFile[] = "marshwick-window.so";
inline constexpr char kWindowModuleOpenName[] = "marshwick_window_open";
inline constexpr char kWindowModuleCloseName[] = "marshwick_window_close";

// Opens the window on pc and attaches it; null with a message (NUL-terminated, at most
// errorSize bytes) in error when it cannot.
using WindowModuleOpen = platform::FrontEnd* (*)(int interface, platform::Machine* pc, char* error,
                                                 std::size_t errorSize);
// Closes a window that the module opened.
using WindowModuleClose = void (*)(platform::FrontEnd* frontEnd);

}  // namespace marshwick::frontends
