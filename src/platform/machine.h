// The virtual PC that the program runs on: text video, graphics adapter, keyboard, mouse,
// clock and speaker, shown and fed by one front end. Blocking calls (waiting for input,
// delays) pump the front end, which renders what changed and turns its input events into keys
// and mouse events.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_video.h"

namespace marshwick::platform {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows what changed and turns pending input into keys and mouse events. With wait set it
  // blocks until at least one input event has arrived (or a shutdown has been requested).
  virtual void Pump(bool wait) = 0;
  // Lets the given time pass, showing changes meanwhile.
  virtual void Sleep(int milliseconds) = 0;
  // The speaker's tone; front ends ring a bell.
  virtual void Tone(int /*hertz*/) {}
  // Text for standard output. A front end that owns the terminal holds it back until the
  // terminal is given back, so that it stays readable.
  virtual void WriteConsole(std::string_view text);
  // A title for the program's window (code page 437): the place and the date. Front ends
  // without a title of their own ignore it.
  virtual void SetTitle(std::string_view /*cp437Title*/) {}
};

class Machine {
 public:
  Machine() = default;
  // The graphics adapter points at this machine's video: a copy would point at the original.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  TextVideo video;
  // Switches video between its text mode and the adapter's graphics mode.
  Graphics graphics{&video};
  KeyQueue keyboard;
  MouseDriver mouse;
  Clock clock;

  void Attach(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  FrontEnd* AttachedFrontEnd() const { return frontEnd_; }

  // Shows changes and gathers input without waiting.
  void Poll();
  // Waits until a key or a mouse event is there. After a shutdown request it supplies Escape
  // keys instead, so that every dialogue unwinds to the main menu and the program quits.
  void WaitForInput();
  // A delay: the time passes on the clock (virtual or real) while the front end is pumped.
  void Delay(int milliseconds);
  void Tone(int hertz);
  // Standard output, through the front end.
  void WriteConsole(std::string_view text);
  // The window's title, through the front end.
  void SetTitle(std::string_view cp437Title) {
    if (frontEnd_ != nullptr) frontEnd_->SetTitle(cp437Title);
  }

  // Ctrl-C / Ctrl-Break. While a break handler is installed (the chart runs) it becomes a
  // pending break request; otherwise it asks the program to end in order.
  void RequestBreak();
  void InstallBreakHandler() { breakHandlerInstalled_ = true; }
  void RemoveBreakHandler() {
    breakHandlerInstalled_ = false;
    breakPending_ = false;
  }
  bool BreakPending() const { return breakPending_; }
  void ClearBreak() { breakPending_ = false; }

  // Orderly end of the program (end of a script, SIGTERM, SIGHUP, Ctrl-C outside the chart).
  void RequestShutdown() { shutdownRequested_ = true; }
  bool ShutdownRequested() const { return shutdownRequested_; }
  // How many Escape keys a shutdown may supply before the program is given up as stuck.
  static constexpr int kShutdownKeyLimit = 1000;

  // A mouse event arrived since the last call (the front end sets it; WaitForInput clears it).
  void NoteMouseActivity() { mouseActivity_ = true; }

 private:
  FrontEnd* frontEnd_ = nullptr;
  bool breakHandlerInstalled_ = false;
  bool breakPending_ = false;
  bool shutdownRequested_ = false;
  bool mouseActivity_ = false;
  int shutdownKeys_ = 0;
};

// The one virtual PC of the process.
Machine& Pc();
// Replaces it by a fresh one (tests, and the start of a run).
void ResetPc();

}  // namespace marshwick::platform
