#include "frontends/window/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontends/window/screen_pixels.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_mouse.h"
#include "frontends/window/window_signals.h"
#include "platform/cp437.h"

namespace marshwick::frontends {

namespace {

using Clock = std::chrono::steady_clock;

// Blinking cells and the cursor change phase this often (a little under 2 Hz a cycle).
constexpr int kBlinkHalfPeriodMs = 267;
// How long one wait for events lasts when nothing blinks; a signal is taken at the latest
// after this long.
constexpr int kWaitSliceMs = 100;
// The display's frame when SDL does not know its refresh rate.
constexpr int kDefaultRefreshHz = 60;
// The beep: its length, its loudness, and how close together two beeps may come.
constexpr int kToneMs = 120;
constexpr int kToneRate = 22050;
constexpr Sint16 kToneAmplitude = 4000;
constexpr auto kToneInterval = std::chrono::milliseconds(150);

WindowFrontEnd* gActive = nullptr;

struct WindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererCloser {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureCloser {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL itself: its events started by the constructor (without SDL's own signal handlers: the
// front end has its own), shut down with whatever was opened by the destructor.
struct SdlLibrary {
  bool started = false;
  SdlLibrary() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started = SDL_Init(SDL_INIT_EVENTS) == 0;
  }
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Starts SDL's video with the first of drivers that works, and with no other: SDL would
// otherwise settle for a driver that shows nothing. False with the reasons in error.
bool StartVideo(const std::vector<std::string>& drivers, std::string& error) {
  std::string reasons;
  const auto note = [&](const std::string& reason) {
    reasons += (reasons.empty() ? "" : "; ") + reason;
  };
  for (const std::string& driver : drivers) {
    // The display drivers are tried only where their display is named, so that a missing
    // one is not looked for at a default place.
    if (driver == "x11" && !EnvironmentSet("DISPLAY")) {
      note("DISPLAY is not set");
      continue;
    }
    if (driver == "wayland" && !EnvironmentSet("WAYLAND_DISPLAY")) {
      if (drivers.size() == 1) note("WAYLAND_DISPLAY is not set");
      continue;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      const char* current = SDL_GetCurrentVideoDriver();
      if (current != nullptr && driver == current) return true;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      note(driver + " is not available");
      continue;
    }
    std::string reason = SDL_GetError();
    if (driver == "x11") {
      reason = "the display " + std::string(std::getenv("DISPLAY")) + " cannot be opened";
    }
    note(reason);
  }
  error =
      "no window can be opened: " + (reasons.empty() ? std::string("no video driver") : reasons);
  return false;
}

int BlinkPhaseNumber(Clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return static_cast<int>(ms.count() / kBlinkHalfPeriodMs % 2);
}

int MillisecondsToNextBlink(Clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return static_cast<int>(kBlinkHalfPeriodMs - ms.count() % kBlinkHalfPeriodMs) + 1;
}

}  // namespace

struct WindowFrontEnd::State {
  SdlLibrary sdl;  // first in, last out
  bool videoStarted = false;
  bool signalsInstalled = false;
  std::unique_ptr<SDL_Window, WindowCloser> window;
  std::unique_ptr<SDL_Renderer, RendererCloser> renderer;
  std::unique_ptr<SDL_Texture, TextureCloser> texture;
  int textureWidth = 0, textureHeight = 0;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;
  Clock::time_point lastTone{};

  // What the window shows.
  bool redraw = true;
  bool graphicsShown = false;
  std::uint64_t graphicsGeneration = 0;
  int mode = -1;
  std::array<std::uint8_t, platform::kTextBytes> shown{};
  int cursorRow = -1, cursorColumn = -1, cursorStart = -1, cursorEnd = -1;
  bool blinks = false;  // a blinking cell or the cursor is on the screen
  int blinkPhase = -1;
  std::vector<std::uint32_t> pixels;
  int pictureWidth = kTextPixelWidth, pictureHeight = kTextPixelHeight;
  DriverCell pictureCell = kTextDriverCell;

  // Presents come at most once a frame.
  Clock::duration frame = std::chrono::milliseconds(1000 / kDefaultRefreshHz);
  Clock::time_point lastPresent{};
  long long presents = 0;

  MickeyScaler mouse;
  bool hideText = false;  // the next text event belongs to an Alt or Ctrl key already given

  ~State() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    texture.reset();
    renderer.reset();
    window.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (signalsInstalled) window_signals::Uninstall();
  }
};

WindowFrontEnd::WindowFrontEnd(platform::Machine& pc)
    : pc_(pc), state_(std::make_unique<State>()) {}

WindowFrontEnd::~WindowFrontEnd() {
  pc_.mouse.SetPresent(false);
  if (pc_.AttachedFrontEnd() == this) pc_.Attach(nullptr);
  state_.reset();
  gActive = nullptr;
}

SDL_Window* WindowFrontEnd::Window() const {
  return state_->window.get();
}

long long WindowFrontEnd::Presents() const {
  return state_->presents;
}

std::chrono::milliseconds WindowFrontEnd::FrameInterval() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(state_->frame);
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(platform::Machine& pc, std::string& error,
                                                     const WindowOptions& options) {
  if (gActive != nullptr) {
    error = "the window is already open";
    return nullptr;
  }
  std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd(pc));
  State& s = *fe->state_;
  if (!s.sdl.started) {
    error = std::string("SDL cannot start: ") + SDL_GetError();
    return nullptr;
  }
  if (!StartVideo(options.videoDrivers, error)) return nullptr;
  s.videoStarted = true;
  // Twice the VGA size where the display has room for it.
  int scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kFrameWidth &&
      usable.h >= 2 * kFrameHeight) {
    scale = 2;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    s.frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / mode.refresh_rate;
  }
  s.window.reset(SDL_CreateWindow("Marshwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kFrameWidth * scale, kFrameHeight * scale, SDL_WINDOW_RESIZABLE));
  if (!s.window) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(s.window.get(), kFrameWidth, kFrameHeight);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1, 0));
  if (!s.renderer) {
    error = std::string("the window cannot be drawn in: ") + SDL_GetError();
    return nullptr;
  }
  SDL_StartTextInput();
  window_signals::Install();
  s.signalsInstalled = true;
  pc.mouse.SetPresent(true);
  pc.Attach(fe.get());
  gActive = fe.get();
  return fe;
}

void WindowFrontEnd::SetTitle(std::string_view cp437Title) {
  SDL_SetWindowTitle(state_->window.get(), platform::Cp437ToUtf8(cp437Title).c_str());
}

namespace {

// One frame of the front end's work with SDL: rendering and input, on State.
class Session {
 public:
  Session(WindowFrontEnd::State& s, platform::Machine& pc) : s_(s), pc_(pc) {}

  // Shows what changed since the last present. Unless now is set, not sooner than a frame
  // after the last present: what changes meanwhile is shown by a later call.
  void Render(bool now) {
    if (!now && Clock::now() - s_.lastPresent < s_.frame) return;
    const bool graphics = pc_.video.GraphicsMode();
    if (graphics) {
      const platform::Graphics& g = pc_.graphics;
      if (!s_.redraw && s_.graphicsShown && s_.graphicsGeneration == g.Generation()) return;
      if (g.Pixels().size() != static_cast<std::size_t>(g.Width()) * g.Height()) return;
      DrawGraphicsScreen(g, s_.pixels);
      Show(g.Width(), g.Height(), kGraphicsDriverCell);
      s_.graphicsShown = true;
      s_.graphicsGeneration = g.Generation();
      s_.blinks = false;
      return;
    }
    if (!pc_.video.DisplayEnabled()) return;
    const platform::TextVideo& video = pc_.video;
    const int phase = BlinkPhaseNumber(Clock::now());
    const bool changed =
        s_.redraw || s_.graphicsShown || s_.mode != video.Mode() ||
        std::memcmp(s_.shown.data(), video.Memory(), s_.shown.size()) != 0 ||
        s_.cursorRow != video.CursorRow() || s_.cursorColumn != video.CursorColumn() ||
        s_.cursorStart != video.CursorStartLine() || s_.cursorEnd != video.CursorEndLine() ||
        (s_.blinks && phase != s_.blinkPhase);
    if (!changed) return;
    std::memcpy(s_.shown.data(), video.Memory(), s_.shown.size());
    s_.mode = video.Mode();
    s_.cursorRow = video.CursorRow();
    s_.cursorColumn = video.CursorColumn();
    s_.cursorStart = video.CursorStartLine();
    s_.cursorEnd = video.CursorEndLine();
    s_.blinkPhase = phase;
    s_.blinks = AnyCellBlinks(video) ||
                (video.CursorVisible() &&
                 CursorScanLines(video.CursorStartLine(), video.CursorEndLine()).has_value());
    DrawTextScreen(video, phase == 0, phase == 0, s_.pixels);
    Show(kTextPixelWidth, kTextPixelHeight, kTextDriverCell);
    s_.graphicsShown = false;
  }

  // Handles every event waiting; returns how many reached the PC as input.
  int Drain() {
    int delivered = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) delivered += Handle(event);
    TakeSignals();
    return delivered;
  }

  // Waits up to milliseconds for an event and handles it with any others waiting.
  int WaitAndDrain(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(milliseconds, 1)) != 1) {
      TakeSignals();
      return 0;
    }
    return Handle(event) + Drain();
  }

  // How long a wait may last before the blink phase changes what is shown.
  int WaitSlice() const {
    return s_.blinks ? std::min(kWaitSliceMs, MillisecondsToNextBlink(Clock::now())) : kWaitSliceMs;
  }

 private:
  void TakeSignals() {
    if (window_signals::TakeShutdownRequest()) pc_.RequestShutdown();
  }

  void Show(int width, int height, DriverCell cell) {
    SDL_Renderer* renderer = s_.renderer.get();
    if (!s_.texture || s_.textureWidth != width || s_.textureHeight != height) {
      s_.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height));
      s_.textureWidth = width;
      s_.textureHeight = height;
    }
    if (!s_.texture) return;
    SDL_UpdateTexture(s_.texture.get(), nullptr, s_.pixels.data(),
                      width * static_cast<int>(sizeof(std::uint32_t)));
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const WindowPlacement place = PlacePicture(outputWidth, outputHeight, width, height);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, s_.texture.get(), nullptr, &target);
    SDL_RenderPresent(renderer);
    s_.redraw = false;
    s_.lastPresent = Clock::now();
    ++s_.presents;
    s_.pictureWidth = width;
    s_.pictureHeight = height;
    s_.pictureCell = cell;
  }

  // The pointer's position in the window as a pixel of the picture shown.
  PicturePoint PointerPixel(int x, int y) const {
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(s_.renderer.get(), &outputWidth, &outputHeight);
    SDL_GetWindowSize(s_.window.get(), &windowWidth, &windowHeight);
    if (windowWidth > 0 && windowHeight > 0) {
      x = x * outputWidth / windowWidth;
      y = y * outputHeight / windowHeight;
    }
    return PicturePixelAt(
        PlacePicture(outputWidth, outputHeight, s_.pictureWidth, s_.pictureHeight), x, y);
  }

  int Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        pc_.RequestShutdown();
        return 0;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          pc_.RequestShutdown();
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
          s_.mouse.Forget();
        } else {
          s_.redraw = true;  // exposed, resized: draw it all again
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s_.mouse.Forget();
        }
        return 0;
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        s_.hideText = WindowKeyHidesText(key.sym, key.mod);
        const std::optional<KeyAction> action = WindowKeyAction(key.sym, key.mod);
        return action ? Apply(*action) : 0;
      }
      case SDL_TEXTINPUT: {
        if (s_.hideText) {
          s_.hideText = false;
          return 0;
        }
        std::vector<KeyAction> actions;
        TextKeyActions(event.text.text, actions);
        int delivered = 0;
        for (const KeyAction& action : actions) delivered += Apply(action);
        return delivered;
      }
      case SDL_MOUSEMOTION: {
        const PicturePoint at = PointerPixel(event.motion.x, event.motion.y);
        const Mickeys moved =
            s_.mouse.MoveTo(at.x, at.y, s_.pictureCell, pc_.mouse.MickeysPerEightPixelsX(),
                            pc_.mouse.MickeysPerEightPixelsY());
        if (moved.x == 0 && moved.y == 0) return 0;
        pc_.mouse.Move(moved.x, moved.y);
        pc_.NoteMouseActivity();
        return 1;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        platform::MouseButton button = platform::MouseButton::kLeft;
        if (event.button.button == SDL_BUTTON_RIGHT) {
          button = platform::MouseButton::kRight;
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
          button = platform::MouseButton::kMiddle;
        } else if (event.button.button != SDL_BUTTON_LEFT) {
          return 0;
        }
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          pc_.mouse.Press(button);
        } else {
          pc_.mouse.Release(button);
        }
        pc_.NoteMouseActivity();
        return 1;
      }
      default:
        return 0;
    }
  }

  int Apply(const KeyAction& action) {
    switch (action.kind) {
      case KeyAction::Kind::kPlain:
        pc_.keyboard.PushPlain(action.code);
        return 1;
      case KeyAction::Kind::kExtended:
        pc_.keyboard.PushExtended(action.code);
        return 1;
      case KeyAction::Kind::kBreak:
        pc_.RequestBreak();
        return 1;
      default:
        return 0;
    }
  }

  WindowFrontEnd::State& s_;
  platform::Machine& pc_;
};

}  // namespace

void WindowFrontEnd::Pump(bool wait) {
  Session session(*state_, pc_);
  int delivered = session.Drain();
  if (!wait) {
    session.Render(false);
    return;
  }
  // The program waits: the screen is shown as it is now, and again whenever it changes
  // (blinking) while the wait lasts.
  session.Render(true);
  while (delivered == 0 && !pc_.ShutdownRequested()) {
    delivered += session.WaitAndDrain(session.WaitSlice());
    session.Render(true);
  }
}

void WindowFrontEnd::Sleep(int milliseconds) {
  Session session(*state_, pc_);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  session.Drain();
  session.Render(true);
  while (!pc_.ShutdownRequested() && !pc_.BreakPending()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    session.WaitAndDrain(static_cast<int>(std::min<long long>(left, session.WaitSlice())));
    session.Render(true);
  }
}

void WindowFrontEnd::Tone(int hertz) {
  State& s = *state_;
  if (hertz <= 0) return;
  const Clock::time_point now = Clock::now();
  if (now - s.lastTone < kToneInterval) return;
  s.lastTone = now;
  if (!s.audioTried) {
    // Audio is opened at the first beep; without it the beep is silent.
    s.audioTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kToneRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
  }
  if (s.audio == 0) return;
  // A square wave of the tone's pitch.
  std::vector<Sint16> samples(static_cast<std::size_t>(kToneRate * kToneMs / 1000));
  const int halfPeriod = std::max(1, kToneRate / (2 * std::min(hertz, kToneRate / 2)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (static_cast<int>(i) / halfPeriod) % 2 == 0 ? kToneAmplitude : -kToneAmplitude;
  }
  SDL_ClearQueuedAudio(s.audio);
  SDL_QueueAudio(s.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(s.audio, 0);
}

}  // namespace marshwick::frontends
