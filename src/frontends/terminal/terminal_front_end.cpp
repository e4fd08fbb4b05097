#include "frontends/terminal/terminal_front_end.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "frontends/terminal/terminal_parts.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminfo.h"

namespace marshwick::frontends {

namespace {

using terminal::Clock;
using terminal::kAllMotionOff;
using terminal::kKittyDeleteImages;
using terminal::kWaitSliceMs;
using terminal::Session;
using terminal::WriteToTerminal;

// Bells closer together than this ring once.
constexpr auto kBellInterval = std::chrono::milliseconds(150);

// The front end that holds the terminal, for the exit hook.
TerminalFrontEnd* gActive = nullptr;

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
  if (!terminal::OpenTerminalFiles(s, modes, error)) return nullptr;

  const std::string term = termVariable;
  std::string type = terminal::TerminalType(term);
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
  s.tty.utf8 = terminal::LocaleIsUtf8();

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

  terminal::SetUpScreenModes(s);
  s.view.requestedPixels = pixels;
  terminal::SetUpInput(s, pc);
  terminal::SetUpRestoreSequence(s);
  terminal::SetUpGlyphs(s);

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
