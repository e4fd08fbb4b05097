#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "frontends/terminal/screen_text.h"
#include "frontends/terminal/terminal_parts.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminfo.h"
#include "platform/cp437.h"

namespace marshwick::frontends::terminal {

namespace {

constexpr int kEscapeDelayMs = 50;

}  // namespace

void WriteToTerminal(std::FILE* out, std::string_view bytes) {
  doupdate();
  std::fflush(out);
  const int fd = fileno(out);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0);
}

// Terminals that announce 24-bit colour in COLORTERM while calling themselves
// xterm-256color take xterm's direct-colour description, which shows the PC colours exactly.
std::string TerminalType(const std::string& term) {
  const char* colourTerm = std::getenv("COLORTERM");
  const bool truecolour = colourTerm != nullptr && (std::strcmp(colourTerm, "truecolor") == 0 ||
                                                    std::strcmp(colourTerm, "24bit") == 0);
  if (truecolour && (term == "xterm" || term == "xterm-256color")) return "xterm-direct";
  return term;
}

bool OpenTerminalFiles(TerminalFrontEnd::State& s, termios& modes, std::string& error) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    s.tty.in = stdin;
    s.tty.out = stdout;
  } else {
    s.tty.input.reset(std::fopen("/dev/tty", "r"));
    s.tty.output.reset(std::fopen("/dev/tty", "w"));
    if (!s.tty.input || !s.tty.output) {
      error = "there is no terminal to show the screen in";
      return false;
    }
    s.tty.in = s.tty.input.get();
    s.tty.out = s.tty.output.get();
  }
  s.tty.inputFd = fileno(s.tty.in);
  if (tcgetattr(s.tty.inputFd, &modes) != 0) {
    error = "the terminal's settings cannot be read";
    return false;
  }
  return true;
}

void SetUpScreenModes(TerminalFrontEnd::State& s) {
  set_term(s.tty.screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  wtimeout(stdscr, 0);  // waiting is done by poll, so that signals are seen at once
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);

  if (has_colors()) {
    start_color();
    use_default_colors();  // outside the PC screen the terminal keeps its own colours
    s.tty.depth = DepthForColours(COLORS);
  }
}

void SetUpRestoreSequence(TerminalFrontEnd::State& s) {
  if (s.pump.allMotion) {
    s.tty.restoreStart += kAllMotionOff;
    const char* xtermMouse = Capability("XM");
    s.tty.restoreStart += xtermMouse != nullptr ? tiparm(xtermMouse, 0) : "\033[?1000l";
  }
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    if (const char* value = Capability(name)) s.tty.restoreEnd += value;
  }
  terminal_signals::SetRestoreSequence(s.tty.restoreStart + s.tty.restoreEnd);
}

// What each code page 437 byte is written as: its Unicode character, a letter of the
// alternate character set, or an ASCII stand-in.
void SetUpGlyphs(TerminalFrontEnd::State& s) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = platform::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    const auto wide = static_cast<wchar_t>(code);
    const auto pcByte = static_cast<std::uint8_t>(byte);
    const char letter = AlternateCharacter(pcByte);
    s.tty.alternate[static_cast<size_t>(byte)] = !s.tty.utf8 && letter != 0;
    if (s.tty.utf8 && wcwidth(wide) == 1) {
      s.tty.glyphs[static_cast<size_t>(byte)] = wide;
    } else {
      s.tty.glyphs[static_cast<size_t>(byte)] =
          static_cast<wchar_t>(letter != 0 && !s.tty.utf8 ? letter : AsciiFallback(pcByte));
    }
  }
}

// Shows what changed. waiting: the program waits for input, so that a picture held back
// by the frame interval is shown now.
void Session::Render(bool waiting) {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < platform::kTextRows || columns < platform::kTextColumns) {
    LeaveGraphics();
    ShowNotice(columns, rows);
    return;
  }
  if (s_.tty.tooSmall) {
    s_.tty.tooSmall = false;
    RedrawAll();
  }
  if (pc_.video.GraphicsMode()) {
    ShowGraphics(waiting);
    return;
  }
  LeaveGraphics();
  const int top = (rows - platform::kTextRows) / 2;
  const int left = (columns - platform::kTextColumns) / 2;
  if (top != s_.tty.textTop || left != s_.tty.textLeft) {
    s_.tty.textTop = top;
    s_.tty.textLeft = left;
    RedrawAll();
  }
  if (!pc_.video.DisplayEnabled()) return;

  bool changed = false;
  const std::uint8_t* memory = pc_.video.Memory();
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const int offset = (row * platform::kTextColumns + column) * 2;
      if (!s_.tty.redrawAll && memory[offset] == s_.tty.shown[offset] &&
          memory[offset + 1] == s_.tty.shown[offset + 1]) {
        continue;
      }
      DrawCell(s_.tty.textTop + row, s_.tty.textLeft + column, memory[offset], memory[offset + 1]);
      s_.tty.shown[offset] = memory[offset];
      s_.tty.shown[offset + 1] = memory[offset + 1];
      changed = true;
    }
  }
  s_.tty.redrawAll = false;

  const int row = pc_.video.CursorRow();
  const int column = pc_.video.CursorColumn();
  const int visibility = CursorVisibility(pc_.video.CursorStartLine(), pc_.video.CursorEndLine(),
                                          pc_.video.CursorVisible());
  if (changed || row != s_.tty.cursorRow || column != s_.tty.cursorColumn ||
      visibility != s_.tty.cursorVisibility) {
    if (visibility != 0) {
      wmove(stdscr, s_.tty.textTop + row, s_.tty.textLeft + column);
    } else {
      wmove(stdscr, 0, 0);
    }
    ShowCursor(visibility);
    s_.tty.cursorRow = row;
    s_.tty.cursorColumn = column;
    wnoutrefresh(stdscr);
    doupdate();
  }
}

// Gives the terminal back to the shell, stops until continued, then takes it again and
// draws everything anew.
void Session::Suspend() {
  ClearImages();
  if (s_.pump.allMotion) WriteToTerminal(s_.tty.out, kAllMotionOff);
  endwin();
  std::fflush(s_.tty.out);
  terminal_signals::StopProcess();
  doupdate();  // screen mode again, with the program's terminal settings and mouse
  if (s_.pump.allMotion) WriteToTerminal(s_.tty.out, kAllMotionOn);
  Repaint();
}

// Everything again, on a screen whose contents are not known (after a stop).
void Session::Repaint() {
  clearok(curscr, TRUE);
  s_.tty.tooSmall = false;
  if (s_.view.graphicsShown) s_.view.frames.Forget();
  RedrawAll();
}

void Session::RedrawAll() {
  werase(stdscr);
  s_.tty.redrawAll = true;
  s_.tty.cursorVisibility = -1;
}

void Session::ShowNotice(int columns, int rows) {
  if (s_.tty.tooSmall && s_.tty.noticeWidth == columns && s_.tty.noticeHeight == rows) return;
  s_.tty.tooSmall = true;
  s_.tty.noticeWidth = columns;
  s_.tty.noticeHeight = rows;
  werase(stdscr);
  const std::vector<std::string> lines = TooSmallNotice(columns, rows, s_.tty.utf8);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < rows; ++i) {
    mvwaddnstr(stdscr, i, 0, lines[static_cast<size_t>(i)].c_str(), -1);
  }
  ShowCursor(0);
  wnoutrefresh(stdscr);
  doupdate();
}

void Session::ShowCursor(int visibility) {
  if (visibility == s_.tty.cursorVisibility) return;
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  s_.tty.cursorVisibility = visibility;
}

int Session::PairFor(const CellStyle& style) {
  if (s_.tty.depth == ColourDepth::kMonochrome) return 0;
  const auto key = std::make_pair(style.foreground, style.background);
  if (const auto it = s_.tty.pairs.find(key); it != s_.tty.pairs.end()) return it->second;
  if (s_.tty.nextPair >= COLOR_PAIRS) return 0;  // all pairs in use: the terminal's colours
  const int pair = s_.tty.nextPair++;
  init_extended_pair(pair, style.foreground, style.background);
  s_.tty.pairs.emplace(key, pair);
  return pair;
}

void Session::DrawCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  PutCell(row, column, s_.tty.glyphs[character], StyleFor(attribute, s_.tty.depth),
          s_.tty.alternate[character]);
}

void Session::PutCell(int row, int column, wchar_t glyph, const CellStyle& style, bool alternate) {
  attr_t attributes = alternate ? A_ALTCHARSET : A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  int pair = PairFor(style);
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text, attributes, 0, &pair);
  // The bottom right cell of a screen of exactly 80 x 25 reports an error for the cursor
  // that cannot move on; the cell is written all the same.
  mvwadd_wch(stdscr, row, column, &cell);
}

}  // namespace marshwick::frontends::terminal
