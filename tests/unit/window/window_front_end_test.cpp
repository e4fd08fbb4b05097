// The window front end in this process, on SDL's offscreen video driver: events pushed into
// SDL's queue reach the PC, and the window shows the cells in their colours.
#include "frontends/window/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontends/window/screen_pixels.h"

namespace marshwick::frontends {
namespace {

// SDL's offscreen video with the software renderer, which keeps the last frame readable after
// it was presented. Without framebuffer acceleration SDL does not load Mesa's EGL for the
// window's surface, whose allocations outlive SDL_Quit and would read as leaks.
void UseOffscreenVideo() {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}
// The variables belong to the whole process and would reach later tests, so this list has to match
// the one in UseOffscreenVideo.
void ForgetOffscreenVideo() {
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_RENDER_DRIVER");
  ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// The offscreen driver has to be asked for by name: with the default options Open refuses to run
// on it, as WithoutADisplayNoWindowOpens checks.
WindowOptions OffscreenWindow() {
  WindowOptions options;
  options.videoDrivers = {"offscreen"};
  return options;
}

// Gives each test a PC and an open window of its own. Tests push events into SDL's queue, let Pump
// carry them to pc_, then look at pc_ or at the window's pixels.
class WindowFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before Open, because SDL reads these variables when it starts its video and creates
    // the renderer.
    UseOffscreenVideo();
    std::string error;
    frontEnd_ = WindowFrontEnd::Open(pc_, error, OffscreenWindow());
    // A skip in SetUp also skips the test body, so the tests use frontEnd_ without a null check.
    // TearDown still runs, and resetting an empty pointer does nothing.
    if (!frontEnd_) GTEST_SKIP() << "SDL cannot open an offscreen window: " << error;
  }
  void TearDown() override {
    // The window closes while its PC still exists and before the environment changes under SDL.
    frontEnd_.reset();
    ForgetOffscreenVideo();
  }

  Uint32 WindowId() const { return SDL_GetWindowID(frontEnd_->Window()); }

  // Queues a press without a release. SDL_PushEvent returns 1 when the event was queued, 0 when a
  // filter dropped it and a negative value on failure.
  void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // SDL delivers typed characters as events apart from the key presses, so a test that imitates a
  // real keystroke pushes both. The text is copied into the event's fixed array and cut off if too
  // long.
  void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  void PushButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = WindowId();
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  // The program waits for a key, which comes: the screen is shown as it is.
  void ShowAsTheProgramWaits() {
    // The waiting Pump needs a key to return with; without one it would block.
    PushKey(SDLK_ESCAPE);
    frontEnd_->Pump(true);
    // Throws away the Escape, so that it does not turn up in a later check of the keyboard.
    QueuedBytes();
  }

  // Empties the keyboard queue. An extended key shows up as two bytes, 0 and then its code: Down
  // is 0, 80.
  std::vector<int> QueuedBytes() {
    std::vector<int> bytes;
    while (pc_.keyboard.KeyWaiting()) bytes.push_back(pc_.keyboard.ReadByte());
    return bytes;
  }

  // What the window shows, as 0xRRGGBB.
  struct Shown {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Rows lie one after another without padding, and the mask drops the alpha byte. The caller
    // keeps x and y inside the window.
    std::uint32_t At(int x, int y) const {
      return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] &
             0xFFFFFF;
    }
  };
  // Reads the renderer's output after the frame was presented, which works because
  // UseOffscreenVideo chose the software renderer.
  Shown ReadBack() {
    Shown shown;
    SDL_Renderer* renderer = SDL_GetRenderer(frontEnd_->Window());
    SDL_GetRendererOutputSize(renderer, &shown.width, &shown.height);
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    // Each pixel is one 32-bit value, hence a pitch of 4 bytes times the width. On failure the
    // test is marked failed and the picture still has its full size, so At stays within bounds.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(),
                             shown.width * 4) != 0) {
      ADD_FAILURE() << SDL_GetError();
    }
    return shown;
  }

  // The colour the window shows at the middle of a text cell, as 0xRRGGBB.
  std::uint32_t CellColour(int row, int column) {
    const Shown shown = ReadBack();
    const WindowPlacement place =
        PlacePicture(shown.width, shown.height, kTextPixelWidth, kTextPixelHeight);
    // Column 10 has its middle at picture pixel 10 * 8 + 4 = 84; at scale 2 that is 168 pixels
    // right of the picture's left edge. Downwards, rowRepeat stretches the picture further.
    const int x = place.x + (column * 8 + 4) * place.scale;
    const int y = place.y + (row * 16 + 8) * place.scale * place.rowRepeat;
    return shown.At(x, y);
  }

  // Declared before frontEnd_, so it is destroyed after it: the front end works on this PC for as
  // long as it lives.
  platform::Machine pc_;
  std::unique_ptr<WindowFrontEnd> frontEnd_;
};

TEST_F(WindowFrontEndTest, KeysAndTextReachTheKeyboardAsPcCodes) {
  PushText("h");
  PushKey(SDLK_DOWN);
  PushKey(SDLK_RETURN);
  PushKey(SDLK_x, KMOD_LALT);
  PushText("x");  // the text of Alt+X, which is not a key of its own
  PushKey(SDLK_F1);
  PushText("\xC3\xA9");
  frontEnd_->Pump(false);
  // In order: h, Down (0, 80), Return (13), Alt+X (0, 45), F1 (0, 59) and é, which is byte 130 in
  // code page 437. The x pushed after Alt+X leaves no byte.
  EXPECT_EQ(QueuedBytes(), (std::vector<int>{'h', 0, 80, 13, 0, 45, 0, 59, 130}));
  EXPECT_FALSE(pc_.ShutdownRequested());
}

TEST_F(WindowFrontEndTest, AWaitingPumpReturnsWithTheFirstKey) {
  PushKey(SDLK_ESCAPE);
  frontEnd_->Pump(true);
  EXPECT_EQ(QueuedBytes(), (std::vector<int>{27}));
}

TEST_F(WindowFrontEndTest, CtrlCIsABreakDuringTheChart) {
  // With a handler installed the break stays pending for the program to find, and the PC is not
  // asked to shut down.
  pc_.InstallBreakHandler();
  PushKey(SDLK_c, KMOD_LCTRL);
  PushText("c");
  frontEnd_->Pump(true);
  EXPECT_TRUE(pc_.BreakPending());
  // Neither the press nor its text may leave a byte behind, yet the waiting Pump has returned: a
  // break ends the wait as a key does.
  EXPECT_FALSE(pc_.keyboard.KeyWaiting());
  EXPECT_FALSE(pc_.ShutdownRequested());
}

TEST_F(WindowFrontEndTest, ClosingTheWindowAsksForAShutdown) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = WindowId();
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  frontEnd_->Pump(true);  // returns although no key came
  EXPECT_TRUE(pc_.ShutdownRequested());
}

TEST_F(WindowFrontEndTest, TheQuitEventAsksForAShutdown) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  frontEnd_->Sleep(5000);  // cut short by the shutdown
  EXPECT_TRUE(pc_.ShutdownRequested());
}

TEST_F(WindowFrontEndTest, PointerMovesAndButtonsReachTheMouseDriver) {
  ASSERT_TRUE(pc_.mouse.Present());
  pc_.mouse.Reset();
  // 48 mickeys per text cell, which is 8 pixels wide and 16 high.
  pc_.mouse.SetMickeyRatio(48, 48);
  std::vector<std::uint16_t> conditions;
  pc_.mouse.SetEventHandler(
      0x7F, [&](const platform::MouseRegisters& r) { conditions.push_back(r.condition); });
  int width = 0, height = 0;
  SDL_GetWindowSize(frontEnd_->Window(), &width, &height);
  const WindowPlacement place = PlacePicture(width, height, kTextPixelWidth, kTextPixelHeight);
  // Two cells right and five rows down, in the window's pixels.
  PushMotion(width / 2, height / 2);
  // The first motion only sets the starting point. This one moves 16 picture pixels right, 2
  // columns * 48 = 96 mickeys, and 80 down, 5 rows * 48 = 240. Multiplying by the scale turns
  // picture pixels into window pixels.
  PushMotion(width / 2 + 16 * place.scale, height / 2 + 80 * place.scale);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  frontEnd_->Pump(false);
  int dx = 0, dy = 0;
  pc_.mouse.ReadMotionCounters(dx, dy);
  EXPECT_EQ(dx, 96);
  EXPECT_EQ(dy, 240);
  // Motion may call the handler too, so only the last two calls are looked at; this check keeps
  // size() - 2 from wrapping around.
  ASSERT_GE(conditions.size(), 2u);
  EXPECT_EQ(conditions[conditions.size() - 2] & platform::mouse_event::kLeftPressed,
            platform::mouse_event::kLeftPressed);
  EXPECT_EQ(conditions.back() & platform::mouse_event::kLeftReleased,
            platform::mouse_event::kLeftReleased);
}

TEST_F(WindowFrontEndTest, TheWindowShowsTheCellsInTheirColours) {
  // Bit 5 of the start line hides the cursor, as on a VGA, so it cannot add pixels to the cells.
  pc_.video.SetCursorShape(0x20, 0);
  pc_.video.SetCursorPosition(3, 10);
  // The attribute holds the background in its high half and the foreground in its low half: 0x1E
  // is colour 14 on colour 1.
  pc_.video.WriteCells(219, 0x1E, 1);  // a full block: the foreground
  pc_.video.SetCursorPosition(3, 11);
  pc_.video.WriteCells(' ', 0x1E, 1);  // a blank: the background
  ShowAsTheProgramWaits();
  EXPECT_EQ(CellColour(3, 10), platform::kPcPalette[14]);
  EXPECT_EQ(CellColour(3, 11), platform::kPcPalette[1]);
  EXPECT_EQ(CellColour(0, 0), platform::kPcPalette[0]);
  // A change is shown when the program next waits.
  pc_.video.SetCursorPosition(3, 10);
  pc_.video.WriteCells(219, 0x0C, 1);
  ShowAsTheProgramWaits();
  EXPECT_EQ(CellColour(3, 10), platform::kPcPalette[12]);
}

TEST_F(WindowFrontEndTest, GraphicsModeShowsTheFramebuffer) {
  pc_.graphics.RegisterDriver(platform::gfx::kEgaVgaDriver);
  pc_.graphics.Open();
  ASSERT_EQ(pc_.graphics.Result(), platform::gfx::kOk);
  pc_.graphics.SetFillStyle(1, 13);  // solid
  pc_.graphics.Bar(0, 0, 639, 479);
  ShowAsTheProgramWaits();
  // The middle of this cell is picture pixel (324, 200), well inside the bar and away from any
  // border.
  EXPECT_EQ(CellColour(12, 40), platform::kPcPalette[13]);
  pc_.graphics.Close();
  ShowAsTheProgramWaits();
  EXPECT_EQ(CellColour(12, 40), platform::kPcPalette[0]);  // the text screen again
}

TEST(WindowFrontEndSignals, SignalsAskForAShutdownAndEndTheWait) {
  struct sigaction before {};
  // With no new action given, sigaction only reports the current one. It has to be asked before
  // the first window opens.
  sigaction(SIGHUP, nullptr, &before);
  UseOffscreenVideo();
  // Every signal gets a new PC and window, so a shutdown asked for by one cannot pass for the
  // next.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    platform::Machine pc;
    std::string error;
    auto frontEnd = WindowFrontEnd::Open(pc, error, OffscreenWindow());
    if (!frontEnd) {
      ForgetOffscreenVideo();
      GTEST_SKIP() << "SDL cannot open an offscreen window: " << error;
    }
    std::raise(signal);    // the process lives on: the handler only takes note
    frontEnd->Pump(true);  // returns although no key came
    EXPECT_TRUE(pc.ShutdownRequested()) << signal;
  }
  // Closed, the window leaves the signals as they were.
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
  ForgetOffscreenVideo();
}

TEST_F(WindowFrontEndTest, TheTitleNamesThePlaceAndTheDateInUtf8) {
  frontEnd_->SetTitle("Marshwick: Ch\x82lan, June 21, 1994");
  // Byte 0x82 is é in code page 437 and C3 A9 in UTF-8. The hex escapes end at the l, which is not
  // a hex digit.
  EXPECT_STREQ(SDL_GetWindowTitle(frontEnd_->Window()), "Marshwick: Ch\xC3\xA9lan, June 21, 1994");
}

TEST_F(WindowFrontEndTest, ChangesArePresentedAtMostOnceAFrameAndAllBeforeAWait) {
  // Shows what is still outstanding from opening, so that it is not counted below.
  frontEnd_->Pump(false);
  const long long before = frontEnd_->Presents();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 400; ++i) {
    // Row and column repeat together only after 400 steps, so each write lands on a cell not used
    // before, and colours 1 to 15 make each one a visible change.
    pc_.video.SetCursorPosition(i % 25, i % 80);
    pc_.video.WriteCells(219, static_cast<std::uint8_t>(1 + i % 15), 1);
    frontEnd_->Pump(false);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Dividing two durations gives a whole number, rounded down; the extra one below allows for the
  // frame already begun. With a 16 ms interval, 50 ms would give 3 frames and at most 4 presents.
  const long long frames = elapsed / frontEnd_->FrameInterval();
  EXPECT_LE(frontEnd_->Presents() - before, frames + 1);
  // The last change is on the window once the program waits for a key.
  PushKey(SDLK_ESCAPE);
  frontEnd_->Pump(true);
  // The last write, i = 399, went to row 24, column 79, in colour 1 + 9 = 10.
  EXPECT_EQ(CellColour(399 % 25, 399 % 80), platform::kPcPalette[1 + 399 % 15]);
}

TEST_F(WindowFrontEndTest, ThePictureIsScaledByWholeNumbersAndLetterboxed) {
  pc_.video.SetCursorShape(0x20, 0);
  for (int row = 0; row < platform::kTextRows; ++row) {
    const std::string text = "Set the date \xC9\xCD\xBB \xB0\xB1\xB2";
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Each row starts one column further right, so the rows differ and a shifted picture is
      // noticed. The 20 characters end at column 43 at most.
      pc_.video.SetCursorPosition(row, static_cast<int>(i) + row);
      pc_.video.WriteCells(static_cast<std::uint8_t>(text[i]), 0x1E, 1);
    }
  }
  std::vector<std::uint32_t> source;
  // The expected picture, unscaled and drawn without the window. Every window pixel is then traced
  // back to one of its pixels.
  DrawTextScreen(pc_.video, true, false, source);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{640, 480}, Size{1280, 960}, Size{1000, 1000}, Size{1500, 900}}) {
    SDL_SetWindowSize(frontEnd_->Window(), size.width, size.height);
    // The waiting Pump presents the picture at the new size before the pixels are read.
    PushKey(SDLK_ESCAPE);
    frontEnd_->Pump(true);
    const Shown shown = ReadBack();
    ASSERT_EQ(shown.width, size.width);
    ASSERT_EQ(shown.height, size.height);
    const WindowPlacement place =
        PlacePicture(shown.width, shown.height, kTextPixelWidth, kTextPixelHeight);
    // Counted rather than checked one by one, since a window holds up to 1,350,000 pixels.
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const PicturePoint p = PicturePixelAt(place, x, y);
        const bool inside = p.x >= 0 && p.y >= 0 && p.x < kTextPixelWidth && p.y < kTextPixelHeight;
        // Window pixels outside the picture belong to the border and must be black.
        const std::uint32_t want =
            inside ? source[static_cast<std::size_t>(p.y * kTextPixelWidth + p.x)] & 0xFFFFFF : 0;
        if (shown.At(x, y) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
  }
}

// The display drivers only: without a display nothing opens, whatever SDL_VIDEODRIVER says.
TEST(WindowFrontEndOpen, WithoutADisplayNoWindowOpens) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Copied because changing the environment may invalidate what getenv returned. Afterwards the
  // pointers only tell an unset variable from an empty one.
  const std::string savedDisplay = display ? display : "";
  const std::string savedWayland = wayland ? wayland : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  UseOffscreenVideo();
  platform::Machine pc;
  std::string error;
  // The default options are the point here: the offscreen driver named in the environment must not
  // be taken.
  EXPECT_EQ(WindowFrontEnd::Open(pc, error), nullptr);
  EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
  EXPECT_EQ(pc.AttachedFrontEnd(), nullptr);
  ForgetOffscreenVideo();
  if (display) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
  if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(WindowFrontEndOpen, OneWindowAtATime) {
  UseOffscreenVideo();
  platform::Machine pc;
  std::string error;
  auto first = WindowFrontEnd::Open(pc, error, OffscreenWindow());
  if (!first) {
    ForgetOffscreenVideo();
    GTEST_SKIP() << "SDL cannot open an offscreen window: " << error;
  }
  EXPECT_EQ(pc.AttachedFrontEnd(), first.get());
  // A second PC, so the refusal comes from the window already open and not from a front end
  // attached to this machine.
  platform::Machine other;
  EXPECT_EQ(WindowFrontEnd::Open(other, error, OffscreenWindow()), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  // Closing detaches the front end and takes the mouse away from the PC, which itself lives on.
  first.reset();
  EXPECT_EQ(pc.AttachedFrontEnd(), nullptr);
  EXPECT_FALSE(pc.mouse.Present());
  ForgetOffscreenVideo();
}

}  // namespace
}  // namespace marshwick::frontends
