// The bash completion as a user meets it: a real interactive bash in a tmux pane of its own,
// where Tab completes what bash itself splits into words (--opt=value included), with the
// program on the PATH for the names of the places.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A shell command's status and standard output.
int RunShell(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An interactive bash in a tmux server of our own, whose socket lies in the test's folder;
// the program is on its PATH as marshwick, and the completion is loaded.
class BashPane {
 public:
  explicit BashPane(const std::filesystem::path& folder) : folder_(folder) {
    std::error_code ec;
    std::filesystem::create_symlink(MARSHWICK_BINARY, folder_ / "marshwick", ec);
    std::ofstream(folder_ / "tmux.conf") << "set -g status off\n";
    std::ofstream(folder_ / "bashrc")
        << "PS1='$ '\nPATH=" << Quote(folder_.string()) << ":$PATH\nsource "
        << Quote(std::string(MARSHWICK_SOURCE_DIR) + "/completion/marshwick.bash") << "\n";
    std::string output;
    ok_ = Tmux("new-session -d -s bash -x 160 -y 20 -c " + Quote(folder_.string()) +
                   " \"bash --noprofile --rcfile " + (folder_ / "bashrc").string() + " -i\"",
               output) == 0;
  }
  ~BashPane() {
    std::string output;
    if (ok_) Tmux("kill-server", output);
  }
  BashPane(const BashPane&) = delete;
  BashPane& operator=(const BashPane&) = delete;

  bool Ok() const { return ok_; }

  // Types line, presses Tab, and gives the command line bash then shows, once it has
  // stopped changing; the line is thrown away afterwards.
  std::string Completed(const std::string& line) {
    std::string output;
    // bash must be at its prompt first: on a loaded machine it may still be starting, or
    // still clearing the previous line.
    for (int tries = 0; tries < 200 && PromptLine() != "$"; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Tmux("send-keys -t bash -l " + Quote(line), output);
    Tmux("send-keys -t bash Tab", output);
    std::string last, shown;
    for (int tries = 0; tries < 100; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shown = PromptLine();
      if (!shown.empty() && shown == last && shown != "$ " + line) break;
      last = shown;
    }
    Tmux("send-keys -t bash C-c", output);
    return shown.substr(std::min<std::size_t>(2, shown.size()));
  }

 private:
  int Tmux(const std::string& arguments, std::string& output) const {
    return RunShell("env -u TMUX TMUX_TMPDIR=" + Quote(folder_.string()) + " tmux -f " +
                        Quote((folder_ / "tmux.conf").string()) + " -L completion " + arguments +
                        " 2>&1",
                    output);
  }
  // The last line that holds the prompt.
  std::string PromptLine() const {
    std::string screen;
    Tmux("capture-pane -p -t bash", screen);
    const auto lines = Lines(screen);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (it->rfind("$ ", 0) == 0) {
        std::string line = *it;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
      }
    }
    return {};
  }

  std::filesystem::path folder_;
  bool ok_ = false;
};

TEST(BashCompletionInBash, CompletesValuesAfterEqualsCommandsAfterOptionsAndPlaceNames) {
  std::string found;
  if (RunShell("command -v tmux >/dev/null 2>&1 && command -v bash >/dev/null 2>&1", found) != 0) {
    GTEST_SKIP() << "tmux or bash is not installed";
  }
  TempFolder folder;
  BashPane bash(folder.Path());
  ASSERT_TRUE(bash.Ok()) << "tmux did not start";
  struct Case {
    std::string typed, completed;
  };
  const Case cases[] = {
      {"marshwick --pixels=si", "marshwick --pixels=sixel"},
      {"marshwick chart --graphics=e", "marshwick chart --graphics=ega"},
      {"marshwick tide --date=to", "marshwick tide --date=today"},
      {"marshwick outlook --month ne", "marshwick outlook --month next"},
      // The command after options that come before it, and its own options then.
      {"marshwick --year 2026 ev", "marshwick --year 2026 events"},
      {"marshwick --year=2026 --csv ti", "marshwick --year=2026 --csv tide"},
      {"marshwick --year 2026 tide --neare", "marshwick --year 2026 tide --nearest-coastal"},
      {"marshwick places --ne", "marshwick places --near"},
      // Place names from the program, in any case, quoted for the shell as needed.
      {"marshwick tide --place neah", "marshwick tide --place Neah\\ Bay"},
      {"marshwick tide --place=seattle,m", "marshwick tide --place=Seattle,Madsn.St,Eliot.Ba"},
      {"marshwick tide --place Zela", "marshwick tide --place Zelatched\\ Pt,Dab\\'\\ Bay"},
      {"marshwick tide --place \"Port Tow", "marshwick tide --place \"Port Townsend\""},
      {"marshwick tide --place 'Swino", "marshwick tide --place 'Swino'\\''Chan ent,Padilla Ba'"},
      {"marshwick events --place Ritzv", "marshwick events --place Ritzville"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bash.Completed(c.typed), c.completed) << c.typed;
  }
}

}  // namespace
}  // namespace marshwick::e2e
