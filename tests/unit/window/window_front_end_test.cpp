// The window front end in this process, on SDL's offscreen video driver: events pushed into
// SDL's queue reach the PC, and the window shows the cells in their colours.
#include "frontends/window/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
void ForgetOffscreenVideo() {
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("SDL_RENDER_DRIVER");
  ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

class WindowFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenVideo();
    std::string error;
    frontEnd_ = WindowFrontEnd::Open(pc_, error);
    if (!frontEnd_) GTEST_SKIP() << "SDL cannot open an offscreen window: " << error;
  }
  void TearDown() override {
    frontEnd_.reset();
    ForgetOffscreenVideo();
  }

  Uint32 WindowId() const { return SDL_GetWindowID(frontEnd_->Window()); }

  void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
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

  std::vector<int> QueuedBytes() {
    std::vector<int> bytes;
    while (pc_.keyboard.KeyWaiting()) bytes.push_back(pc_.keyboard.ReadByte());
    return bytes;
  }

  // The colour the window shows at the middle of a text cell, as 0xRRGGBB.
  std::uint32_t CellColour(int row, int column) {
    SDL_Renderer* renderer = SDL_GetRenderer(frontEnd_->Window());
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4) != 0) {
      ADD_FAILURE() << SDL_GetError();
      return 0;
    }
    // The 640 x 400 cells fill the window's 4:3 area.
    const int x = (column * 8 + 4) * width / 640;
    const int y = (row * 16 + 8) * height / 400;
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
  }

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
  EXPECT_EQ(QueuedBytes(), (std::vector<int>{'h', 0, 80, 13, 0, 45, 0, 59, 130}));
  EXPECT_FALSE(pc_.ShutdownRequested());
}

TEST_F(WindowFrontEndTest, AWaitingPumpReturnsWithTheFirstKey) {
  PushKey(SDLK_ESCAPE);
  frontEnd_->Pump(true);
  EXPECT_EQ(QueuedBytes(), (std::vector<int>{27}));
}

TEST_F(WindowFrontEndTest, CtrlCIsABreakDuringTheChart) {
  pc_.InstallBreakHandler();
  PushKey(SDLK_c, KMOD_LCTRL);
  PushText("c");
  frontEnd_->Pump(true);
  EXPECT_TRUE(pc_.BreakPending());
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
  pc_.mouse.SetMickeyRatio(48, 48);
  std::vector<std::uint16_t> conditions;
  pc_.mouse.SetEventHandler(
      0x7F, [&](const platform::MouseRegisters& r) { conditions.push_back(r.condition); });
  int width = 0, height = 0;
  SDL_GetWindowSize(frontEnd_->Window(), &width, &height);
  // Two cells right and five rows (of 480 / 25 logical pixels) down, in the window's pixels.
  PushMotion(width / 2, height / 2);
  PushMotion(width / 2 + 16 * width / 640, height / 2 + 96 * height / 480);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  frontEnd_->Pump(false);
  int dx = 0, dy = 0;
  pc_.mouse.ReadMotionCounters(dx, dy);
  EXPECT_EQ(dx, 96);
  EXPECT_EQ(dy, 240);
  ASSERT_GE(conditions.size(), 2u);
  EXPECT_EQ(conditions[conditions.size() - 2] & platform::mouse_event::kLeftPressed,
            platform::mouse_event::kLeftPressed);
  EXPECT_EQ(conditions.back() & platform::mouse_event::kLeftReleased,
            platform::mouse_event::kLeftReleased);
}

TEST_F(WindowFrontEndTest, TheWindowShowsTheCellsInTheirColours) {
  pc_.video.SetCursorShape(0x20, 0);
  pc_.video.SetCursorPosition(3, 10);
  pc_.video.WriteCells(219, 0x1E, 1);  // a full block: the foreground
  pc_.video.SetCursorPosition(3, 11);
  pc_.video.WriteCells(' ', 0x1E, 1);  // a blank: the background
  frontEnd_->Pump(false);
  EXPECT_EQ(CellColour(3, 10), platform::kPcPalette[14]);
  EXPECT_EQ(CellColour(3, 11), platform::kPcPalette[1]);
  EXPECT_EQ(CellColour(0, 0), platform::kPcPalette[0]);
  // A change is shown at the next pump.
  pc_.video.SetCursorPosition(3, 10);
  pc_.video.WriteCells(219, 0x0C, 1);
  frontEnd_->Pump(false);
  EXPECT_EQ(CellColour(3, 10), platform::kPcPalette[12]);
}

TEST_F(WindowFrontEndTest, GraphicsModeShowsTheFramebuffer) {
  pc_.graphics.RegisterDriver(platform::gfx::kEgaVgaDriver);
  pc_.graphics.Open();
  ASSERT_EQ(pc_.graphics.Result(), platform::gfx::kOk);
  pc_.graphics.SetFillStyle(1, 13);  // solid
  pc_.graphics.Bar(0, 0, 639, 479);
  frontEnd_->Pump(false);
  EXPECT_EQ(CellColour(12, 40), platform::kPcPalette[13]);
  pc_.graphics.Close();
  frontEnd_->Pump(false);
  EXPECT_EQ(CellColour(12, 40), platform::kPcPalette[0]);  // the text screen again
}

TEST(WindowFrontEndOpen, OneWindowAtATime) {
  UseOffscreenVideo();
  platform::Machine pc;
  std::string error;
  auto first = WindowFrontEnd::Open(pc, error);
  if (!first) {
    ForgetOffscreenVideo();
    GTEST_SKIP() << "SDL cannot open an offscreen window: " << error;
  }
  EXPECT_EQ(pc.AttachedFrontEnd(), first.get());
  platform::Machine other;
  EXPECT_EQ(WindowFrontEnd::Open(other, error), nullptr);
  EXPECT_NE(error.find("already open"), std::string::npos) << error;
  first.reset();
  EXPECT_EQ(pc.AttachedFrontEnd(), nullptr);
  EXPECT_FALSE(pc.mouse.Present());
  ForgetOffscreenVideo();
}

}  // namespace
}  // namespace marshwick::frontends
