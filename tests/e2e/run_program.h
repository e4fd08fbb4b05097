// Runs the real marshwick binary for end-to-end tests: in a temporary folder of its own,
// with arguments, a headless script, and its outputs collected.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace marshwick::e2e {

// Whether the program was built with the PDF page, the printer queue and the PDF preview
// (cairo, libcups and poppler-cpp present); their tests skip in a build without them.
#ifdef MARSHWICK_PRINT_BUILT
inline constexpr bool kPrintModuleBuilt = true;
#else
inline constexpr bool kPrintModuleBuilt = false;
#endif
inline constexpr char kNoPrintModule[] = "built without the printing module";

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marshwick-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs binary with args in folder; standard input is /dev/null. Environment entries are
// NAME=VALUE to set, or -NAME to remove. Standard output goes to output when it is given
// (and RunResult::out stays empty), otherwise it is collected.
inline RunResult RunBinaryAt(const std::string& binaryPath, const std::vector<std::string>& args,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& environment = {},
                             const std::filesystem::path& output = {}) {
  const std::filesystem::path outPath = output.empty() ? folder / ".stdout" : output;
  const std::filesystem::path errPath = folder / ".stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const std::string& e : environment) {
      if (!e.empty() && e[0] == '-') {
        ::unsetenv(e.c_str() + 1);
      } else {
        ::putenv(const_cast<char*>(e.c_str()));
      }
    }
    std::FILE* in = std::freopen("/dev/null", "r", stdin);
    std::FILE* out = std::freopen(outPath.c_str(), "w", stdout);
    std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    if (in == nullptr || out == nullptr || err == nullptr) ::_exit(126);
    std::vector<char*> argv;
    std::string binary = binaryPath;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  RunResult result;
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  if (output.empty()) result.out = ReadText(outPath);
  result.err = ReadText(errPath);
  std::error_code ec;
  if (output.empty()) std::filesystem::remove(outPath, ec);
  std::filesystem::remove(errPath, ec);
  return result;
}

// Debian's python3, which has the test packages' modules (ephem, icalendar, jsonschema).
inline constexpr const char* kPython = "/usr/bin/python3";

// The start of a python check of the calendar file named by its first argument: reads it
// into data (with sys, ctypes and icalendar imported) and prints "libical True" when
// libical parses it and its restriction check finds no fault.
inline constexpr const char* kLibicalCheck = R"(
import sys, ctypes, ctypes.util, icalendar
data = open(sys.argv[1], 'rb').read()
ical = ctypes.CDLL(ctypes.util.find_library('ical'))
ical.icalparser_parse_string.restype = ctypes.c_void_p
ical.icalparser_parse_string.argtypes = [ctypes.c_char_p]
ical.icalrestriction_check.argtypes = [ctypes.c_void_p]
ical.icalcomponent_count_errors.argtypes = [ctypes.c_void_p]
ical.icalcomponent_free.argtypes = [ctypes.c_void_p]
root = ical.icalparser_parse_string(data)
print('libical', bool(root) and ical.icalrestriction_check(root) == 1 and
      ical.icalcomponent_count_errors(root) == 0)
ical.icalcomponent_free(root)
)";

// Runs kPython with the script (written to check.py) and arguments in folder; its standard
// output, or "python failed: " and its error output when it does not end with status 0.
inline std::string RunPython(const TempFolder& folder, const std::string& script,
                             const std::vector<std::string>& args) {
  std::ofstream(folder.Path() / "check.py") << script;
  std::vector<std::string> all = {"check.py"};
  all.insert(all.end(), args.begin(), args.end());
  const RunResult r = RunBinaryAt(kPython, all, folder.Path());
  if (r.status != 0) return "python failed: " + r.err;
  return r.out;
}

// Runs the marshwick binary of the build, as RunBinaryAt.
inline RunResult RunBinary(const std::vector<std::string>& args,
                           const std::filesystem::path& folder,
                           const std::vector<std::string>& environment = {},
                           const std::filesystem::path& output = {}) {
  return RunBinaryAt(MARSHWICK_BINARY, args, folder, environment, output);
}

// The screen snaps of one headless run.
struct HeadlessRun {
  RunResult result;
  std::filesystem::path snaps;
  std::vector<std::string> Text(const std::string& name) const {
    return Lines(ReadText(snaps / (name + ".txt")));
  }
  std::vector<std::string> Attributes(const std::string& name) const {
    return Lines(ReadText(snaps / (name + ".attr")));
  }
  // The attribute of one cell, as two hexadecimal digits.
  std::string Attribute(const std::string& name, int row, int column) const {
    const auto rows = Attributes(name);
    if (row >= static_cast<int>(rows.size())) return "";
    return rows[row].substr(static_cast<std::size_t>(column) * 2, 2);
  }
};

// Runs a headless script in folder (its snaps land in folder/snaps).
inline HeadlessRun RunHeadless(const std::filesystem::path& folder, const std::string& script,
                               const std::string& clock = "1994-06-21T08:00",
                               const std::vector<std::string>& extra = {}) {
  HeadlessRun run;
  run.snaps = folder / "snaps";
  std::filesystem::create_directories(run.snaps);
  std::ofstream(folder / "keys.txt") << script;
  std::vector<std::string> args = {"--headless", "--script", (folder / "keys.txt").string(),
                                   "--out", run.snaps.string()};
  if (!clock.empty()) {
    args.push_back("--clock");
    args.push_back(clock);
  }
  args.insert(args.end(), extra.begin(), extra.end());
  run.result = RunBinary(args, folder);
  return run;
}

// The text of a UTF-8 row from a column counted in characters.
inline std::string Cells(const std::string& utf8Row, int column, int length) {
  std::string out;
  int index = 0;
  for (std::size_t i = 0; i < utf8Row.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8Row[i]);
    const std::size_t size = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (index >= column && index < column + length) out += utf8Row.substr(i, size);
    ++index;
    i += size;
  }
  return out;
}

}  // namespace marshwick::e2e
