// The parts of the terminal front end, known only to its files: the curses screen
// (terminal_screen.cpp: the terminal's files and modes, the PC's text cells, the cursor, the
// notice of a screen too small, suspend and repaint), the picture view of graphics mode
// (terminal_view.cpp) and the input pump (terminal_input.cpp: keys, mouse reports and
// signals, and the one wait of Pump and Sleep). terminal_front_end.cpp opens and restores
// the terminal and answers the machine.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/terminal/terminal_picture.h"
#include "platform/machine.h"

namespace marshwick::frontends {

namespace terminal {

using Clock = std::chrono::steady_clock;

// How long one wait for input lasts before the signal flags are looked at again.
inline constexpr int kWaitSliceMs = 250;

// While the picture keeps changing it is shown again at most this often; when the program
// waits for input it is shown at once.
inline constexpr auto kGraphicsFrameInterval = std::chrono::milliseconds(30);

// The kitty graphics protocol's deletion of every image on the screen, with its data.
inline constexpr const char* kKittyDeleteImages = "\033_Ga=d,d=A\033\\";

// xterm's report of every pointer motion, with or without a button held.
inline constexpr const char* kAllMotionOn = "\033[?1003h";
inline constexpr const char* kAllMotionOff = "\033[?1003l";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace terminal

struct TerminalFrontEnd::State {
  // The curses screen: the terminal's files, the screen, how PC cells are written, and
  // what the terminal shows.
  struct Tty {
    SCREEN* screen = nullptr;
    terminal::File input, output;  // /dev/tty, when standard input and output are not the terminal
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
    FramePacer frames{terminal::kGraphicsFrameInterval};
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
  terminal::Clock::time_point lastBell{};
  std::string console;  // held back until the terminal is given back

  // Input read by one drain: units from curses, and events given to the PC.
  struct Drained {
    int units = 0;
    int delivered = 0;
  };
};

namespace terminal {

// ---- The curses screen (terminal_screen.cpp) ----

// Sends bytes that curses does not know of to the terminal, after what curses has
// buffered (putp would write to standard output, which need not be the terminal).
void WriteToTerminal(std::FILE* out, std::string_view bytes);
bool LocaleIsUtf8();
// The terminal type to ask curses for, given TERM.
std::string TerminalType(const std::string& term);
// The terminal's files: standard input and output where both are the terminal, else
// /dev/tty; and its settings as they are, for the restore.
bool OpenTerminalFiles(TerminalFrontEnd::State& s, termios& modes, std::string& error);
// The curses screen's modes: raw keys without echo, no waiting in curses, and colours.
void SetUpScreenModes(TerminalFrontEnd::State& s);
// What ends screen mode, for a crash.
void SetUpRestoreSequence(TerminalFrontEnd::State& s);
// What each code page 437 byte is written as.
void SetUpGlyphs(TerminalFrontEnd::State& s);

// ---- The input pump (terminal_input.cpp) ----

// The keys with terminal-specific sequences, and the mouse.
void SetUpInput(TerminalFrontEnd::State& s, platform::Machine& pc);

// One frame of the front end's work with curses: rendering and input, on State. Its
// functions are defined in the file of the part they belong to.
class Session {
 public:
  Session(TerminalFrontEnd::State& s, platform::Machine& pc) : s_(s), pc_(pc) {}

  // The one wait of the front end (terminal_input.cpp).
  int Wait(bool waiting, const std::function<std::optional<int>(int)>& nextWait);
  // How long a wait may last before a held-back picture is due (terminal_view.cpp).
  int MillisecondsToNextFrame() const;

 private:
  // The curses screen.
  void Render(bool waiting);
  void Suspend();
  void Repaint();
  void RedrawAll();
  void ShowNotice(int columns, int rows);
  void ShowCursor(int visibility);
  int PairFor(const CellStyle& style);
  void DrawCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
  void PutCell(int row, int column, wchar_t glyph, const CellStyle& style, bool alternate = false);

  // The picture view.
  void ShowGraphics(bool waiting);
  void ChooseGraphicsOnce();
  void EnterGraphics();
  void DrawPicture(const platform::Graphics& graphics);
  void DrawTexts(const PictureTextLayout& layout, const PictureView& view);
  void LeaveGraphics();
  void ClearImages();

  // The input pump.
  void TakeSignals(int& delivered);
  TerminalFrontEnd::State::Drained Drain();
  bool WaitForTerminal(int milliseconds);
  void NoteReadable(const TerminalFrontEnd::State::Drained& drained);
  void Break();
  void Apply(std::vector<KeyAction>& actions, TerminalFrontEnd::State::Drained& drained);
  bool Mouse();

  TerminalFrontEnd::State& s_;
  platform::Machine& pc_;
};

}  // namespace terminal

}  // namespace marshwick::frontends
