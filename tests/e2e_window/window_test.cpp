// The window front end on a real X server: Xvfb on a display of its own, keys and pointer
// from xdotool, and the window's pixels read back with XGetImage. Each screen is compared,
// pixel for pixel, with the headless snap of the same script drawn the way the window draws
// it; each run ends in order and leaves the same profile as the headless run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "frontends/window/screen_pixels.h"
#include "platform/cp437.h"
#include "platform/png_file.h"
#include "platform/text_video.h"

// Last: Xlib's macros (None, Status, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace marshwick::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool CommandMissing(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) != 0;
}

// Starts a program with the environment changes of RunBinary; its output goes to files in
// folder. Returns its process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& folder,
            const std::vector<std::string>& environment, const std::string& logName,
            int keepFd = -1) {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Should the test itself die, the process it started ends too.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(126);
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  for (const std::string& e : environment) {
    if (!e.empty() && e[0] == '-') {
      ::unsetenv(e.c_str() + 1);
    } else {
      ::putenv(const_cast<char*>(e.c_str()));
    }
  }
  const int in = ::open("/dev/null", O_RDONLY);
  const int log = ::open((folder / logName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || log < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(log, 1);
  ::dup2(log, 2);
  if (keepFd >= 0) {
    ::dup2(keepFd, 3);
  }
  std::vector<char*> args;
  std::vector<std::string> copies = argv;
  for (std::string& a : copies) args.push_back(a.data());
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

// Waits up to limit for the process to end; its exit status, or nullopt (it is still there).
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!WaitForExit(pid, 5000ms)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

// An X server of our own: Xvfb picks a free display and tells it through a pipe. It listens
// on no TCP port and no socket file; it is ended by its process id.
class XServer {
 public:
  explicit XServer(const std::filesystem::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> argv = {"Xvfb",         "-displayfd", "3",   "-screen",   "0",
                                     "1600x1200x24", "-nolisten",  "tcp", "-nolisten", "unix"};
    if (::geteuid() == 0) argv.push_back("-nolock");  // only root may leave the lock file out
    pid_ = Spawn(argv, folder, {}, "xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 10000) == 1) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    // A window that went away is not a reason to end the test: the request just fails.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    EndProcess(pid_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Ok() const { return display_ != nullptr; }
  const std::string& Name() const { return name_; }
  Display* Connection() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// What a window shows, as 0xRRGGBB.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A headless text snap drawn as the window draws it, in both blink phases.
struct TextPicture {
  platform::TextVideo video;
  std::vector<std::uint32_t> on, off;
};

bool LoadTextSnap(const HeadlessRun& run, const std::string& name, TextPicture& picture) {
  const std::vector<std::string> rows = run.Text(name);
  const std::vector<std::string> attributes = run.Attributes(name);
  if (rows.size() < 25 || attributes.size() < 25) return false;
  picture.video.SetCursorShape(0x20, 0);
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::size_t at = 0;
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const int code =
          at < rows[row].size() ? platform::UnicodeToCp437(platform::NextUtf8(rows[row], at)) : ' ';
      const int attribute =
          std::stoi(attributes[row].substr(static_cast<std::size_t>(column) * 2, 2), nullptr, 16);
      picture.video.SetCursorPosition(row, column);
      picture.video.WriteCells(static_cast<std::uint8_t>(code < 0 ? '?' : code),
                               static_cast<std::uint8_t>(attribute), 1);
    }
  }
  frontends::DrawTextScreen(picture.video, true, false, picture.on);
  frontends::DrawTextScreen(picture.video, false, false, picture.off);
  return true;
}

// How many cells of the text picture the window shows otherwise. A cell may show the
// cursor over it (whole rows in its foreground colour) once; blinking cells may be in
// either phase.
int DifferingCells(const TextPicture& picture, const Screenshot& shot, std::string& first) {
  using frontends::kTextPixelHeight;
  using frontends::kTextPixelWidth;
  const frontends::WindowPlacement place =
      frontends::PlacePicture(shot.width, shot.height, kTextPixelWidth, kTextPixelHeight);
  const auto shown = [&](int x, int y) {
    const int wx = place.x + x * place.scale;
    const int wy = place.y + y * place.scale * place.rowRepeat;
    return (wx < 0 || wy < 0 || wx >= shot.width || wy >= shot.height) ? 0xFF000000u
                                                                       : shot.At(wx, wy);
  };
  int differing = 0;
  bool cursorSeen = false;
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const std::uint32_t foreground =
          platform::kPcPalette[picture.video.AttrAt(row, column) & 0x0F];
      bool matches = false;
      bool cursorOnly = false;
      for (const auto* expected : {&picture.on, &picture.off}) {
        bool all = true;
        bool rowsOfCursor = true;
        for (int line = 0; line < 16; ++line) {
          bool lineSame = true;
          bool lineForeground = true;
          for (int x = 0; x < 8; ++x) {
            const int px = column * 8 + x;
            const int py = row * 16 + line;
            const std::uint32_t got = shown(px, py);
            const std::uint32_t want =
                (*expected)[static_cast<std::size_t>(py * kTextPixelWidth + px)] & 0xFFFFFF;
            lineSame = lineSame && got == want;
            lineForeground = lineForeground && got == foreground;
          }
          all = all && lineSame;
          rowsOfCursor = rowsOfCursor && (lineSame || lineForeground);
        }
        matches = matches || all;
        cursorOnly = cursorOnly || rowsOfCursor;
      }
      if (matches) continue;
      if (cursorOnly && !cursorSeen) {
        cursorSeen = true;
        continue;
      }
      if (differing++ == 0) {
        first = "row " + std::to_string(row) + ", column " + std::to_string(column);
      }
    }
  }
  return differing;
}

// How many pixels of a chart snap the window shows otherwise.
int DifferingPixels(const platform::RgbImage& chart, const Screenshot& shot) {
  const frontends::WindowPlacement place =
      frontends::PlacePicture(shot.width, shot.height, chart.width, chart.height);
  int differing = 0;
  for (int y = 0; y < chart.height; ++y) {
    for (int x = 0; x < chart.width; ++x) {
      const int wx = place.x + x * place.scale;
      const int wy = place.y + y * place.scale * place.rowRepeat;
      if (wx < 0 || wy < 0 || wx >= shot.width || wy >= shot.height ||
          shot.At(wx, wy) != chart.At(x, y)) {
        ++differing;
      }
    }
  }
  return differing;
}

class WindowEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (CommandMissing(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    server_.emplace(folder_.Path());
    ASSERT_TRUE(server_->Ok()) << "Xvfb did not start: " << ReadText(folder_.Path() / "xvfb.log");
    std::filesystem::create_directories(windowRun_);
    std::filesystem::create_directories(headlessRun_);
  }
  void TearDown() override {
    EndProcess(program_);
    server_.reset();
  }

  // The headless run of the same script, for its snaps and its profile.
  void RunHeadlessScript(const std::string& script) {
    headless_ = RunHeadless(headlessRun_, script, "");
    ASSERT_EQ(headless_.result.status, 0) << headless_.result.err;
  }

  void StartWindow() {
    // Leaks are not looked for here: the display's libraries keep memory to the end (the
    // window's own code is checked in the unit tests).
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    if (const char* given = std::getenv("ASAN_OPTIONS")) {
      asan = "ASAN_OPTIONS=" + std::string(given) + ":detect_leaks=0";
    }
    // The pointer outside where the window comes: entering it, it only says where it is.
    Xdotool("mousemove 0 0");
    program_ = Spawn({MARSHWICK_BINARY, "--window"}, windowRun_,
                     {"DISPLAY=" + server_->Name(), "-WAYLAND_DISPLAY", asan}, "program.log");
    ASSERT_GT(program_, 0);
    const auto deadline = Clock::now() + 20s;
    while (window_ == 0 && Clock::now() < deadline) {
      // The title names the place once the program runs: SDL may replace the window it
      // first made when it sets up drawing.
      const RunResult found = Xdotool("search --onlyvisible --name '^Marshwick: '");
      if (found.status == 0 && !found.out.empty()) window_ = std::stoul(found.out);
      if (window_ == 0) std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(window_, 0u) << "no window came: " << ReadText(windowRun_ / "program.log");
    // The pointer over the window, so that the keyboard's input goes to it.
    Xdotool("mousemove --window " + std::to_string(window_) + " 640 300");
  }

  RunResult Xdotool(const std::string& arguments) {
    const std::string command = "DISPLAY=" + server_->Name() + " xdotool " + arguments + " >" +
                                (folder_.Path() / "xdotool.out").string() + " 2>&1";
    RunResult result;
    result.status = std::system(command.c_str());
    result.out = ReadText(folder_.Path() / "xdotool.out");
    return result;
  }

  Screenshot Capture() {
    Screenshot shot;
    Display* display = server_->Connection();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window_, &attributes) == 0) return shot;
    XImage* image = XGetImage(display, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
      }
    }
    XDestroyImage(image);
    return shot;
  }

  // Waits until the window shows the snap (text or chart); the differences seen last.
  int WaitForSnap(const std::string& name) {
    const std::filesystem::path png = headless_.snaps / (name + ".png");
    platform::RgbImage chart;
    TextPicture text;
    std::string error;
    const bool isChart = std::filesystem::exists(png);
    if (isChart ? !platform::ReadPng(png.string(), chart, error)
                : !LoadTextSnap(headless_, name, text)) {
      ADD_FAILURE() << "no headless snap " << name << " " << error;
      return -1;
    }
    int differing = -1;
    std::string first;
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline) {
      const Screenshot shot = Capture();
      if (shot.width > 0) {
        differing = isChart ? DifferingPixels(chart, shot) : DifferingCells(text, shot, first);
        if (differing == 0) return 0;
      }
      std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << name << ": the window differs from the snap, first at " << first;
    return differing;
  }

  // The program has ended in order and left the headless run's profile.
  void ExpectOrderlyEnd() {
    const std::optional<int> status = WaitForExit(program_, 20000ms);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    program_ = -1;
    EXPECT_EQ(*status, 0) << ReadText(windowRun_ / "program.log");
    const std::string profile = ReadText(windowRun_ / "userpro.fil");
    EXPECT_FALSE(profile.empty()) << "no profile written";
    EXPECT_EQ(profile, ReadText(headlessRun_ / "userpro.fil"));
  }

  TempFolder folder_;
  std::filesystem::path windowRun_ = folder_.Path() / "window";
  std::filesystem::path headlessRun_ = folder_.Path() / "headless";
  std::optional<XServer> server_;
  HeadlessRun headless_;
  pid_t program_ = -1;
  Window window_ = 0;
};

TEST_F(WindowEndToEnd, MenuDialogueAndChartAsHeadlessThenEscapeEndsIt) {
  // One text cell of pointer movement is 48 mickeys; at twice the size a cell is 16 x 32
  // pixels of the window.
  ASSERT_NO_FATAL_FAILURE(RunHeadlessScript(
      "snap menu mouse 0 48 snap moved click left snap date Esc snap back c snap chart Esc "
      "snap back2 Esc"));
  ASSERT_NO_FATAL_FAILURE(StartWindow());
  EXPECT_EQ(WaitForSnap("menu"), 0);
  // The title names the banner's place and date.
  const std::string banner = headless_.Text("menu").at(2);
  const std::size_t from = banner.find("Predictions for ") + 16;
  const std::size_t on = banner.find(" on ", from);
  const std::size_t to = banner.find(" \u25C4", on);
  ASSERT_NE(to, std::string::npos) << banner;
  const std::string title = "Marshwick: " + banner.substr(from, on - from) + ", " +
                            banner.substr(on + 4, to - on - 4) + "\n";
  EXPECT_EQ(Xdotool("getwindowname " + std::to_string(window_)).out, title);
  Xdotool("mousemove --window " + std::to_string(window_) + " 640 332");
  EXPECT_EQ(WaitForSnap("moved"), 0);
  Xdotool("click 1");
  EXPECT_EQ(WaitForSnap("date"), 0);
  Xdotool("key Escape");
  EXPECT_EQ(WaitForSnap("back"), 0);
  Xdotool("key c");
  EXPECT_EQ(WaitForSnap("chart"), 0);
  Xdotool("key Escape");
  EXPECT_EQ(WaitForSnap("back2"), 0);
  Xdotool("key Escape");
  ExpectOrderlyEnd();
}

TEST_F(WindowEndToEnd, TheCloseButtonEndsItInOrder) {
  ASSERT_NO_FATAL_FAILURE(RunHeadlessScript("snap menu"));
  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_EQ(WaitForSnap("menu"), 0);
  // What a window manager sends when its close button is pressed.
  Display* display = server_->Connection();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  ASSERT_NE(XSendEvent(display, window_, False, NoEventMask, &event), 0);
  XFlush(display);
  ExpectOrderlyEnd();
}

TEST_F(WindowEndToEnd, SignalsEndItInOrder) {
  ASSERT_NO_FATAL_FAILURE(RunHeadlessScript("snap menu"));
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    std::filesystem::remove(windowRun_ / "userpro.fil");
    window_ = 0;
    ASSERT_NO_FATAL_FAILURE(StartWindow());
    ASSERT_EQ(WaitForSnap("menu"), 0) << signal;
    ::kill(program_, signal);
    ExpectOrderlyEnd();
  }
}

}  // namespace
}  // namespace marshwick::e2e
