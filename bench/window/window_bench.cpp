// What the window costs the user: from pressing C until the whole chart is on the window
// (computed, drawn and presented), and from a key until a changed text screen is presented.
// The chart's own 500 ms pause before it draws is not counted (it is reported as wait_ms).
// On the display named by DISPLAY when there is one (run it under Xvfb to measure X11),
// otherwise on SDL's offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../june_chart.h"
#include "chart/chart.h"
#include "frontends/window/window_front_end.h"
#include "locations/place_database.h"
#include "platform/machine.h"

namespace {

using namespace marshwick;

void PushEscape() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&event);
}

// The window; the user presses Escape as soon as the program waits for a key.
class Window final : public platform::FrontEnd {
 public:
  explicit Window(std::string& error) {
    frontends::WindowOptions options;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      ::setenv("SDL_RENDER_DRIVER", "software", 1);
      ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
      options.videoDrivers = {"offscreen"};
    } else {
      options.videoDrivers = {"x11"};
    }
    window_ = frontends::WindowFrontEnd::Open(platform::Pc(), error, options);
    if (window_) platform::Pc().Attach(this);
  }
  ~Window() override {
    if (window_) platform::Pc().Attach(window_.get());
  }
  bool Ok() const { return window_ != nullptr; }
  long long Presents() const { return window_->Presents(); }

  using Clock = std::chrono::steady_clock;
  // Starts timing: until the program first waits for a key (the screen is then presented),
  // without the time it sleeps.
  void StartTiming() {
    start_ = Clock::now();
    shown_.reset();
    slept_ = {};
  }
  double SecondsToShown() const {
    return std::chrono::duration<double>(shown_.value_or(Clock::now()) - start_ - slept_).count();
  }
  double SecondsSlept() const { return std::chrono::duration<double>(slept_).count(); }

  void Pump(bool wait) override {
    if (wait) PushEscape();
    window_->Pump(wait);
    if (wait && !shown_) shown_ = Clock::now();
  }
  void Sleep(int milliseconds) override {
    const Clock::time_point start = Clock::now();
    window_->Sleep(milliseconds);
    if (!shown_) slept_ += Clock::now() - start;
  }

 private:
  std::unique_ptr<frontends::WindowFrontEnd> window_;
  Clock::time_point start_{};
  std::optional<Clock::time_point> shown_;
  Clock::duration slept_{};
};

using bench::JuneChart;

void BM_ChartOnTheWindow(benchmark::State& state) {
  platform::ResetPc();
  std::string error;
  Window window(error);
  if (!window.Ok()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const ChartInputs inputs =
      JuneChart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
  const long long before = window.Presents();
  double slept = 0;
  const auto chart = std::make_unique<ChartState>();
  for (auto _ : state) {
    window.StartTiming();
    ShowPredictionChart(*chart, inputs);
    state.SetIterationTime(window.SecondsToShown());
    slept += window.SecondsSlept();
    while (platform::Pc().keyboard.KeyWaiting()) platform::Pc().keyboard.ReadByte();
  }
  state.counters["presents"] = benchmark::Counter(static_cast<double>(window.Presents() - before),
                                                  benchmark::Counter::kAvgIterations);
  state.counters["wait_ms"] = benchmark::Counter(slept * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChartOnTheWindow)
    ->ArgNames({"region", "area", "place"})
    ->Args({0, 1, 16})  // inland
    ->Args({7, 4, 6})   // coastal, with the tide
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

void BM_KeyToTextOnTheWindow(benchmark::State& state) {
  platform::ResetPc();
  std::string error;
  Window window(error);
  if (!window.Ok()) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform::Machine& pc = platform::Pc();
  int n = 0;
  for (auto _ : state) {
    pc.video.SetCursorPosition(12, n % 80);
    pc.video.WriteCells(static_cast<std::uint8_t>('A' + n % 26), 0x6F, 1);
    ++n;
    pc.WaitForInput();  // presents the change, then takes the key
    while (pc.keyboard.KeyWaiting()) pc.keyboard.ReadByte();
  }
}
BENCHMARK(BM_KeyToTextOnTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
