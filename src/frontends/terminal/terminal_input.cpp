#include <poll.h>

#include <algorithm>
#include <cstring>

#include "frontends/terminal/terminal_parts.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminfo.h"

namespace marshwick::frontends::terminal {

namespace {

// Reads that find the terminal readable but yield nothing: after this many it has gone.
constexpr int kDeadTerminalReads = 100;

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

}  // namespace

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

// The one wait of the front end: takes the signals, shows the screen and takes the input
// that is there; then, as long as nextWait (given the events delivered so far) names a
// time, waits that long for the terminal and does all of it again. Returns the key and
// mouse events delivered to the PC.
int Session::Wait(bool waiting, const std::function<std::optional<int>(int)>& nextWait) {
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

// After the terminal said it was readable: a terminal that keeps saying so without
// giving anything has reached its end.
void Session::NoteReadable(const TerminalFrontEnd::State::Drained& drained) {
  if (drained.units > 0) {
    s_.pump.deadReads = 0;
  } else if (++s_.pump.deadReads >= kDeadTerminalReads) {
    pc_.RequestShutdown();
  }
}

void Session::TakeSignals(int& delivered) {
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

// Reads what curses has without waiting and gives it to the PC.
TerminalFrontEnd::State::Drained Session::Drain() {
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
bool Session::WaitForTerminal(int milliseconds) {
  pollfd fd{s_.tty.inputFd, POLLIN, 0};
  const int ready = poll(&fd, 1, std::max(milliseconds, 0));
  if (ready <= 0) return false;
  if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    pc_.RequestShutdown();  // the terminal has gone
    return false;
  }
  return true;
}

// Ctrl-C: a break request for the program; while the screen cannot be shown, the way out.
void Session::Break() {
  if (s_.tty.tooSmall) {
    pc_.RequestShutdown();
  } else {
    pc_.RequestBreak();
  }
}

void Session::Apply(std::vector<KeyAction>& actions, TerminalFrontEnd::State::Drained& drained) {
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

bool Session::Mouse() {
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

}  // namespace marshwick::frontends::terminal
