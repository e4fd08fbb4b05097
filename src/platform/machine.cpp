#include "platform/machine.h"

#include <cstdio>
#include <memory>

#include "platform/program_ending.h"

namespace marshwick::platform {

namespace {
std::unique_ptr<Machine>& Slot() {
  static std::unique_ptr<Machine> machine;
  return machine;
}
// The machine, made at the first use unless ResetPc made it first: a batch command that
// resets it before its first use builds one machine, not two (each zeroes a framebuffer).
std::unique_ptr<Machine>& Instance() {
  static const bool made = [] {
    if (!Slot()) Slot() = std::make_unique<Machine>();
    return true;
  }();
  static_cast<void>(made);
  return Slot();
}
}  // namespace

Machine& Pc() {
  return *Instance();
}

void ResetPc() {
  // The old machine goes first, so that the new one may take its memory.
  Slot().reset();
  Slot() = std::make_unique<Machine>();
}

void Machine::Poll() {
  if (frontEnd_ != nullptr) frontEnd_->Pump(false);
}

void Machine::WaitForInput() {
  mouseActivity_ = false;
  if (keyboard.KeyWaiting()) return;
  if (!shutdownRequested_ && frontEnd_ != nullptr) {
    frontEnd_->Pump(true);
    if (keyboard.KeyWaiting() || mouseActivity_) return;
  }
  if (!shutdownRequested_ && frontEnd_ != nullptr) return;
  // Shutdown (or no front end at all): answer with Escape until the program has unwound.
  if (++shutdownKeys_ > kShutdownKeyLimit) {
    throw ProgramEnding{3, "marshwick: the program did not end after the quit request\n"};
  }
  keyboard.PushPlain(27);
}

void Machine::Delay(int milliseconds) {
  if (frontEnd_ != nullptr) {
    frontEnd_->Sleep(milliseconds);
  }
  clock.Advance(milliseconds);
}

void Machine::Tone(int hertz) {
  if (frontEnd_ != nullptr) frontEnd_->Tone(hertz);
}

void FrontEnd::WriteConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Machine::WriteConsole(std::string_view text) {
  if (frontEnd_ != nullptr) {
    frontEnd_->WriteConsole(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void Machine::RequestBreak() {
  if (breakHandlerInstalled_) {
    breakPending_ = true;
  } else {
    RequestShutdown();
  }
}

}  // namespace marshwick::platform
