// The interactive program in a real terminal: tmux runs a shell in a pane (100 x 30 unless a
// test says otherwise), the program is started from it with --terminal, and the pane's
// contents (with attributes) are read back while keys are sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult RunShell(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The look of a cell as SGR sequences set it.
struct Style {
  std::string foreground, background;  // "" default, "256:n", "ansi:n", "rgb:r,g,b"
  bool bold = false, blink = false, reverse = false;
  friend bool operator==(const Style&, const Style&) = default;
};

std::ostream& operator<<(std::ostream& out, const Style& s) {
  return out << "fg=" << s.foreground << " bg=" << s.background << (s.bold ? " bold" : "")
             << (s.blink ? " blink" : "") << (s.reverse ? " reverse" : "");
}

void ApplySgr(const std::string& parameters, Style& style) {
  std::vector<int> p;
  std::stringstream in(parameters);
  std::string item;
  while (std::getline(in, item, ';')) p.push_back(item.empty() ? 0 : std::stoi(item));
  if (p.empty()) p.push_back(0);
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 38 || v == 48) {
      std::string colour;
      if (i + 2 < p.size() && p[i + 1] == 5) {
        colour = "256:" + std::to_string(p[i + 2]);
        i += 2;
      } else if (i + 4 < p.size() && p[i + 1] == 2) {
        colour = "rgb:" + std::to_string(p[i + 2]) + "," + std::to_string(p[i + 3]) + "," +
                 std::to_string(p[i + 4]);
        i += 4;
      }
      (v == 38 ? style.foreground : style.background) = colour;
    } else if (v == 0) {
      style = Style{};
    } else if (v == 1) {
      style.bold = true;
    } else if (v == 22) {
      style.bold = false;
    } else if (v == 5) {
      style.blink = true;
    } else if (v == 25) {
      style.blink = false;
    } else if (v == 7) {
      style.reverse = true;
    } else if (v == 27) {
      style.reverse = false;
    } else if (v >= 30 && v <= 37) {
      style.foreground = "ansi:" + std::to_string(v - 30);
    } else if (v >= 90 && v <= 97) {
      style.foreground = "ansi:" + std::to_string(v - 90 + 8);
    } else if (v == 39) {
      style.foreground.clear();
    } else if (v >= 40 && v <= 47) {
      style.background = "ansi:" + std::to_string(v - 40);
    } else if (v >= 100 && v <= 107) {
      style.background = "ansi:" + std::to_string(v - 100 + 8);
    } else if (v == 49) {
      style.background.clear();
    }
  }
}

// A pane captured with its attributes: each line's text, and the style of each of its bytes.
struct StyledLine {
  std::string text;
  std::vector<Style> styles;
};

std::vector<StyledLine> ParseStyledCapture(const std::string& capture) {
  std::vector<StyledLine> lines(1);
  Style style;  // attributes carry on from one line to the next
  for (size_t i = 0; i < capture.size(); ++i) {
    const char c = capture[i];
    if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && (capture[end] < 0x40 || capture[end] > 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(i + 2, end - i - 2), style);
      }
      i = end;
    } else if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back().text += c;
      lines.back().styles.push_back(style);
    }
  }
  return lines;
}

// The style of the first character of text on the screen, if it is there.
bool StyleOf(const std::vector<StyledLine>& lines, const std::string& text, Style& style) {
  for (const StyledLine& line : lines) {
    const size_t at = line.text.find(text);
    if (at != std::string::npos) {
      style = line.styles[at];
      return true;
    }
  }
  return false;
}

// A tmux server of our own (its socket in a temporary directory) with one pane running sh.
class TmuxPane {
 public:
  explicit TmuxPane(int columns = 100, int rows = 30) {
    std::string pattern = (std::filesystem::temp_directory_path() / "marshwick-e2e-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    std::ofstream(directory_ / "tmux.conf") << "set -g status off\n"
                                            << "set -g default-terminal tmux-256color\n"
                                            << "set -g history-limit 100\n";
    const CommandResult started =
        Tmux("new-session -d -s e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " -c " + Quote(directory_.string()) + " \"env -u COLORTERM PS1='$ ' sh\"");
    ok_ = started.status == 0;
  }
  ~TmuxPane() {
    if (ok_) Tmux("kill-server");
    if (!directory_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(directory_, ignored);
    }
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool Ok() const { return ok_; }
  const std::filesystem::path& Directory() const { return directory_; }

  CommandResult Tmux(const std::string& arguments) const {
    return RunShell("env -u TMUX TMUX_TMPDIR=" + Quote(directory_.string()) + " tmux -u -f " +
                    Quote((directory_ / "tmux.conf").string()) + " -L marshwick " + arguments +
                    " 2>&1");
  }
  void Type(const std::string& text) const { Tmux("send-keys -t e2e -l " + Quote(text)); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t e2e " + keys); }
  std::string Screen() const { return Tmux("capture-pane -p -t e2e").output; }
  std::string StyledScreen() const { return Tmux("capture-pane -p -e -t e2e").output; }
  std::string Flags() const {
    return Tmux(
               "display -p -t e2e '#{alternate_on} #{mouse_any_flag} #{mouse_standard_flag} "
               "#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'")
        .output;
  }

  // Waits until the screen satisfies done; returns the last screen seen.
  bool WaitFor(const std::function<bool(const std::string&)>& done, std::string& screen,
               std::chrono::seconds limit = std::chrono::seconds(20)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      screen = Screen();
      if (done(screen)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  std::filesystem::path directory_;
  bool ok_ = false;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool HasMenu(const std::string& screen) {
  return Contains(screen, "Marshwick Predictions") && Contains(screen, "Quit/Exit/End/Abort/Stop");
}

// The shell has printed the program's exit status.
bool HasExited(const std::string& screen) {
  return Contains(screen, "\nexit-status=");
}

// Prints a marker line in the shell (by arithmetic, so that the command line does not
// contain it), remembers the shell's terminal modes, then starts the program and waits for
// its main menu.
void StartProgram(const TmuxPane& pane, std::string& shellFlags, std::string& screen,
                  const std::string& redirection = "", const std::string& environment = "",
                  const std::string& after = "; echo exit-status=$?") {
  pane.Type("echo MARKER-$((6 * 7))");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor([](const std::string& s) { return Contains(s, "\nMARKER-42"); }, screen))
      << screen;
  shellFlags = pane.Flags();
  pane.Type(environment + Quote(MARSHWICK_BINARY) + " --terminal" + redirection + after);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
}

// The program has ended with status 0 and the shell's screen and modes are back.
void ExpectShellBack(const TmuxPane& pane, const std::string& shellFlags) {
  std::string screen;
  ASSERT_TRUE(pane.WaitFor(HasExited, screen)) << screen;
  EXPECT_TRUE(Contains(screen, "\nexit-status=0")) << screen;
  EXPECT_TRUE(Contains(screen, "\nMARKER-42\n")) << "the shell's screen is back:\n" << screen;
  EXPECT_FALSE(Contains(screen, "Marshwick Predictions")) << screen;
  // Alternate screen, mouse reports, cursor and keypad modes as the shell had them.
  EXPECT_EQ(pane.Flags(), shellFlags);
}

// The process whose parent is parent, or 0.
int ChildOf(int parent) {
  std::error_code error;  // processes come and go while the list is read
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid ...: the command may hold spaces, so read after its ')'
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int ppid = 0;
    if (rest >> state >> ppid && ppid == parent) return std::stoi(name);
  }
  return 0;
}

bool TmuxMissing() {
  return RunShell("command -v tmux >/dev/null 2>&1").status != 0;
}

TEST(TerminalEndToEnd, MainMenuShowsMovesAndQuitsBackToTheShell) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen));

  EXPECT_TRUE(Contains(screen, "\u2563 Marshwick Predictions \u2560")) << screen;
  const char* const kItems[] = {
      " A. Pick a location for predictions",
      " C. Graphically display the predictions",
      " D. Search DataBase for a Specific name",
      " H. Quit/Exit/End/Abort/Stop/Escape ",
  };
  for (const char* item : kItems) EXPECT_TRUE(Contains(screen, item)) << item << "\n" << screen;
  EXPECT_FALSE(Contains(screen, "MARKER-42")) << "the program runs on the alternate screen";

  // Normal items are black on light grey, the highlighted one yellow on red; in 256 colours
  // the nearest entries are 16, 248, 227 and 124.
  const Style normal{"256:16", "256:248"};
  const Style highlight{"256:227", "256:124"};
  Style c, d;
  std::vector<StyledLine> styled;
  const auto highlighted = [&](const char* item, Style& style) {
    return [&, item](const std::string&) {
      styled = ParseStyledCapture(pane.StyledScreen());
      return StyleOf(styled, item, style) && style == highlight;
    };
  };
  EXPECT_TRUE(pane.WaitFor(highlighted("C. Graphically", c), screen)) << "C is shown as " << c;
  ASSERT_TRUE(StyleOf(styled, "D. Search DataBase", d));
  EXPECT_EQ(d, normal);

  pane.Keys("Down");
  ASSERT_TRUE(pane.WaitFor(highlighted("D. Search DataBase", d), screen))
      << "the highlight did not move to D: " << d;
  ASSERT_TRUE(StyleOf(styled, "C. Graphically", c));
  EXPECT_EQ(c, normal);

  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
}

// Whether two captures with attributes look the same: the same characters in the same
// colours, where blanks in the terminal's own colours at the ends of lines count as nothing
// (tmux tells cells never written from cells cleared).
bool SameLook(const std::string& a, const std::string& b) {
  const auto trimmed = [](const std::string& capture) {
    std::vector<StyledLine> lines = ParseStyledCapture(capture);
    for (StyledLine& line : lines) {
      while (!line.text.empty() && line.text.back() == ' ' && line.styles.back() == Style{}) {
        line.text.pop_back();
        line.styles.pop_back();
      }
    }
    return lines;
  };
  const std::vector<StyledLine> x = trimmed(a), y = trimmed(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].text != y[i].text || x[i].styles != y[i].styles) return false;
  }
  return true;
}

// Waits until the screen has not changed for a while (a picture being drawn changes at
// least every few tenths of a second, even in a sanitized build).
bool WaitUntilStill(const TmuxPane& pane, std::string& screen) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  auto since = Clock::now();
  screen = pane.Screen();
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string now = pane.Screen();
    if (now != screen) {
      screen = now;
      since = Clock::now();
    } else if (Clock::now() - since > std::chrono::seconds(2)) {
      return true;
    }
  }
  return false;
}

// The characters of a UTF-8 line, one a cell.
std::u32string Cells(const std::string& text) {
  std::u32string cells;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80 && !cells.empty()) {
      cells.back() = (cells.back() << 6) | (c & 0x3F);
    } else {
      cells.push_back(c < 0x80 ? c : c >= 0xF0 ? c & 0x07 : c >= 0xE0 ? c & 0x0F : c & 0x1F);
    }
  }
  return cells;
}

// Cells of the screen that are not blank.
int DrawnCells(const std::string& screen) {
  int drawn = 0;
  for (const char32_t cell : Cells(screen)) {
    if (cell != U' ' && cell != U'\n' && cell != U'\u2800') ++drawn;  // nor the empty braille
  }
  return drawn;
}

TEST(TerminalEndToEnd, ChartIsShownInSymbolsAndTheMenuComesBackExactly) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen));
  const std::string menu = screen;
  std::string styledMenu;
  ASSERT_TRUE(pane.WaitFor(
      [&](const std::string&) {
        styledMenu = pane.StyledScreen();
        Style c;
        return StyleOf(ParseStyledCapture(styledMenu), "C. Graphically", c) &&
               c == Style{"256:227", "256:124"};
      },
      screen));

  // The chart fills the screen with symbols of 256 colours (tmux has no images).
  pane.Keys("c");
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) {
        return !Contains(s, "Marshwick Predictions") && DrawnCells(s) > 600;
      },
      screen, std::chrono::seconds(60)))
      << DrawnCells(screen) << " cells drawn:\n"
      << screen;
  const std::vector<StyledLine> styled = ParseStyledCapture(pane.StyledScreen());
  int coloured = 0;
  for (const StyledLine& line : styled) {
    for (const Style& style : line.styles) {
      if (style.foreground.rfind("256:", 0) == 0) ++coloured;
    }
  }
  EXPECT_GT(coloured, 600) << "the picture is in the terminal's 256 colours";
  // The chart takes the place of the PC's 80 x 25 screen, scaled evenly as far as the
  // terminal allows: 1.2 times, 96 columns by 30 rows, in the middle of the 100.
  size_t left = std::u32string::npos, right = 0;
  for (const StyledLine& line : styled) {
    const std::u32string cells = Cells(line.text);
    const size_t first = cells.find_first_not_of(U' ');
    if (first == std::u32string::npos) continue;
    left = std::min(left, first);
    right = std::max(right, cells.find_last_not_of(U' '));
  }
  EXPECT_EQ(left, 2u) << screen;
  EXPECT_EQ(right, 97u) << screen;

  // The cursor moves with the keys, and what the program last drew is shown once it waits:
  // forty steps left and forty back give the finished chart again.
  std::string still;
  ASSERT_TRUE(WaitUntilStill(pane, still)) << still;
  std::string left40, right40;
  for (int i = 0; i < 40; ++i) {
    left40 += " Left";
    right40 += " Right";
  }
  pane.Keys(left40);
  EXPECT_TRUE(pane.WaitFor([&](const std::string& s) { return s != still; }, screen))
      << "the cursor did not move:\n"
      << screen;
  pane.Keys(right40);
  EXPECT_TRUE(pane.WaitFor([&](const std::string& s) { return s == still; }, screen))
      << "the cursor did not come back:\n"
      << screen << "\nbut was:\n"
      << still;

  // Escape leaves the chart: the menu is back cell for cell, highlight and all.
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  EXPECT_TRUE(pane.WaitFor(
      [&](const std::string&) { return SameLook(pane.StyledScreen(), styledMenu); }, screen))
      << "menu before the chart:\n"
      << menu << "\nafter it:\n"
      << screen;
  EXPECT_TRUE(Contains(screen, "\u2563 Marshwick Predictions \u2560")) << screen;

  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
}

// What the dynamic loader reported (LD_DEBUG_OUTPUT=folder/ld) so far.
std::string LoaderReport(const std::filesystem::path& folder) {
  std::string report;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
    std::ifstream file(entry.path());
    report.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return report;
}

// The menus come without chafa and glib: the picture module brings them with the first
// picture.
TEST(TerminalEndToEnd, PictureLibrariesAreLoadedForTheChartOnly) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  const std::string environment =
      "LD_DEBUG=files LD_DEBUG_OUTPUT=" + Quote((pane.Directory() / "ld").string()) + " ";
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen, "", environment));
  const std::string menus = LoaderReport(pane.Directory());
  ASSERT_TRUE(Contains(menus, "libncursesw")) << menus;
  for (const char* library : {"marshwick-chafa", "libchafa", "libglib"}) {
    EXPECT_FALSE(Contains(menus, library)) << "the menus load " << library;
  }

  pane.Keys("c");
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) {
        return !Contains(s, "Marshwick Predictions") && DrawnCells(s) > 600;
      },
      screen, std::chrono::seconds(60)))
      << screen;
  const std::string chart = LoaderReport(pane.Directory());
  for (const char* library : {"marshwick-chafa.so", "libchafa", "libglib"}) {
    EXPECT_TRUE(Contains(chart, library)) << "the chart does not load " << library;
  }

  // Leaves once the chart is finished, not while chafa's threads still draw it.
  ASSERT_TRUE(WaitUntilStill(pane, screen)) << screen;
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
}

TEST(TerminalEndToEnd, SmallTerminalWaitsAndTerminationRestoresTheShell) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen));

  pane.Tmux("resize-window -t e2e -x 60 -y 20");
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) { return Contains(s, "this one is 60 \u00D7 20"); }, screen))
      << screen;
  EXPECT_FALSE(Contains(screen, "Marshwick Predictions")) << screen;
  pane.Keys("h");  // ignored while the screen cannot be shown (it would quit)
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pane.Tmux("resize-window -t e2e -x 100 -y 30");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  EXPECT_FALSE(Contains(screen, "needs a terminal")) << screen;

  // SIGTERM to the program, the shell's child: it ends in order, as by Quit.
  const std::string shell = pane.Tmux("display -p -t e2e '#{pane_pid}'").output;
  const int program = ChildOf(std::stoi(shell));
  ASSERT_GT(program, 0) << "the program's process was not found";
  ASSERT_EQ(kill(program, SIGTERM), 0);
  ExpectShellBack(pane, shellFlags);
}

TEST(TerminalEndToEnd, RedirectedOutputGetsNoTerminalControls) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  // The screen goes to the terminal itself; standard output only gets console text.
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen, " >output.txt"));
  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
  std::ifstream file(pane.Directory() / "output.txt", std::ios::binary);
  std::ostringstream output;
  output << file.rdbuf();
  EXPECT_EQ(output.str().find('\033'), std::string::npos) << output.str();
}

TEST(TerminalEndToEnd, TerminalThatCannotShowAScreenIsRefused) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string screen;
  const std::string flags = pane.Flags();
  for (const std::string type : {"dumb", "no-such-terminal"}) {
    const std::string status = "\n" + type + "-status=";
    pane.Type("TERM=" + type + " " + Quote(MARSHWICK_BINARY) + " --terminal; echo " + type +
              "-status=$?");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor([&](const std::string& s) { return Contains(s, status); }, screen))
        << screen;
    EXPECT_TRUE(Contains(screen, "terminal type \"" + type + "\"")) << screen;
    EXPECT_TRUE(Contains(screen, status + "2")) << screen;
    EXPECT_EQ(pane.Flags(), flags);
  }
}

// Under a locale without UTF-8 the terminal gets single bytes only: the boxes come from its
// alternate character set (tmux shows those cells as the set's letters).
TEST(TerminalEndToEnd, LocaleWithoutUtf8GetsTheAlternateCharacterSetAndNoRawUtf8) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  const std::filesystem::path raw = pane.Directory() / "raw-output";
  pane.Tmux("pipe-pane -o -t e2e " + Quote("cat >>" + Quote(raw.string())));
  std::string shellFlags, screen;
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen, "", "LC_ALL=C "));
  EXPECT_TRUE(Contains(screen, "x A. Pick a location for predictions")) << screen;
  EXPECT_TRUE(Contains(screen, "u Marshwick Predictions t")) << screen;
  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
  pane.Tmux("pipe-pane -t e2e");

  std::ifstream file(raw, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string output = bytes.str();
  ASSERT_TRUE(Contains(output, "Marshwick Predictions")) << "the pane's output was not recorded";
  const auto wide = std::find_if(output.begin(), output.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  EXPECT_EQ(wide, output.end()) << "a byte beyond ASCII at " << (wide - output.begin());
  EXPECT_TRUE(Contains(output, "\x0E") || Contains(output, "\033(0"))
      << "the alternate character set is never chosen";
}

// A terminal without colours, and NO_COLOR on one with them, get the monochrome display,
// whose highlight differs from the other items by more than brightness.
TEST(TerminalEndToEnd, WithoutColoursTheHighlightIsPlain) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* environment;
    bool colours;  // the terminal still shows the monochrome display's greys
  };
  for (const Case& c : {Case{"TERM=vt100 ", false}, Case{"NO_COLOR=1 ", true}}) {
    SCOPED_TRACE(c.environment);
    TmuxPane pane;
    ASSERT_TRUE(pane.Ok()) << "tmux did not start";
    std::string shellFlags, screen;
    ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen, "", c.environment));
    Style highlighted, normal;
    std::vector<StyledLine> styled;
    ASSERT_TRUE(pane.WaitFor(
        [&](const std::string&) {
          styled = ParseStyledCapture(pane.StyledScreen());
          return StyleOf(styled, "C. Graphically", highlighted) &&
                 StyleOf(styled, "D. Search DataBase", normal) && highlighted != normal;
        },
        screen))
        << "C " << highlighted << ", D " << normal;
    if (!c.colours) {
      EXPECT_NE(highlighted.reverse, normal.reverse) << highlighted << normal;
    }
    for (const StyledLine& line : styled) {
      for (const Style& style : line.styles) {
        // no colour but the greys and black of the monochrome display
        for (const std::string& colour : {style.foreground, style.background}) {
          if (c.colours) {
            EXPECT_TRUE(colour.empty() || colour == "256:16" || colour == "256:248" ||
                        colour == "256:231" || colour == "256:102")
                << colour;
          } else {
            EXPECT_TRUE(colour.empty()) << colour;
          }
        }
      }
    }
    pane.Keys("Escape");
    if (c.colours) {
      ExpectShellBack(pane, shellFlags);
    } else {
      // A VT100 has no alternate screen to give the shell's screen back from.
      ASSERT_TRUE(pane.WaitFor(HasExited, screen)) << screen;
      EXPECT_TRUE(Contains(screen, "\nexit-status=0")) << screen;
    }
  }
}

TEST(TerminalEndToEnd, SmallTerminalNoticeSaysHowToLeaveAndTheKeysLeave) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  for (const char* key : {"Escape", "C-c"}) {
    SCOPED_TRACE(key);
    TmuxPane pane;
    ASSERT_TRUE(pane.Ok()) << "tmux did not start";
    std::string shellFlags, screen;
    ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen));
    pane.Tmux("resize-window -t e2e -x 60 -y 20");
    ASSERT_TRUE(pane.WaitFor(
        [](const std::string& s) {
          return Contains(s, "this one is 60 \u00D7 20") && Contains(s, "press Escape") &&
                 Contains(s, "Ctrl-C to leave");
        },
        screen))
        << screen;
    pane.Keys(key);
    ASSERT_TRUE(pane.WaitFor(HasExited, screen)) << screen;
    pane.Tmux("resize-window -t e2e -x 100 -y 30");
    ExpectShellBack(pane, shellFlags);
  }
}

// Ctrl-Z stops the program and gives the shell its screen; fg brings the program back with
// its screen drawn again.
TEST(TerminalEndToEnd, CtrlZSuspendsAndTheScreenComesBackOnContinuing) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  ASSERT_NO_FATAL_FAILURE(StartProgram(pane, shellFlags, screen, "", "", ""));
  pane.Keys("C-z");
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) {
        return Contains(s, "Stopped") && !Contains(s, "Marshwick Predictions");
      },
      screen))
      << screen;
  EXPECT_TRUE(Contains(screen, "\nMARKER-42\n")) << screen;
  EXPECT_EQ(pane.Flags(), shellFlags) << "the terminal's modes are the shell's while stopped";

  pane.Type("fg");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  EXPECT_TRUE(Contains(screen, "\u2563 Marshwick Predictions \u2560")) << screen;
  pane.Keys("Down");  // it takes keys again
  Style d;
  EXPECT_TRUE(pane.WaitFor(
      [&](const std::string&) {
        return StyleOf(ParseStyledCapture(pane.StyledScreen()), "D. Search DataBase", d) &&
               d == Style{"256:227", "256:124"};
      },
      screen))
      << d;
  pane.Keys("Escape");
  // The shell's prompt, once the program has ended.
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) {
        const size_t end = s.find_last_not_of(" \n");
        return !Contains(s, "Marshwick Predictions") && end != std::string::npos && end >= 1 &&
               s.compare(end - 1, 2, "\n$") == 0;
      },
      screen))
      << screen;
  pane.Type("echo exit-status=$?");
  pane.Keys("Enter");
  ExpectShellBack(pane, shellFlags);
}

// A signal from outside while a print waits on a port that takes nothing ends the program in
// order: the shell comes back as it was.
void SignalEndsAPrintToAPortThatTakesNothing(int signal) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  // LPT1 (the default port) is a FIFO whose reader takes nothing and holds one page.
  const std::filesystem::path fifo = pane.Directory() / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETPIPE_SZ, 4096);
  std::string screen;
  pane.Type("echo MARKER-$((6 * 7))");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor([](const std::string& s) { return Contains(s, "\nMARKER-42"); }, screen))
      << screen;
  const std::string shellFlags = pane.Flags();
  // Short enough not to wrap, so that only the program's end prints "exit-status=".
  pane.Type("B=" + Quote(MARSHWICK_BINARY));
  pane.Keys("Enter");
  pane.Type("MARSHWICK_LPT1=lp \"$B\" --terminal; echo exit-status=$?");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("c");
  ASSERT_TRUE(pane.WaitFor(
      [](const std::string& s) {
        return !Contains(s, "Marshwick Predictions") && DrawnCells(s) > 600;
      },
      screen, std::chrono::seconds(60)))
      << screen;
  std::string still;
  ASSERT_TRUE(WaitUntilStill(pane, still)) << still;
  pane.Keys("p");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int queued = 0;
  while ((ioctl(reader, FIONREAD, &queued) != 0 || queued < 4096) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GE(queued, 4096) << "the print did not start";
  const std::string shell = pane.Tmux("display -p -t e2e '#{pane_pid}'").output;
  const int program = ChildOf(std::stoi(shell));
  ASSERT_GT(program, 0) << "the program's process was not found";
  ASSERT_EQ(kill(program, signal), 0);
  ExpectShellBack(pane, shellFlags);
  close(reader);
  EXPECT_TRUE(std::filesystem::exists(pane.Directory() / "userpro.fil"));
}

TEST(TerminalEndToEnd, SigtermEndsAPrintToAPortThatTakesNothing) {
  SignalEndsAPrintToAPortThatTakesNothing(SIGTERM);
}

TEST(TerminalEndToEnd, SigintEndsAPrintToAPortThatTakesNothing) {
  SignalEndsAPrintToAPortThatTakesNothing(SIGINT);
}

// The terminal program never loads the window front end or SDL, even with a display named;
// without --window a display that cannot be opened leaves the program in the terminal.
TEST(TerminalEndToEnd, TheTerminalLoadsNoWindowAndAMissingDisplayFallsBackToIt) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane;
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string screen;
  pane.Type(
      "DISPLAY=:0 LD_DEBUG=libs LD_DEBUG_OUTPUT=" + Quote((pane.Directory() / "ld").string()) +
      " " + Quote(MARSHWICK_BINARY) + " --terminal; echo first-status-$((1 + 1))=$?");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("Escape");
  ASSERT_TRUE(
      pane.WaitFor([](const std::string& s) { return Contains(s, "\nfirst-status-2="); }, screen))
      << screen;
  EXPECT_TRUE(Contains(screen, "\nfirst-status-2=0")) << screen;
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(pane.Directory())) {
    if (entry.path().filename().string().rfind("ld.", 0) != 0) continue;
    std::ifstream file(entry.path());
    std::ostringstream text;
    text << file.rdbuf();
    log += text.str();
  }
  EXPECT_TRUE(Contains(log, "calling init")) << "no loader log";
  EXPECT_FALSE(Contains(log, "libSDL2"));
  EXPECT_FALSE(Contains(log, "marshwick-window"));

  // The display's libraries keep memory to the end once tried: leaks are not looked for.
  pane.Type("DISPLAY=:59999 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
            Quote(MARSHWICK_BINARY) + "; echo second-status-$((1 + 1))=$?");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("Escape");
  ASSERT_TRUE(
      pane.WaitFor([](const std::string& s) { return Contains(s, "\nsecond-status-2="); }, screen))
      << screen;
  EXPECT_TRUE(Contains(screen, "\nsecond-status-2=0")) << screen;
}

// ---- The chart's words in any terminal ----

// The screen's lines as cells.
std::vector<std::u32string> ScreenRows(const std::string& screen) {
  std::vector<std::u32string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(Cells(line));
  return rows;
}

std::u32string U32(const std::string& ascii) {
  return std::u32string(ascii.begin(), ascii.end());
}

// The first row holding text, or -1.
int RowWith(const std::vector<std::u32string>& rows, const std::string& text, int from = 0) {
  for (int r = std::max(from, 0); r < static_cast<int>(rows.size()); ++r) {
    if (rows[static_cast<size_t>(r)].find(U32(text)) != std::u32string::npos) return r;
  }
  return -1;
}

// Whether a row holds the words in this order, each as a word of its own (not part of a
// longer number or word).
bool InOrder(const std::u32string& row, const std::vector<std::string>& words) {
  size_t from = 0;
  for (const std::string& word : words) {
    for (;;) {
      const size_t at = row.find(U32(word), from);
      if (at == std::u32string::npos) return false;
      const auto alone = [](char32_t c) {
        return !(std::isalnum(static_cast<int>(c & 0x7F)) && c < 0x80) && c != U':';
      };
      const bool before = at == 0 || alone(row[at - 1]);
      const size_t end = at + word.size();
      const bool after = end >= row.size() || alone(row[end]);
      from = end;
      if (before && after) break;
    }
  }
  return true;
}

// One day of `marshwick events`: the clock texts as the chart writes them (7:05, not 07:05)
// and the illumination as the chart's summary truncates it.
struct DayEvents {
  std::string date;                                // YYYY-MM-DD
  std::string sunrise, sunset, moonrise, moonset;  // empty when the event does not happen
  int illuminated = 0;
};

// The events of the place and date, read from the command's CSV by the names of its columns,
// so that a change of the CSV's layout does not matter: the column named for an event (or
// for its text) whose value holds a clock time (HH:MM, or an ISO time) gives its time.
std::vector<DayEvents> EventsOf(const std::string& place, const std::string& date) {
  const CommandResult result = RunShell(Quote(MARSHWICK_BINARY) + " events --place " +
                                        Quote(place) + " --date " + date + " --csv 2>&1");
  std::vector<std::vector<std::string>> table;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else if (c != '\r') {
        field += c;
      }
    }
    fields.push_back(field);
    table.push_back(fields);
  }
  std::vector<DayEvents> days;
  if (table.size() < 2) return days;
  const auto key = [](std::string name) {
    std::string k;
    for (const char c : name) {
      if (std::isalnum(static_cast<unsigned char>(c))) k += static_cast<char>(std::tolower(c));
    }
    return k;
  };
  const std::vector<std::string>& header = table[0];
  const auto clock = [](const std::string& value) -> std::string {
    for (size_t i = 0; i + 5 <= value.size(); ++i) {
      if (std::isdigit(static_cast<unsigned char>(value[i])) &&
          std::isdigit(static_cast<unsigned char>(value[i + 1])) && value[i + 2] == ':' &&
          std::isdigit(static_cast<unsigned char>(value[i + 3])) &&
          std::isdigit(static_cast<unsigned char>(value[i + 4]))) {
        const int hour = std::stoi(value.substr(i, 2));
        return std::to_string(hour) + ":" + value.substr(i + 3, 2);
      }
    }
    return "";
  };
  for (size_t r = 1; r < table.size(); ++r) {
    const std::vector<std::string>& row = table[r];
    if (row.size() != header.size()) continue;
    DayEvents day;
    for (size_t c = 0; c < header.size(); ++c) {
      const std::string name = key(header[c]);
      const std::string& value = row[c];
      if (name == "date") day.date = value.substr(0, 10);
      for (auto [event, slot] : {std::pair{"sunrise", &day.sunrise},
                                 {"sunset", &day.sunset},
                                 {"moonrise", &day.moonrise},
                                 {"moonset", &day.moonset}}) {
        if ((name == event || name == std::string(event) + "text") && slot->empty()) {
          *slot = clock(value);
        }
      }
      if (name == "moonillumination" && !value.empty()) {
        day.illuminated = static_cast<int>(std::stod(value));
      }
    }
    days.push_back(day);
  }
  return days;
}

// The chart's day caption of a date: am Tue Jun 21 pm.
std::string DayCaption(const std::string& date) {
  static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int year = std::stoi(date.substr(0, 4));
  const unsigned month = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
  const unsigned day = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
  const std::chrono::weekday weekday{std::chrono::sys_days{
      std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}};
  return std::string("am ") + kWeekdays[weekday.c_encoding()] + " " + kMonths[month - 1] + " " +
         date.substr(8, 2) + " pm";
}

// The chart's words on the screen agree with the events of its place and date: the sun's
// and the moon's rise and set times of the chosen date and the next on rows of their own
// (moon above sun), the illumination line below them, and the day captions.
void ExpectTheChartsWords(const std::string& screen, const std::string& date) {
  const std::vector<std::u32string> rows = ScreenRows(screen);
  const int header = RowWith(rows, "Chart of ");
  ASSERT_GE(header, 0) << screen;
  const std::u32string& headerRow = rows[static_cast<size_t>(header)];
  const size_t nameAt = headerRow.find(U32("Chart of ")) + 9;
  const size_t nameEnd = headerRow.find(U32(" Predictions {"), nameAt);
  ASSERT_NE(nameEnd, std::u32string::npos) << screen;
  std::string place;
  for (size_t i = nameAt; i < nameEnd; ++i) place += static_cast<char>(headerRow[i]);
  const std::vector<DayEvents> days = EventsOf(place, date);
  ASSERT_EQ(days.size(), 4u) << "events of " << place;
  const DayEvents& first = days[1];
  const DayEvents& second = days[2];
  ASSERT_EQ(first.date, "1994-" + date);

  EXPECT_GE(RowWith(rows, "Marshwick Prediction"), 0) << screen;
  const int captions = RowWith(rows, DayCaption(first.date));
  EXPECT_GT(captions, header) << DayCaption(first.date) << "\n" << screen;
  EXPECT_EQ(RowWith(rows, DayCaption(second.date)), captions) << screen;

  const int summary = RowWith(rows, "Moon is ");
  ASSERT_GT(summary, 0) << screen;
  const std::string summaryText(rows[static_cast<size_t>(summary)].begin(),
                                rows[static_cast<size_t>(summary)].end());
  std::vector<std::string> percents;
  for (size_t at = summaryText.find("Moon is "); at != std::string::npos;
       at = summaryText.find("Moon is ", at + 1)) {
    const size_t sign = summaryText.find("% illuminated", at);
    ASSERT_NE(sign, std::string::npos) << summaryText;
    size_t digits = sign;
    while (digits > at && std::isdigit(static_cast<unsigned char>(summaryText[digits - 1])))
      --digits;
    percents.push_back(summaryText.substr(digits, sign - digits));
  }
  EXPECT_EQ(percents, (std::vector<std::string>{std::to_string(first.illuminated),
                                                std::to_string(second.illuminated)}))
      << summaryText;

  // The sun's row has its legend; the moon's is the nearest row above with a Rise or Set.
  const int sun = RowWith(rows, "SUN", captions + 1);
  ASSERT_GT(sun, 0) << screen;
  EXPECT_LT(sun, summary);
  EXPECT_TRUE(InOrder(
      rows[static_cast<size_t>(sun)],
      {"Rise", first.sunrise, first.sunset, "Set", "Rise", second.sunrise, second.sunset, "Set"}))
      << first.sunrise << " " << first.sunset << " " << second.sunrise << " " << second.sunset
      << "\n"
      << screen;
  int moon = sun - 1;
  while (moon > captions && !InOrder(rows[static_cast<size_t>(moon)], {"Rise"}) &&
         !InOrder(rows[static_cast<size_t>(moon)], {"Set"})) {
    --moon;
  }
  ASSERT_GT(moon, captions) << screen;
  // The moon's times of the two days, in the order they happen.
  std::vector<std::pair<double, std::string>> moonTimes;
  for (int d = 1; d <= 2; ++d) {
    const DayEvents& day = days[static_cast<size_t>(d)];
    for (const std::string& time : {day.moonrise, day.moonset}) {
      if (time.empty()) continue;
      const double hours =
          d * 24 + std::stoi(time) + std::stoi(time.substr(time.find(':') + 1)) / 60.0;
      moonTimes.emplace_back(hours, time);
    }
  }
  // On 21 June the chart's first band starts at the day before's moonrise (17:57), just
  // inside the left edge, where the chart moves the word Rise over the time: the word's
  // letters on the band are unseen on the PC, and the time must read whole here too.
  if (date == "06-21" && !days[0].moonrise.empty()) moonTimes.emplace_back(0.0, days[0].moonrise);
  std::sort(moonTimes.begin(), moonTimes.end());
  std::vector<std::string> moonWords;
  for (const auto& [hours, time] : moonTimes) moonWords.push_back(time);
  EXPECT_FALSE(moonWords.empty());
  EXPECT_TRUE(InOrder(rows[static_cast<size_t>(moon)], moonWords)) << screen;
}

// The cursor's time readout on the title's row: the clock reading of the cursor's column.
// Column 1 is 16:00 standard time, 17:00 on June's clock, and each column six minutes more.
void ExpectReadout(const TmuxPane& pane, int column, std::string& screen) {
  const int minutes = (17 * 60 + (column - 1) * 6) % (24 * 60);
  const std::string readout = std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
                              std::to_string(minutes % 60);
  const bool shown = pane.WaitFor(
      [&](const std::string& s) {
        const std::vector<std::u32string> rows = ScreenRows(s);
        const int title = RowWith(rows, "Marshwick Prediction");
        return title >= 0 && InOrder(rows[static_cast<size_t>(title)], {"Marshwick", readout});
      },
      screen, std::chrono::seconds(60));
  EXPECT_TRUE(shown) << "readout " << readout << " for column " << column << "\n" << screen;
}

struct TerminalSize {
  int columns, rows;
  const char* term;
  // Printed as the size and the terminal where the test's parameter is shown.
  friend void PrintTo(const TerminalSize& size, std::ostream* os) {
    *os << size.columns << "x" << size.rows << " " << size.term;
  }
};

class TerminalChartWords : public ::testing::TestWithParam<TerminalSize> {};

// Waits for the finished chart: its prompt is a text of its own.
bool WaitForChart(const TmuxPane& pane, std::string& screen) {
  return pane.WaitFor(
      [](const std::string& s) { return Contains(s, "Arrows move cursor, P prints"); }, screen,
      std::chrono::seconds(240));
}

TEST_P(TerminalChartWords, TheChartReadsAsTheEventsOfItsPlaceAndDate) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  const TerminalSize size = GetParam();
  TmuxPane pane(size.columns, size.rows);
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  std::string shellFlags, screen;
  std::string environment = std::string("TERM=") + size.term + " ";
  // For the Linux console curses loads the console's mouse library, which keeps a little
  // memory to the end: leaks are not looked for there.
  if (std::string(size.term) == "linux") {
    environment += "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
  }
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(pane, shellFlags, screen, " --clock 1994-06-21T12:00", environment));
  // The menus are the PC's 80 x 25 in the middle of the terminal: the main screen's top left
  // corner is where centring puts it.
  const std::vector<std::u32string> menu = ScreenRows(screen);
  const auto corner = std::find_if(menu.begin(), menu.end(), [](const std::u32string& row) {
    return row.find(U"\u2554\u2550") != std::u32string::npos;
  });
  ASSERT_NE(corner, menu.end()) << screen;
  EXPECT_EQ(corner - menu.begin(), (size.rows - 25) / 2) << screen;
  EXPECT_EQ(corner->find(U'\u2554'), static_cast<size_t>((size.columns - 80) / 2)) << screen;
  pane.Keys("c");
  ASSERT_TRUE(WaitForChart(pane, screen)) << screen;
  ASSERT_NO_FATAL_FAILURE(ExpectTheChartsWords(screen, "06-21"));
  const std::vector<std::u32string> rows = ScreenRows(screen);
  if (size.rows > 25) {
    // The picture grows with the terminal: its last words are below the 25th row.
    EXPECT_GT(RowWith(rows, "Moon is "), 30) << screen;
  }

  // The readout follows the cursor: five steps left, then thirty more (plain arrows: the
  // Linux console has no Ctrl with them).
  pane.Keys("Left Left Left Left Left");
  ExpectReadout(pane, 633, screen);
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += " Left";
  pane.Keys(thirty);
  ExpectReadout(pane, 603, screen);
  const std::vector<std::u32string> after = ScreenRows(screen);
  const int title = RowWith(after, "Marshwick Prediction");
  ASSERT_GE(title, 0) << screen;
  EXPECT_FALSE(InOrder(after[static_cast<size_t>(title)], {"8:12"}))
      << "the earlier readout is gone\n"
      << screen;

  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("Escape");
  if (std::string(size.term) == "linux") {
    // The Linux console has no alternate screen to give the shell's screen back from.
    ASSERT_TRUE(pane.WaitFor(HasExited, screen)) << screen;
    EXPECT_TRUE(Contains(screen, "\nexit-status=0")) << screen;
  } else {
    ExpectShellBack(pane, shellFlags);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalChartWords,
                         ::testing::Values(TerminalSize{80, 25, "xterm-256color"},
                                           TerminalSize{120, 40, "xterm-256color"},
                                           TerminalSize{80, 25, "linux"},
                                           TerminalSize{120, 40, "linux"}),
                         [](const ::testing::TestParamInfo<TerminalSize>& param) {
                           std::string name = std::to_string(param.param.columns) + "x" +
                                              std::to_string(param.param.rows) + "_" +
                                              param.param.term;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Without the picture module the chart's words are still there, and the notice that says
// why the picture is missing fits the 80 columns.
TEST(TerminalEndToEnd, WithoutThePictureModuleTheChartsWordsAreShown) {
  if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.Ok()) << "tmux did not start";
  // The program alone in a folder of its own, without marshwick-chafa.so beside it.
  const std::filesystem::path alone = pane.Directory() / "alone";
  std::filesystem::create_directory(alone);
  // A second name of the same file where the file system allows, else a copy: the program
  // looks for the module beside the name it was started by.
  std::error_code linked;
  std::filesystem::create_hard_link(MARSHWICK_BINARY, alone / "marshwick", linked);
  if (linked) std::filesystem::copy_file(MARSHWICK_BINARY, alone / "marshwick");
  std::string screen;
  pane.Type("echo MARKER-$((6 * 7))");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor([](const std::string& s) { return Contains(s, "\nMARKER-42"); }, screen))
      << screen;
  const std::string shellFlags = pane.Flags();
  pane.Type("alone/marshwick --terminal --clock 1994-06-21T12:00; echo exit-status=$?");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("c");
  ASSERT_TRUE(WaitForChart(pane, screen)) << screen;
  ASSERT_NO_FATAL_FAILURE(ExpectTheChartsWords(screen, "06-21"));
  const std::vector<std::u32string> rows = ScreenRows(screen);
  const int notice = RowWith(rows, "marshwick-chafa.so");
  ASSERT_GE(notice, 0) << screen;
  EXPECT_TRUE(InOrder(rows[static_cast<size_t>(notice)], {"could", "not", "be", "loaded."}))
      << screen;
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor(HasMenu, screen)) << screen;
  pane.Keys("Escape");
  ExpectShellBack(pane, shellFlags);
}

}  // namespace
