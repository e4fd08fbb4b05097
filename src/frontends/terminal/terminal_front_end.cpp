#include "frontends/terminal/terminal_front_end.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

#include "frontends/terminal/colour_map.h"
#include "frontends/terminal/frame_pacer.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/mouse_tracker.h"
#include "frontends/terminal/picture_fit.h"
#include "frontends/terminal/picture_text.h"
#include "frontends/terminal/screen_text.h"
#include "frontends/terminal/terminal_picture.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminfo.h"
#include "platform/cp437.h"

namespace marshwick::frontends {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEscapeDelayMs = 50;
// How long one wait for input lasts before the signal flags are looked at again.
constexpr int kWaitSliceMs = 250;
// Bells closer together than this ring once.
constexpr auto kBellInterval = std::chrono::milliseconds(150);
// Reads that find the terminal readable but yield nothing: after this many it has gone.
constexpr int kDeadTerminalReads = 100;

// While the picture keeps changing it is shown again at most this often; when the program
// waits for input it is shown at once.
constexpr auto kGraphicsFrameInterval = std::chrono::milliseconds(30);

// The kitty graphics protocol's deletion of every image on the screen, with its data.
constexpr const char* kKittyDeleteImages = "\033_Ga=d,d=A\033\\";
// Saving and restoring the cursor with its attributes (DECSC, DECRC), around images written
// behind curses' back, so that its idea of the terminal stays true.
constexpr const char* kSaveCursor = "\0337";
constexpr const char* kRestoreCursor = "\0338";

// xterm's report of every pointer motion, with or without a button held.
constexpr const char* kAllMotionOn = "\033[?1003h";
constexpr const char* kAllMotionOff = "\033[?1003l";

// Keys with terminal-specific sequences, by their extended terminfo names.
struct NamedKey {
  const char* name;
  int extended;
};
constexpr NamedKey kNamedKeys[] = {
    {"kLFT5", platform::key::kCtrlLeft}, {"kRIT5", platform::key::kCtrlRight},
    {"kHOM5", platform::key::kCtrlHome}, {"kEND5", platform::key::kCtrlEnd},
    {"kPRV5", platform::key::kCtrlPgUp}, {"kNXT5", platform::key::kCtrlPgDn},
};

TerminalFrontEnd* gActive = nullptr;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Sends bytes that curses does not know of to the terminal, after what curses has
// buffered (putp would write to standard output, which need not be the terminal).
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

// The size of the terminal's cells in pixels, where the kernel's window size has it.
std::optional<CellPixels> TerminalCellPixels(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return CellPixelsOf(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel);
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

}  // namespace

struct TerminalFrontEnd::State {
  // The curses screen: the terminal's files, the screen, how PC cells are written, and
  // what the terminal shows.
  struct Tty {
    SCREEN* screen = nullptr;
    File input, output;  // /dev/tty, when standard input and output are not the terminal
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    int inputFd = -1;
    std::string savedLocale;
    bool open = false;

    bool utf8 = false;
    std::array<wchar_t, 256> glyphs{};
    std::array<bool, 256> alternate{};  // the glyph is a letter of the alternate character set
    ColourDepth depth = ColourDepth::kMonochrome;
    std::map<std::pair<int, int>, int> pairs;  // (foreground, background) -> colour pair
    int nextPair = 1;

    std::array<std::uint8_t, platform::kTextBytes> shown{};
    bool redrawAll = true;
    bool tooSmall = false;
    int noticeWidth = 0, noticeHeight = 0;
    int cursorRow = -1, cursorColumn = -1, cursorVisibility = -1;
    // Where the PC's text screen stands: centred in a larger terminal.
    int textTop = 0, textLeft = 0;
    // What ends screen mode after a crash: before and after the deletion of kitty images,
    // which is added once kitty images are chosen.
    std::string restoreStart, restoreEnd;
  };
  // The picture view of graphics mode. How it is shown is decided, and the picture module
  // loaded, when graphics are first shown.
  struct View {
    PixelMode requestedPixels = PixelMode::kAuto;
    bool graphicsChosen = false;
    GraphicsChoice graphics;
    std::unique_ptr<TerminalPicture> picture;
    std::string pictureError;  // why there is no picture
    CellBox pictureBox;
    bool graphicsShown = false;
    bool imageOnScreen = false;  // a sixel or kitty image that curses knows nothing of
    FramePacer frames{kGraphicsFrameInterval};
    // The symbols' picture with the letters of its texts taken out, rows laid out for them.
    std::vector<std::uint8_t> laidOut;
  };
  // The input pump: keys and mouse reports from curses to the PC.
  struct Pump {
    KeyDecoder keys;
    MouseTracker mouse;
    bool mousePresent = false;
    bool allMotion = false;
    int deadReads = 0;
  };

  Tty tty;
  View view;
  Pump pump;
  Clock::time_point lastBell{};
  std::string console;  // held back until the terminal is given back

  // Input read by one drain: units from curses, and events given to the PC.
  struct Drained {
    int units = 0;
    int delivered = 0;
  };
};

namespace {

// The terminal's files: standard input and output where both are the terminal, else
// /dev/tty; and its settings as they are, for the restore.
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

// The curses screen's modes: raw keys without echo, no waiting in curses, and colours.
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

// The input pump's keys with terminal-specific sequences, and the mouse.
void SetUpInput(TerminalFrontEnd::State& s, platform::Machine& pc) {
  for (const NamedKey& key : kNamedKeys) {
    if (const char* sequence = Capability(key.name)) {
      const int code = key_defined(sequence);
      if (code > 0) s.pump.keys.AddExtendedKey(code, key.extended);
    }
  }

  // Presses and releases as they happen (no click detection delay), and every motion.
  mouseinterval(0);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  s.pump.mousePresent = has_mouse() == TRUE;
  const char* mouseKey = Capability("kmous");
  if (s.pump.mousePresent && mouseKey != nullptr && std::strncmp(mouseKey, "\033[", 2) == 0) {
    s.pump.allMotion = true;
    WriteToTerminal(s.tty.out, kAllMotionOn);
  }
  pc.mouse.SetPresent(s.pump.mousePresent);
}

// What ends screen mode, for a crash.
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

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(platform::Machine& pc)
    : pc_(pc), state_(std::make_unique<State>()) {}

TerminalFrontEnd::~TerminalFrontEnd() {
  Restore();
}

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::Open(platform::Machine& pc, std::string& error,
                                                         PixelMode pixels) {
  if (gActive != nullptr) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  const char* termVariable = std::getenv("TERM");
  if (termVariable == nullptr || *termVariable == '\0') {
    error = "TERM is not set, so the terminal's type is unknown";
    return nullptr;
  }
  std::unique_ptr<TerminalFrontEnd> fe(new TerminalFrontEnd(pc));
  State& s = *fe->state_;

  termios modes{};
  if (!OpenTerminalFiles(s, modes, error)) return nullptr;

  const std::string term = termVariable;
  std::string type = TerminalType(term);
  if (type != term && !UsableTerminalType(type, fileno(s.tty.out))) type = term;
  if (!UsableTerminalType(type, fileno(s.tty.out))) {
    error = "the terminal type \"" + term + "\" is unknown here or cannot show a screen";
    return nullptr;
  }

  // The user's character type says what the terminal takes: UTF-8, or (C and other
  // locales) single bytes, where lines come from the terminal's alternate character set and
  // everything else beyond ASCII has a stand-in. Only the character type changes: numbers
  // and messages keep the C conventions that the rest of the program relies on.
  if (const char* current = std::setlocale(LC_CTYPE, nullptr)) s.tty.savedLocale = current;
  std::setlocale(LC_CTYPE, "");
  s.tty.utf8 = LocaleIsUtf8();

  // Before curses starts, so that it leaves these signals to us.
  terminal_signals::Install(fileno(s.tty.out), modes);
  s.tty.screen = newterm(type.c_str(), s.tty.out, s.tty.in);
  if (s.tty.screen == nullptr) {
    terminal_signals::Uninstall();
    std::setlocale(LC_CTYPE, s.tty.savedLocale.c_str());
    error = "the terminal type \"" + term + "\" cannot be used";
    return nullptr;
  }
  s.tty.open = true;
  gActive = fe.get();
  static const bool exitHookInstalled = std::atexit(RestoreAtExit) == 0;
  (void)exitHookInstalled;

  SetUpScreenModes(s);
  s.view.requestedPixels = pixels;
  SetUpInput(s, pc);
  SetUpRestoreSequence(s);
  SetUpGlyphs(s);

  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  pc.Attach(fe.get());
  return fe;
}

void TerminalFrontEnd::RestoreAtExit() {
  if (gActive != nullptr) gActive->Restore();
}

void TerminalFrontEnd::Restore() {
  State& s = *state_;
  if (!s.tty.open) return;
  s.tty.open = false;
  if (!terminal_signals::EmergencyRestoreDone()) {
    if (s.view.imageOnScreen && s.view.graphics.mode == PixelMode::kKitty) {
      WriteToTerminal(s.tty.out, kKittyDeleteImages);
    }
    if (s.pump.allMotion) WriteToTerminal(s.tty.out, kAllMotionOff);
    mousemask(0, nullptr);
    curs_set(1);
    endwin();
  }
  delscreen(s.tty.screen);
  s.tty.screen = nullptr;
  s.tty.input.reset();
  s.tty.output.reset();
  std::setlocale(LC_CTYPE, s.tty.savedLocale.c_str());
  terminal_signals::Uninstall();
  gActive = nullptr;

  pc_.mouse.SetPresent(false);
  if (pc_.AttachedFrontEnd() == this) pc_.Attach(nullptr);
  if (!s.console.empty()) {
    std::fwrite(s.console.data(), 1, s.console.size(), stdout);
    s.console.clear();
  }
  std::fflush(stdout);
}

namespace {

// One frame of the front end's work with curses: rendering and input, on State.
class Session {
 public:
  Session(TerminalFrontEnd::State& s, platform::Machine& pc) : s_(s), pc_(pc) {}

  void TakeSignals(int& delivered) {
    if (terminal_signals::TakeShutdownRequest()) pc_.RequestShutdown();
    // SIGINT comes from outside (the keyboard's Ctrl-C is a key in raw mode): it ends the
    // program in order, as SIGTERM does, also while the chart or a print runs.
    if (terminal_signals::TakeBreakRequest()) {
      pc_.RequestShutdown();
      ++delivered;
    }
    if (terminal_signals::TakeSuspendRequest()) Suspend();
    if (terminal_signals::TakeContinued()) Repaint();
  }

  // Shows what changed. waiting: the program waits for input, so that a picture held back
  // by the frame interval is shown now.
  void Render(bool waiting) {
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
        DrawCell(s_.tty.textTop + row, s_.tty.textLeft + column, memory[offset],
                 memory[offset + 1]);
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

  // Reads what curses has without waiting and gives it to the PC.
  TerminalFrontEnd::State::Drained Drain() {
    TerminalFrontEnd::State::Drained drained;
    std::vector<KeyAction> actions;
    for (int n = 0; n < 1024; ++n) {
      wint_t unit = 0;
      const int result = wget_wch(stdscr, &unit);
      if (result == ERR) {
        s_.pump.keys.Flush(actions);  // nothing came right after an Escape: the Escape key
        Apply(actions, drained);
        break;
      }
      ++drained.units;
      s_.pump.keys.Feed(static_cast<char32_t>(unit), result == KEY_CODE_YES, actions);
      Apply(actions, drained);
    }
    return drained;
  }

  // Waits up to milliseconds for the terminal to have input (or a signal to come).
  // Returns whether it has input.
  bool WaitForTerminal(int milliseconds) {
    pollfd fd{s_.tty.inputFd, POLLIN, 0};
    const int ready = poll(&fd, 1, std::max(milliseconds, 0));
    if (ready <= 0) return false;
    if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      pc_.RequestShutdown();  // the terminal has gone
      return false;
    }
    return true;
  }

  // How long a wait may last before a held-back picture is due.
  int MillisecondsToNextFrame() const {
    if (!s_.view.frames.Pending()) return kWaitSliceMs;
    const auto due =
        std::chrono::ceil<std::chrono::milliseconds>(s_.view.frames.UntilDue(Clock::now()));
    return static_cast<int>(std::min<long long>(due.count(), kWaitSliceMs));
  }

  // After the terminal said it was readable: a terminal that keeps saying so without
  // giving anything has reached its end.
  // The one wait of the front end: takes the signals, shows the screen and takes the input
  // that is there; then, as long as nextWait (given the events delivered so far) names a
  // time, waits that long for the terminal and does all of it again. Returns the key and
  // mouse events delivered to the PC.
  template <typename NextWait>
  int Wait(bool waiting, NextWait nextWait) {
    int delivered = 0;
    TakeSignals(delivered);
    Render(waiting);
    delivered += Drain().delivered;
    for (std::optional<int> slice = nextWait(delivered); slice; slice = nextWait(delivered)) {
      const bool readable = WaitForTerminal(*slice);
      TakeSignals(delivered);
      const TerminalFrontEnd::State::Drained drained = Drain();
      if (readable) NoteReadable(drained);
      delivered += drained.delivered;
      Render(waiting);
    }
    return delivered;
  }

  void NoteReadable(const TerminalFrontEnd::State::Drained& drained) {
    if (drained.units > 0) {
      s_.pump.deadReads = 0;
    } else if (++s_.pump.deadReads >= kDeadTerminalReads) {
      pc_.RequestShutdown();
    }
  }

 private:
  // Ctrl-C: a break request for the program; while the screen cannot be shown, the way out.
  void Break() {
    if (s_.tty.tooSmall) {
      pc_.RequestShutdown();
    } else {
      pc_.RequestBreak();
    }
  }

  // Gives the terminal back to the shell, stops until continued, then takes it again and
  // draws everything anew.
  void Suspend() {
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
  void Repaint() {
    clearok(curscr, TRUE);
    s_.tty.tooSmall = false;
    if (s_.view.graphicsShown) s_.view.frames.Forget();
    RedrawAll();
  }

  void RedrawAll() {
    werase(stdscr);
    s_.tty.redrawAll = true;
    s_.tty.cursorVisibility = -1;
  }

  void ShowNotice(int columns, int rows) {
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

  // The framebuffer, converted by chafa, in place of the text cells: again whenever its
  // pixels change, but while they keep changing at most once a frame interval.
  void ShowGraphics(bool waiting) {
    const platform::Graphics& graphics = pc_.graphics;
    const bool entering = !s_.view.graphicsShown || s_.tty.redrawAll;
    const Clock::time_point now = Clock::now();
    if (!entering && !s_.view.frames.ShouldShow(graphics.Generation(), waiting, now)) return;
    if (entering) EnterGraphics();
    DrawPicture(graphics);
    s_.view.frames.Shown(graphics.Generation(), now);
  }

  // The first time graphics are shown: loads the picture module, asks it what the terminal
  // can show and chooses how the picture is shown.
  void ChooseGraphicsOnce() {
    if (s_.view.graphicsChosen) return;
    s_.view.graphicsChosen = true;
    const PictureModule* module = LoadPictureModule(s_.view.pictureError);
    if (module == nullptr) {
      s_.view.graphics = {PixelMode::kSymbols, s_.tty.depth};  // the words alone
      return;
    }
    TerminalGraphics terminal = module->detectTerminalGraphics(environ);
    terminal.cellSizeUnknown = !TerminalCellPixels(fileno(s_.tty.out)).has_value();
    s_.view.graphics = ChooseGraphics(s_.view.requestedPixels, terminal, s_.tty.depth);
    if (s_.view.graphics.mode == PixelMode::kKitty) {
      terminal_signals::SetRestoreSequence(s_.tty.restoreStart + kKittyDeleteImages +
                                           s_.tty.restoreEnd);
    }
    s_.view.picture = module->newPicture();
  }

  // Clears the screen and lays the picture out for the terminal's present size.
  void EnterGraphics() {
    ChooseGraphicsOnce();
    const bool pixels = s_.view.graphics.mode != PixelMode::kSymbols;
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (pixels) {
      ClearImages();
      clearok(curscr, TRUE);  // sixel pixels go only when the screen is cleared
    }
    werase(stdscr);
    ShowCursor(0);
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();

    const CellPixels cell = TerminalCellPixels(fileno(s_.tty.out)).value_or(CellPixels{});
    // An image that reached the bottom row would scroll the screen. Symbols take the PC
    // screen's place with their words, as the menus do; without a picture the last row is
    // left for the notice that says why.
    if (pixels) {
      s_.view.pictureBox = FitPicture(columns, rows, cell, true);
    } else {
      s_.view.pictureBox = FitTextScreen(columns, rows);
      if (!s_.view.picture) s_.view.pictureBox.rows = std::max(s_.view.pictureBox.rows - 1, 1);
    }
    PictureLayout layout;
    layout.mode = s_.view.graphics.mode;
    layout.columns = s_.view.pictureBox.columns;
    layout.rows = s_.view.pictureBox.rows;
    layout.cell = cell;
    if (layout.mode == PixelMode::kKitty && layout.columns > 0 && layout.rows > 0) {
      // kitty scales an image to the cells it is placed on: it gets the framebuffer's own
      // pixels, however large the terminal's are.
      const platform::Graphics& graphics = pc_.graphics;
      layout.cell.width = (graphics.Width() + layout.columns - 1) / layout.columns;
      layout.cell.height = (graphics.Height() + layout.rows - 1) / layout.rows;
    }
    layout.colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
    layout.unicode = s_.tty.utf8;
    if (s_.view.picture) s_.view.picture->SetLayout(layout);
    s_.view.graphicsShown = true;
    s_.tty.redrawAll = false;
  }

  void DrawPicture(const platform::Graphics& graphics) {
    PictureView view;
    view.width = graphics.Width();
    view.height = graphics.Height();
    if (graphics.Pixels().size() != static_cast<size_t>(view.width) * view.height) return;
    view.pixels = graphics.Pixels().data();
    for (int value = 0; value < 16; ++value) {
      view.colours[static_cast<size_t>(value)] = graphics.ShownColour(value);
    }
    const CellBox& box = s_.view.pictureBox;
    if (s_.view.picture && s_.view.graphics.mode != PixelMode::kSymbols) {
      TerminalPicture& picture = *s_.view.picture;
      picture.Draw(view);
      std::string bytes = kSaveCursor;
      bytes += "\033[" + std::to_string(box.top + 1) + ";" + std::to_string(box.left + 1) + "H";
      if (s_.view.graphics.mode == PixelMode::kKitty)
        bytes += kKittyDeleteImages;  // the last frame
      bytes += picture.TerminalBytes();
      bytes += kRestoreCursor;
      WriteToTerminal(s_.tty.out, bytes);
      s_.view.imageOnScreen = true;
      return;
    }

    // Symbols: the picture in rows laid out for its words, then the words.
    const PictureTextLayout layout =
        LayOutPictureText(graphics.TextRuns(), view.width, view.height, box);
    s_.view.laidOut = PictureForText(graphics.Pixels(), view.width, view.height,
                                     graphics.TextRuns(), layout.rowEdges, kSymbolCellPixels);
    werase(stdscr);
    const bool colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
    if (s_.view.picture && !s_.view.laidOut.empty()) {
      PictureView laidOut = view;
      laidOut.height = box.rows * kSymbolCellPixels;
      laidOut.pixels = s_.view.laidOut.data();
      TerminalPicture& picture = *s_.view.picture;
      picture.Draw(laidOut);
      for (int row = 0; row < box.rows; ++row) {
        for (int column = 0; column < box.columns; ++column) {
          const SymbolCell cell = picture.CellAt(column, row);
          auto glyph = static_cast<wchar_t>(cell.character);
          if (glyph < 0x20 || (glyph >= 0x80 && (!s_.tty.utf8 || wcwidth(glyph) != 1)))
            glyph = L' ';
          const CellStyle style =
              colour ? PictureStyle(NearestPcColour(view.colours[cell.foreground & 0x0F]),
                                    NearestPcColour(view.colours[cell.background & 0x0F]),
                                    s_.view.graphics.colours)
                     : CellStyle{};
          PutCell(box.top + row, box.left + column, glyph, style);
        }
      }
    } else if (!s_.view.picture) {
      // The words can be read without the picture; the notice says why it is missing and
      // fits the narrowest screen.
      const std::string notice =
          "No picture: marshwick-chafa.so, beside the program, could not be loaded.";
      mvwaddnstr(stdscr, box.top + box.rows, box.left, notice.c_str(),
                 std::max(getmaxx(stdscr) - box.left, 0));
    }
    DrawTexts(layout, view);
    wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
  }

  // The picture's texts as characters, in their colours on the paper under them.
  void DrawTexts(const PictureTextLayout& layout, const PictureView& view) {
    const CellBox& box = s_.view.pictureBox;
    const int columns = getmaxx(stdscr);
    const bool colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
    for (const PlacedText& text : layout.texts) {
      const int ink = NearestPcColour(view.colours[static_cast<size_t>(text.colour & 0x0F)]);
      for (size_t i = 0; i < text.text.size(); ++i) {
        const int column = text.column + static_cast<int>(i);
        if (column < 0 || column >= columns) continue;
        int paper = 0;
        if (column >= box.left && column < box.left + box.columns && !s_.view.laidOut.empty()) {
          const int x0 = (column - box.left) * view.width / box.columns;
          const int x1 = (column - box.left + 1) * view.width / box.columns;
          const int y0 = (text.row - box.top) * kSymbolCellPixels;
          paper = PaperUnder(s_.view.laidOut, view.width, x0, x1, y0, y0 + kSymbolCellPixels);
        }
        if (paper == text.colour) continue;  // unseen on the PC too
        const CellStyle style =
            colour ? PictureStyle(ink, NearestPcColour(view.colours[static_cast<size_t>(paper)]),
                                  s_.view.graphics.colours)
                   : CellStyle{};
        const auto byte = static_cast<std::uint8_t>(text.text[i]);
        PutCell(text.row, column, s_.tty.glyphs[byte], style, s_.tty.alternate[byte]);
      }
    }
  }

  // Back from the picture to the text cells: everything is drawn again.
  void LeaveGraphics() {
    if (!s_.view.graphicsShown) return;
    s_.view.graphicsShown = false;
    s_.view.frames.Forget();
    if (s_.view.imageOnScreen) {
      ClearImages();
      clearok(curscr, TRUE);  // curses repaints every cell, over any sixel pixels
    }
    RedrawAll();
  }

  // Removes the images that the terminal keeps apart from its cells (kitty's).
  void ClearImages() {
    if (s_.view.imageOnScreen && s_.view.graphics.mode == PixelMode::kKitty) {
      WriteToTerminal(s_.tty.out, kKittyDeleteImages);
    }
    s_.view.imageOnScreen = false;
  }

  void ShowCursor(int visibility) {
    if (visibility == s_.tty.cursorVisibility) return;
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    s_.tty.cursorVisibility = visibility;
  }

  int PairFor(const CellStyle& style) {
    if (s_.tty.depth == ColourDepth::kMonochrome) return 0;
    const auto key = std::make_pair(style.foreground, style.background);
    if (const auto it = s_.tty.pairs.find(key); it != s_.tty.pairs.end()) return it->second;
    if (s_.tty.nextPair >= COLOR_PAIRS) return 0;  // all pairs in use: the terminal's colours
    const int pair = s_.tty.nextPair++;
    init_extended_pair(pair, style.foreground, style.background);
    s_.tty.pairs.emplace(key, pair);
    return pair;
  }

  void DrawCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    PutCell(row, column, s_.tty.glyphs[character], StyleFor(attribute, s_.tty.depth),
            s_.tty.alternate[character]);
  }

  void PutCell(int row, int column, wchar_t glyph, const CellStyle& style, bool alternate = false) {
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

  void Apply(std::vector<KeyAction>& actions, TerminalFrontEnd::State::Drained& drained) {
    for (const KeyAction& action : actions) {
      switch (action.kind) {
        case KeyAction::Kind::kPlain:
          if (s_.tty.tooSmall) {
            if (action.code == 27) pc_.RequestShutdown();  // Escape leaves from the notice
            break;
          }
          pc_.keyboard.PushPlain(action.code);
          ++drained.delivered;
          break;
        case KeyAction::Kind::kExtended:
          if (s_.tty.tooSmall) break;
          pc_.keyboard.PushExtended(action.code);
          ++drained.delivered;
          break;
        case KeyAction::Kind::kBreak:
          Break();
          ++drained.delivered;
          break;
        case KeyAction::Kind::kSuspend:
          Suspend();
          break;
        case KeyAction::Kind::kMouse:
          if (Mouse()) ++drained.delivered;
          break;
        case KeyAction::Kind::kResize:
          s_.pump.mouse.Reset();
          clearok(curscr, TRUE);
          RedrawAll();
          break;
      }
    }
    actions.clear();
  }

  bool Mouse() {
    MEVENT event{};
    if (getmouse(&event) != OK) return false;
    if (s_.tty.tooSmall) {
      s_.pump.mouse.Reset();
      return false;
    }
    const mmask_t b = event.bstate;
    MouseReport report;
    report.column = event.x;
    report.row = event.y;
    // curses numbers the buttons left 1, middle 2, right 3
    constexpr mmask_t kPressed[3] = {BUTTON1_PRESSED, BUTTON3_PRESSED, BUTTON2_PRESSED};
    constexpr mmask_t kReleased[3] = {BUTTON1_RELEASED, BUTTON3_RELEASED, BUTTON2_RELEASED};
    constexpr mmask_t kClicked[3] = {
        BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED,
        BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED,
        BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED};
    for (int i = 0; i < 3; ++i) {
      report.pressed[static_cast<size_t>(i)] = (b & kPressed[i]) != 0;
      report.released[static_cast<size_t>(i)] = (b & kReleased[i]) != 0;
      report.clicked[static_cast<size_t>(i)] = (b & kClicked[i]) != 0;
    }
    const MouseMotion motion = s_.pump.mouse.Track(report);
    // One text cell is 8 driver pixels, which is the ratio's number of mickeys.
    if (motion.columns != 0 || motion.rows != 0) {
      pc_.mouse.Move(motion.columns * pc_.mouse.MickeysPerEightPixelsX(),
                     motion.rows * pc_.mouse.MickeysPerEightPixelsY());
    }
    for (const MouseButtonChange& change : motion.buttons) {
      if (change.pressed) {
        pc_.mouse.Press(change.button);
      } else {
        pc_.mouse.Release(change.button);
      }
    }
    pc_.NoteMouseActivity();
    return true;
  }

  TerminalFrontEnd::State& s_;
  platform::Machine& pc_;
};

}  // namespace

void TerminalFrontEnd::Pump(bool wait) {
  State& s = *state_;
  if (!s.tty.open) return;
  Session session(s, pc_);
  // Until a key or mouse event reaches the PC, a slice at a time.
  session.Wait(wait, [&](int delivered) -> std::optional<int> {
    if (!wait || delivered != 0 || pc_.ShutdownRequested()) return std::nullopt;
    return kWaitSliceMs;
  });
}

void TerminalFrontEnd::Sleep(int milliseconds) {
  State& s = *state_;
  if (!s.tty.open) return;
  Session session(s, pc_);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // Until the time is up, a frame at a time; input meanwhile is taken but does not end it.
  session.Wait(false, [&](int /*delivered*/) -> std::optional<int> {
    if (pc_.ShutdownRequested() || pc_.BreakPending()) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    return static_cast<int>(std::min<long long>(left, session.MillisecondsToNextFrame()));
  });
}

bool TerminalFrontEnd::ShowsColour() const {
  return state_->tty.depth != ColourDepth::kMonochrome;
}

void TerminalFrontEnd::Tone(int hertz) {
  State& s = *state_;
  if (!s.tty.open || hertz <= 0) return;
  const Clock::time_point now = Clock::now();
  if (now - s.lastBell < kBellInterval) return;
  s.lastBell = now;
  beep();
}

void TerminalFrontEnd::WriteConsole(std::string_view text) {
  State& s = *state_;
  if (s.tty.open) {
    s.console.append(text);
  } else {
    platform::FrontEnd::WriteConsole(text);
  }
}

}  // namespace marshwick::frontends
