/*
 * Runs the program from a script instead of a keyboard, mouse and display. ReadScriptFile loads
 * the text and ParseScript turns it into a list of steps, which the front end plays back through
 * Pump: a waiting call hands over at most one input, and snapshots on the way are written to the
 * output folder. Signals set a flag that Pump turns into a shutdown request, and the end of the
 * script makes the same request. The first snapshot that cannot be written is remembered in
 * failure_ while the run goes on.
 */
#include "frontends/headless/headless_front_end.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"

namespace marshwick::frontends {

namespace {

namespace key = platform::key;

// Maps a script name to its code and whether that code is an extended key. The table is built on
// the first call and shared afterwards. Names match exactly, case included. The -2 of Ctrl+C is a
// marker, not a key code: ParseScript turns it into a break step.
const std::map<std::string, std::pair<int, bool>>& KeyNames() {
  static const std::map<std::string, std::pair<int, bool>> names = [] {
    std::map<std::string, std::pair<int, bool>> m = {
        {"Enter", {13, false}},
        {"Esc", {27, false}},
        {"Tab", {9, false}},
        {"Backspace", {8, false}},
        {"Up", {key::kUp, true}},
        {"Down", {key::kDown, true}},
        {"Left", {key::kLeft, true}},
        {"Right", {key::kRight, true}},
        {"Home", {key::kHome, true}},
        {"End", {key::kEnd, true}},
        {"PgUp", {key::kPgUp, true}},
        {"PgDn", {key::kPgDn, true}},
        {"Ins", {key::kInsert, true}},
        {"Del", {key::kDelete, true}},
        {"Ctrl+Left", {key::kCtrlLeft, true}},
        {"Ctrl+Right", {key::kCtrlRight, true}},
        {"Alt+X", {key::kAltX, true}},
        {"Alt+D", {key::kAltD, true}},
        {"Alt+Q", {key::kAltQ, true}},
        {"Alt+E", {key::kAltE, true}},
        {"Alt+H", {key::kAltH, true}},
        {"Ctrl+C", {-2, false}},
    };
    // The function key codes are consecutive from kF1, so F3 gets kF1 + 2.
    for (int f = 1; f <= 10; ++f) m["F" + std::to_string(f)] = {key::kF1 + f - 1, true};
    return m;
  }();
  return names;
}

// SIGTERM, SIGHUP and SIGINT from outside end the run in order; Ctrl-C is a script key.
volatile sig_atomic_t shutdownSignal = 0;

// A handler may interrupt the program anywhere, so it does no more than set the flag; TakeSignals
// acts on it later from ordinary code.
void OnShutdownSignal(int /*signal*/, siginfo_t* /*info*/, void* /*context*/) {
  shutdownSignal = 1;
}

// Accepts a token only when the whole of it is a number. For "12x" stoi stops after two
// characters, used is 2 against a size of 3, and the result is false, though value has already
// become 12. Text without a number and numbers too large for int make stoi throw, which also gives
// false.
bool ReadInteger(const std::string& token, int& value) {
  if (token.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(token, &used);
  } catch (...) {
    return false;
  }
  return used == token.size();
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would hang here before its type
  // could be checked. O_NOCTTY keeps a terminal given as the path from becoming the controlling
  // one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the script " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // The checks ask the open descriptor, not the path, so they describe the very file that is read
  // below. A failed check clears ok, which skips the reading but still reaches the close.
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    error = "cannot read the script " + path + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    error = "the script " + path + " is a folder, not a file";
    ok = false;
  } else if (!S_ISREG(info.st_mode)) {
    error = "the script " + path + " is not a regular file";
    ok = false;
  } else if (static_cast<std::size_t>(info.st_size) > kScriptSizeLimit) {
    error = "the script " + path + " is larger than " + std::to_string(kScriptSizeLimit) + " bytes";
    ok = false;
  }
  text.clear();
  // One byte more than the limit shows a file that grew meanwhile.
  std::string buffer(kScriptSizeLimit + 1, '\0');
  std::size_t done = 0;
  // A read may return less than asked for, so the loop goes on from done until the end of the file
  // (0), an error or a full buffer. An interrupted read is simply tried again.
  while (ok && done < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the script " + path + ": " + std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (ok && done > kScriptSizeLimit) {
    error = "the script " + path + " is larger than " + std::to_string(kScriptSizeLimit) + " bytes";
    ok = false;
  }
  if (ok) text.assign(buffer.data(), done);
  return ok;
}

std::pair<int, bool> KeyFromName(const std::string& name) {
  const auto& names = KeyNames();
  const auto found = names.find(name);
  if (found == names.end()) return {-1, false};
  return found->second;
}

// Works in two passes: the text becomes tokens, then the tokens become steps. For example, "hi" in
// quotes followed by Enter gives two tokens and three plain keys: 104, 105 and 13. An error in the
// first pass leaves steps as it was; one in the second leaves the steps parsed so far, so the
// result counts only when true is returned.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  // Splits into tokens, keeping quoted texts whole and remembering each token's line.
  struct Token {
    std::string text;
    bool quoted;
    int line;
  };
  std::vector<Token> tokens;
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      std::string quoted;
      const int startLine = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char q = text[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // A backslash makes the next character literal, so \" does not close the text and \n types
        // the letter n. The line count comes after this, so that an escaped line end is counted
        // too.
        if (q == '\\' && i < text.size()) q = text[i++];
        if (q == '\n') ++line;
        quoted += q;
      }
      if (!closed) {
        error = "line " + std::to_string(startLine) + ": the quoted text is not closed";
        return false;
      }
      tokens.push_back({quoted, true, startLine});
    } else {
      // A word runs to the next white space; a '#' or '"' inside it is an ordinary character,
      // since both have a meaning only at the start of a token.
      std::string word;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
        word += text[i++];
      }
      tokens.push_back({word, false, line});
    }
  }

  steps.clear();
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    const std::string where = "line " + std::to_string(token.line) + ": ";
    // Quoted text is handled before the command words, so "mouse" or "Enter" in quotes is typed
    // letter by letter. An empty quoted text adds no step.
    if (token.quoted) {
      for (unsigned char ch : token.text) {
        // A NUL would be taken as the first byte of an extended key.
        if (ch > 0 && ch < 0x80) {
          steps.push_back({ScriptStep::Kind::kPlainKey, ch, 0, 0, {}});
          continue;
        }
        error = where + "only ASCII characters other than NUL can be typed";
        return false;
      }
      continue;
    }
    if (token.text == "mouse") {
      int dx = 0;
      int dy = 0;
      if (t + 2 >= tokens.size() || !ReadInteger(tokens[t + 1].text, dx) ||
          !ReadInteger(tokens[t + 2].text, dy)) {
        error = where + "mouse needs two whole numbers of mickeys (mouse DX DY)";
        return false;
      }
      // The driver's motion registers are 16 bits wide.
      if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) {
        error = where + "a mouse move is -32768 to 32767 mickeys each way";
        return false;
      }
      steps.push_back({ScriptStep::Kind::kMouseMove, 0, dx, dy, {}});
      // Skips the two numbers; the loop's own ++t then moves past the word mouse.
      t += 2;
    } else if (token.text == "click") {
      static const std::map<std::string, int> buttons = {{"left", 0}, {"right", 1}, {"middle", 2}};
      const auto found = t + 1 < tokens.size() ? buttons.find(tokens[t + 1].text) : buttons.end();
      if (found == buttons.end()) {
        error = where + "click needs left, right or middle";
        return false;
      }
      steps.push_back({ScriptStep::Kind::kClick, found->second, 0, 0, {}});
      ++t;
    } else if (token.text == "snap") {
      const std::string name = t + 1 < tokens.size() ? tokens[t + 1].text : "";
      // With no path separator among the permitted characters, and "." and ".." refused, the name
      // stays a plain file name within the output folder.
      bool valid = !name.empty() && name != "." && name != "..";
      for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) {
          valid = false;
        }
      }
      if (!valid) {
        error = where + "snap needs a name of letters, digits, '-', '_' or '.'";
        return false;
      }
      steps.push_back({ScriptStep::Kind::kSnap, 0, 0, 0, name});
      ++t;
    } else {
      const auto [code, extended] = KeyFromName(token.text);
      // Key names are looked up first, and what is left may be a single ASCII character, typed as
      // it is. A longer word that is no key name is an error, so that a misspelt key is reported
      // and not typed.
      if (code == -1 && token.text.size() == 1 &&
          static_cast<unsigned char>(token.text[0]) < 0x80 && token.text[0] != '\0') {
        steps.push_back({ScriptStep::Kind::kPlainKey, token.text[0], 0, 0, {}});
        continue;
      }
      if (code == -1) {
        error = where + "unknown key '" + token.text + "'";
        return false;
      }
      if (code == -2) {
        steps.push_back({ScriptStep::Kind::kBreak, 0, 0, 0, {}});
      } else {
        steps.push_back({extended ? ScriptStep::Kind::kExtendedKey : ScriptStep::Kind::kPlainKey,
                         code,
                         0,
                         0,
                         {}});
      }
    }
  }
  return true;
}

std::string ScreenText(const platform::TextVideo& video) {
  std::string out;
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      // A character may take several bytes in UTF-8, so a column cannot be found in the output by
      // its byte offset.
      out =
          platform::AppendUtf8(std::move(out), platform::Cp437ToUnicode(video.CharAt(row, column)));
    }
    out += '\n';
  }
  return out;
}

std::string ScreenAttributes(const platform::TextVideo& video) {
  std::string out;
  // Two hexadecimal digits and the closing NUL.
  char hex[3];
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      std::snprintf(hex, sizeof hex, "%02X", video.AttrAt(row, column));
      out += hex;
    }
    out += '\n';
  }
  return out;
}

HeadlessFrontEnd::HeadlessFrontEnd(platform::Machine& pc, std::vector<ScriptStep> steps,
                                   std::filesystem::path outputFolder)
    : pc_(pc), steps_(std::move(steps)), outputFolder_(std::move(outputFolder)) {
  pc_.mouse.SetPresent(true);
  pc_.Attach(this);
  // Cleared before the handlers go in: a flag left from an earlier front end is dropped, while a
  // signal arriving after the installation is kept.
  shutdownSignal = 0;
  // Without SA_RESTART: a signal wakes a waiting port write.
  for (const int s : {SIGTERM, SIGHUP, SIGINT}) signals_.Install(s, OnShutdownSignal);
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
  signals_.RestoreAll();
  // Detaches only itself, so a front end attached in the meantime stays in place.
  if (pc_.AttachedFrontEnd() == this) pc_.Attach(nullptr);
}

void HeadlessFrontEnd::TakeSignals() {
  if (shutdownSignal != 0) {
    // Clears the flag before making the request, so several signals since the last call become one
    // request.
    shutdownSignal = 0;
    pc_.RequestShutdown();
  }
}

// A call that does not wait takes signals but leaves the script alone, so input is used up only
// when the program asks for it. With the script "snap a Enter snap b", the first waiting call
// writes a and pushes Enter; the next writes b, finds no more steps and requests the shutdown.
void HeadlessFrontEnd::Pump(bool wait) {
  TakeSignals();
  if (!wait || pc_.ShutdownRequested()) return;
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    switch (step.kind) {
      case ScriptStep::Kind::kSnap:
        Snap(step.name);
        // Continues the while loop, not the switch: a snapshot gives the program no input, so the
        // same call goes on to the next step.
        continue;
      case ScriptStep::Kind::kPlainKey:
        pc_.keyboard.PushPlain(step.code);
        return;
      case ScriptStep::Kind::kExtendedKey:
        pc_.keyboard.PushExtended(step.code);
        return;
      case ScriptStep::Kind::kBreak:
        pc_.RequestBreak();
        return;
      case ScriptStep::Kind::kMouseMove:
        pc_.mouse.Move(step.dx, step.dy);
        pc_.NoteMouseActivity();
        return;
      case ScriptStep::Kind::kClick: {
        const auto button = static_cast<platform::MouseButton>(step.code);
        // Press and release come in the same call, so the program gets no turn between them.
        pc_.mouse.Press(button);
        pc_.mouse.Release(button);
        pc_.NoteMouseActivity();
        return;
      }
    }
  }
  // Reached only when the steps have run out, as each input step returns above. Without it a
  // program waiting for input would wait without end.
  pc_.RequestShutdown();
}

void HeadlessFrontEnd::Sleep(int /*milliseconds*/) {}

void HeadlessFrontEnd::Tone(int /*hertz*/) {
  ++tones_;
}

std::string PictureTexts(const platform::Graphics& graphics) {
  static constexpr const char* kFonts[] = {"default", "triplex", "small", "sans-serif"};
  static constexpr const char* kHorizontal[] = {"left", "centre", "right"};
  static constexpr const char* kVertical[] = {"bottom", "centre", "top"};
  std::string text =
      "x\ty\tleft\ttop\tright\tbottom\tcolour\tfont\tsize\tdirection\tjustify\ttext\n";
  for (const platform::TextRun& run : graphics.TextRuns()) {
    // A value outside its table is written as its number: with four font names, font 7 appears as
    // "7".
    const auto name = [](const auto& names, int value) -> std::string {
      return value >= 0 && static_cast<std::size_t>(value) < std::size(names)
                 ? names[static_cast<std::size_t>(value)]
                 : std::to_string(value);
    };
    for (const int value : {run.x, run.y, run.left, run.top, run.right, run.bottom, run.colour}) {
      text += std::to_string(value) + '\t';
    }
    text += name(kFonts, run.font) + '\t' + std::to_string(run.size) + '\t' +
            (run.direction == platform::gfx::kVerticalDirection ? "vertical" : "horizontal") +
            '\t' + name(kHorizontal, run.horizontal) + ',' + name(kVertical, run.vertical) + '\t';
    // Control bytes become their PC glyphs, so that a text stays on its line.
    text += platform::Cp437ToUtf8(run.text) + '\n';
  }
  return text;
}

void HeadlessFrontEnd::Snap(const std::string& name) {
  auto write = [&](const std::string& extension, const std::string& content) {
    const std::filesystem::path path = outputFolder_ / (name + extension);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    // Closing flushes the buffered text, so the test below also catches a write that fails at that
    // point, such as on a full disk. An earlier failure is not overwritten.
    file.close();
    if (!file && failure_.empty()) failure_ = "cannot write " + path.string();
  };
  if (pc_.video.GraphicsMode()) {
    std::string error;
    // Snaps are frames of a scripted session, read back by programs: written fast.
    if (!platform::WritePng(pc_.graphics, (outputFolder_ / (name + ".png")).string(), error,
                            platform::PngCompression::kFast) &&
        failure_.empty()) {
      failure_ = error;
    }
    write(".txt", PictureTexts(pc_.graphics));
    return;
  }
  write(".txt", ScreenText(pc_.video));
  write(".attr", ScreenAttributes(pc_.video));
}

}  // namespace marshwick::frontends
