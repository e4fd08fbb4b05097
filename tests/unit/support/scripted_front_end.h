// A front end for unit tests: each time the program waits for input it runs the next step,
// which pushes keys or mouse events, or looks at the screen.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/machine.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick::testing {

class ScriptedFrontEnd : public platform::FrontEnd {
 public:
  using Step = std::function<void(platform::Machine&)>;

  ScriptedFrontEnd() {
    platform::ResetPc();
    TextScreenReset();
    PickListReset();
    platform::Pc().mouse.SetPresent(true);
    platform::Pc().Attach(this);
    MouseInit(0x55);
  }
  ~ScriptedFrontEnd() override { platform::Pc().Attach(nullptr); }
  ScriptedFrontEnd(const ScriptedFrontEnd&) = delete;
  ScriptedFrontEnd& operator=(const ScriptedFrontEnd&) = delete;

  void Pump(bool wait) override {
    if (!wait) return;
    // Inspection steps run at once; the first input step ends the pump.
    while (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      const auto& pc = platform::Pc();
      const bool hadKey = pc.keyboard.KeyWaiting();
      step(platform::Pc());
      if (inputGiven_ || (!hadKey && pc.keyboard.KeyWaiting())) {
        inputGiven_ = false;
        return;
      }
    }
    platform::Pc().RequestShutdown();
  }
  void Sleep(int) override {}
  void Tone(int) override { ++tones; }

  ScriptedFrontEnd& Key(int code) {
    steps_.push_back([code](platform::Machine& pc) { pc.keyboard.PushPlain(code); });
    return *this;
  }
  ScriptedFrontEnd& Extended(int code) {
    steps_.push_back([code](platform::Machine& pc) { pc.keyboard.PushExtended(code); });
    return *this;
  }
  ScriptedFrontEnd& Type(const std::string& text) {
    for (char c : text) Key(static_cast<unsigned char>(c));
    return *this;
  }
  ScriptedFrontEnd& Mouse(int dx, int dy) {
    steps_.push_back([this, dx, dy](platform::Machine& pc) {
      pc.mouse.Move(dx, dy);
      inputGiven_ = true;
    });
    return *this;
  }
  ScriptedFrontEnd& Click(platform::MouseButton button) {
    steps_.push_back([this, button](platform::Machine& pc) {
      pc.mouse.Press(button);
      pc.mouse.Release(button);
      inputGiven_ = true;
    });
    return *this;
  }
  // Runs when the program next waits for input, before the following step.
  ScriptedFrontEnd& Look(std::function<void()> look) {
    steps_.push_back([look = std::move(look)](platform::Machine&) { look(); });
    return *this;
  }

  int tones = 0;

 private:
  std::deque<Step> steps_;
  bool inputGiven_ = false;
};

// The text of screen row `row` from column `column`, `length` cells long.
inline std::string ScreenRow(int row, int column = 0, int length = 80) {
  std::string out;
  for (int c = column; c < column + length && c < 80; ++c) {
    out += static_cast<char>(platform::Pc().video.CharAt(row, c));
  }
  return out;
}

inline int AttrAt(int row, int column) {
  return platform::Pc().video.AttrAt(row, column);
}

}  // namespace marshwick::testing
