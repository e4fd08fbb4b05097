// The console keyboard: a queue of key bytes as the PC delivers them (a plain code, or 0
// followed by the extended code) and the break request of Ctrl-C / Ctrl-Break.
#pragma once

#include <deque>

namespace marshwick::platform {

// The key codes, defined here once for the whole program.
namespace key {
// Plain codes.
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
// Extended codes (the byte after the 0), the scan codes of their keys.
inline constexpr int kAltQ = 16;
inline constexpr int kAltE = 18;
inline constexpr int kAltD = 32;
inline constexpr int kAltH = 35;
inline constexpr int kAltX = 45;
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;
}  // namespace key

class KeyQueue {
 public:
  void PushPlain(int code);     // code 1..255
  void PushExtended(int code);  // pushes 0, then code
  bool KeyWaiting() const { return !bytes_.empty(); }
  // The next byte of the queue, or -1 when it is empty.
  int ReadByte();
  void Clear() { bytes_.clear(); }

 private:
  std::deque<int> bytes_;
};

}  // namespace marshwick::platform
