// The program as installed and used from a shell: standard output for "-", the installed
// files, and a manual page and completion that keep up with the commands' own help.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

// Runs a shell command line; its standard output, and its status in status.
std::string Shell(const std::string& command, int& status) {
  // When popen fails, the function returns an empty string and leaves status as the caller set it.
  std::string output;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  // With an element size of 1, fread returns a byte count, so appending exactly n bytes keeps NULs
  // and a short last block intact.
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // pclose waits for the command to finish and gives its wait status. It comes after the read to
  // end of file, since closing early could stop a command that is still writing.
  const int wstatus = ::pclose(pipe);
  // A shell ended by a signal has no exit code. It is reported as -1, which no real exit code (0
  // to 255) can equal.
  status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return output;
}

// Makes text one literal word for the shell. Nothing can be escaped inside single quotes, so each
// quote in the text closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The manual page and completion tests loop over this list, so a command has to be added here
// before its help is compared with either of them.
const char* const kCommands[] = {"events",       "almanac", "places", "tide",
                                 "curve",        "ranking", "chart",  "print",
                                 "constituents", "outlook", "preview"};

// The long options that a help text lists (one a line, first on it).
std::set<std::string> OptionsOf(const std::string& help) {
  std::set<std::string> options;
  // Exactly two spaces must precede the option, so options named in running text or on deeper
  // indented lines are not counted. A short form may stand in front, joined by a comma: "
  // -h,--help" gives --help. The name ends at the first character that is neither a small letter
  // nor a hyphen, so "  --year=YYYY" gives --year.
  const std::regex option("^  (?:-[a-z],)?(--[a-z][a-z-]*)");
  for (const std::string& line : Lines(help)) {
    std::smatch match;
    if (std::regex_search(line, match, option)) options.insert(match[1].str());
  }
  return options;
}

TEST(StandardOutput, DashWritesThePictureAndThePrinterBytesToStandardOutput) {
  TempFolder folder;
  const std::vector<std::string> chart = {"chart", "--site",     "7,4,6", "--date",
                                          "06-21", "--graphics", "cga"};
  // Both runs start from the same arguments and differ only in where the output goes, so any
  // difference in the bytes comes from the destination.
  std::vector<std::string> toFile = chart, toOutput = chart;
  toFile.insert(toFile.end(), {"--png", "chart.png"});
  toOutput.insert(toOutput.end(), {"--png", "-"});
  ASSERT_EQ(RunBinary(toFile, folder.Path()).status, 0);
  const RunResult picture = RunBinary(toOutput, folder.Path());
  ASSERT_EQ(picture.status, 0) << picture.err;
  // The eight bytes are the PNG signature. Finding them at the very start shows that no message
  // was printed ahead of the picture.
  EXPECT_EQ(picture.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(picture.out, ReadText(folder.Path() / "chart.png"));

  const std::vector<std::string> print = {"print", "--site",    "7,4,6", "--date",
                                          "06-21", "--printer", "46"};
  std::vector<std::string> printFile = print, printOutput = print;
  printFile.insert(printFile.end(), {"--output", "chart.prn"});
  // The dash is joined with an equals sign here and is a separate argument for --png above, so
  // both spellings are exercised.
  printOutput.insert(printOutput.end(), {"--output=-"});
  ASSERT_EQ(RunBinary(printFile, folder.Path()).status, 0);
  const RunResult bytes = RunBinary(printOutput, folder.Path());
  ASSERT_EQ(bytes.status, 0) << bytes.err;
  // Without this, two empty results would compare equal and pass.
  EXPECT_FALSE(bytes.out.empty());
  EXPECT_EQ(bytes.out, ReadText(folder.Path() / "chart.prn"));
  // The outlook's picture alone, as with a file.
  const std::vector<std::string> outlook = {"outlook", "--site", "7,4,6", "--month", "1994-04"};
  std::vector<std::string> outlookFile = outlook, outlookOutput = outlook;
  outlookFile.insert(outlookFile.end(), {"--png", "april.png"});
  outlookOutput.insert(outlookOutput.end(), {"--png", "-"});
  ASSERT_EQ(RunBinary(outlookFile, folder.Path()).status, 0);
  const RunResult month = RunBinary(outlookOutput, folder.Path());
  ASSERT_EQ(month.status, 0) << month.err;
  EXPECT_EQ(month.out, ReadText(folder.Path() / "april.png"));
  // The table from --csv goes to standard output too, so it cannot share it with the picture; the
  // program has to refuse the pair with status 2.
  outlookOutput.push_back("--csv");
  const RunResult both = RunBinary(outlookOutput, folder.Path());
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err.rfind("marshwick outlook: --png - takes standard output", 0), 0u) << both.err;
  // Every run above used this folder, so a dash taken as a file name by any of them would show up
  // here.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "-")) << "a file named - was made";
}

TEST(Mistakes, SayWhatIsWrongWithTheOutput) {
  TempFolder folder;
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program starts. With a script present, the complaint can only be about --out.
  std::ofstream(folder.Path() / "script") << "Esc\n";
  std::ofstream(folder.Path() / "plain") << "a file\n";
  const RunResult plain =
      RunBinary({"--headless", "--script", "script", "--out", "plain"}, folder.Path());
  EXPECT_EQ(plain.status, 2);
  EXPECT_EQ(plain.err, "marshwick: --out plain is not a folder; give the folder for the snaps\n");
  const RunResult missing =
      RunBinary({"--headless", "--script", "script", "--out", "nowhere"}, folder.Path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "marshwick: --out nowhere: no such folder\n");
  // Here the folder in the path is missing, not the file alone, so opening the picture for writing
  // fails and the system's own error text ends the message.
  const RunResult png = RunBinary(
      {"chart", "--site", "7,4,6", "--date", "06-21", "--png", "nowhere/chart.png"}, folder.Path());
  EXPECT_EQ(png.status, 2);
  EXPECT_EQ(png.err,
            "marshwick chart: cannot write nowhere/chart.png: No such file or directory\n");
}

// Options before the command, the place a name gives the command, and today's date, as the
// real program takes them.
TEST(CommandLineHabits, TheProgramTakesOptionsBeforeTheCommandAndPlacesAsNamed) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args, same;  // same: arguments that give the same output
  };
  // Each row pairs two spellings of one request. In the first, the year 2026 and the date 06-21
  // must combine to 2026-06-21. In the last, 0.6062 of a degree is 36.37 minutes and 0.3321 is
  // 19.93, which round to 47 36 and 122 20, written 4736,12220; the minus sign for west has no
  // counterpart there.
  const Case cases[] = {
      {{"--year", "2026", "events", "--site", "7,4,6", "--date", "06-21", "--json"},
       {"events", "--site", "7,4,6", "--date", "2026-06-21", "--json"}},
      {{"--place=Seattle", "--csv", "tide", "--date", "06-21"},
       {"tide", "--site", "7,4,6", "--date", "06-21", "--csv"}},
      {{"tide", "--coords", "47 36N 122 20W", "--nearest-coastal", "--date", "06-21", "--csv"},
       {"tide", "--site", "7,4,6", "--date", "06-21", "--csv"}},
      {{"events", "--coords", "47.6062,-122.3321", "--date", "06-21"},
       {"events", "--coords", "4736,12220", "--date", "06-21"}},
  };
  for (const Case& c : cases) {
    const RunResult given = RunBinary(c.args, folder.Path());
    const RunResult same = RunBinary(c.same, folder.Path());
    ASSERT_EQ(given.status, 0) << c.args[0] << ": " << given.err;
    EXPECT_EQ(given.out, same.out) << c.args[0];
    // Equality alone would also hold if both runs printed nothing.
    EXPECT_FALSE(given.out.empty());
  }
  // A mistake after options that stood before the command is the command's.
  const RunResult wrong = RunBinary({"--year", "2026", "events", "--bogus"}, folder.Path());
  EXPECT_EQ(wrong.status, 2);
  // rfind with position 0 tests for a prefix. The prefix names events, which shows that the
  // command was recognised behind --year and its value.
  EXPECT_EQ(wrong.err.rfind("marshwick events: unknown option '--bogus'", 0), 0u) << wrong.err;
  // --date today is the machine's date, its year included (TZ set for the run and the test).
  const RunResult today = RunBinary({"events", "--site", "7,4,6", "--date", "today", "--csv"},
                                    folder.Path(), {"TZ=America/Los_Angeles"});
  ASSERT_EQ(today.status, 0) << today.err;
  const char* zone = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer from getenv. The pointer itself
  // is still tested for null later, to tell an unset TZ from an empty one.
  const std::string before = zone == nullptr ? "" : zone;
  setenv("TZ", "America/Los_Angeles", 1);
  // localtime_r is not required to reread TZ, so tzset has to apply the new zone first.
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The zone belongs to the whole test process, so it is put back before the expectation, for the
  // sake of tests that run later. A variable that was unset is removed again, not left empty.
  if (zone == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", before.c_str(), 1);
  }
  tzset();
  // The date takes ten characters and a terminating NUL, which fits in 16.
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  EXPECT_NE(today.out.find(date), std::string::npos) << date << "\n" << today.out;
}

TEST(Installation, InstallsTheProgramItsManualPageCompletionDesktopEntryAndLicence) {
  TempFolder prefix;
  int status = -1;
  // Installing under a temporary prefix leaves the machine's own folders alone. Error output is
  // merged into the log, which the checks below print when they fail.
  const std::string log = Shell("cmake --install " + Quote(MARSHWICK_BUILD_DIR) + " --prefix " +
                                    Quote(prefix.Path().string()) + " 2>&1",
                                status);
  ASSERT_EQ(status, 0) << log;
  const std::filesystem::path binary = prefix.Path() / "bin/marshwick";
  EXPECT_TRUE(std::filesystem::exists(binary)) << log;
  EXPECT_TRUE(std::filesystem::exists(prefix.Path() / "share/man/man1/marshwick.1")) << log;
  EXPECT_TRUE(
      std::filesystem::exists(prefix.Path() / "share/bash-completion/completions/marshwick"))
      << log;
  for (const char* file :
       {"share/applications/marshwick.desktop", "share/icons/hicolor/scalable/apps/marshwick.svg",
        "share/doc/marshwick/LICENSE", "share/doc/marshwick/data-sources.md"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix.Path() / file)) << file << "\n" << log;
  }
  // The desktop entry starts the installed program in a window, with the installed icon.
  const std::vector<std::string> entry =
      Lines(ReadText(prefix.Path() / "share/applications/marshwick.desktop"));
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(entry[0], "[Desktop Entry]");
  // Looks up the first line that begins with the key and an equals sign, so Exec does not match a
  // line such as TryExec=. A missing key gives text like "(no Exec)", which fails the comparison
  // and names itself in the message.
  auto value = [&entry](const std::string& key) {
    for (const std::string& line : entry) {
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::string("(no " + key + ")");
  };
  EXPECT_EQ(value("Type"), "Application");
  EXPECT_EQ(value("Exec"), "marshwick --window");
  EXPECT_EQ(value("Terminal"), "false");
  EXPECT_EQ(value("Icon"), "marshwick");
  EXPECT_NE(ReadText(prefix.Path() / "share/icons/hicolor/scalable/apps/marshwick.svg")
                .find("<svg xmlns=\"http://www.w3.org/2000/svg\""),
            std::string::npos);
  // This runs the installed copy, which shows that it still starts from its new place.
  const std::string version = Shell(Quote(binary.string()) + " --version", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version.rfind("marshwick ", 0), 0u) << version;
}

TEST(ManualPage, NamesEveryCommandOptionAndVariable) {
  const std::string manual =
      ReadText(std::filesystem::path(MARSHWICK_SOURCE_DIR) / "docs/marshwick.1");
  ASSERT_FALSE(manual.empty());
  TempFolder folder;
  // The program's own help comes first, so options that only it lists are looked up in the manual
  // page as well.
  std::vector<std::vector<std::string>> helps = {{"--help"}};
  for (const char* command : kCommands) {
    helps.push_back({command, "--help"});
    // \fB and \fR switch to bold and back to roman, so the command must appear in bold; a plain
    // mention in the text does not count.
    EXPECT_NE(manual.find(std::string("\\fB") + command + "\\fR"), std::string::npos) << command;
  }
  for (const auto& args : helps) {
    const RunResult help = RunBinary(args, folder.Path());
    ASSERT_EQ(help.status, 0);
    for (const std::string& option : OptionsOf(help.out)) {
      // Only the two leading hyphens are escaped: --nearest-coastal is sought as
      // \-\-nearest-coastal, and the page has to spell it that way.
      const std::string roff = "\\-\\-" + option.substr(2);
      EXPECT_NE(manual.find(roff), std::string::npos) << args[0] << ": " << option;
    }
  }
  const std::size_t environment = manual.find(".SH ENVIRONMENT");
  // Cutting out the text between the two headings means a variable mentioned elsewhere in the page
  // does not count. FILES has to follow ENVIRONMENT for this to work.
  const std::string variables = manual.substr(environment, manual.find(".SH FILES") - environment);
  for (const char* variable :
       {"TZ", "NO_COLOR", "DISPLAY", "TERM", "LC_ALL", "MARSHWICK_LPT1", "MARSHWICK_COM1"}) {
    EXPECT_NE(variables.find(variable), std::string::npos) << variable;
  }
  for (const char* section : {".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH FILES", "userpro.fil"}) {
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  }
}

// What the completion offers for a command line whose last word is being typed.
std::string Complete(const std::string& line) {
  const std::string script = std::string(MARSHWICK_SOURCE_DIR) + "/completion/marshwick.bash";
  // Stands in for what bash does on Tab: fills COMP_WORDS and COMP_CWORD, calls the completion
  // function and prints COMPREPLY one entry a line. read drops a trailing space, so an empty last
  // word is added for it: "marshwick " becomes two words with index 1. read splits at blanks only,
  // so --pixels=s stays one word here. The line must not be empty, because its last character is
  // examined.
  const std::string command = "source " + Quote(script) + "; read -ra COMP_WORDS <<< " +
                              Quote(line) + "; " +
                              (line.back() == ' ' ? "COMP_WORDS+=(''); " : "") +
                              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _marshwick; "
                              "printf '%s\\n' \"${COMPREPLY[@]}\"";
  int status = -1;
  // popen starts sh, while arrays and <<< need bash, so bash is named outright. The script already
  // contains quoted parts and is quoted once more as a whole to pass through sh unchanged.
  return Shell("bash -c " + Quote(command) + " 2>&1", status);
}

TEST(BashCompletion, OffersTheCommandsTheirOptionsAndFixedValues) {
  struct Case {
    const char* line;
    std::vector<std::string> offered;
  };
  // The words listed must be among the offers; extra offers do not fail a row.
  const Case cases[] = {
      {"marshwick ", {"events", "almanac", "constituents", "chart"}},
      {"marshwick --gr", {"--graphics"}},
      {"marshwick --graphics ", {"vga", "ega", "cga", "none"}},
      {"marshwick chart --graphics ", {"vga", "ega", "cga"}},
      {"marshwick ranking --state ", {"0", "2"}},
      {"marshwick --pixels=s", {"sixel", "symbols"}},
  };
  for (const Case& c : cases) {
    const std::string offered = Complete(c.line);
    for (const std::string& word : c.offered) {
      // Newlines on both sides make this a whole-line match, so an offer of --nearest-coastal does
      // not pass for --near. The one put in front lets the first offer match too.
      EXPECT_NE(("\n" + offered).find("\n" + word + "\n"), std::string::npos)
          << c.line << " -> " << offered;
    }
  }
  // The rows above check only for presence, so the value that the program takes and chart does not
  // needs its own check for absence.
  EXPECT_EQ(("\n" + Complete("marshwick chart --graphics ")).find("\nnone\n"), std::string::npos);

  // Every option of the program's and every command's help is offered.
  TempFolder folder;
  const std::string top = "\n" + Complete("marshwick --");
  for (const std::string& option : OptionsOf(RunBinary({"--help"}, folder.Path()).out)) {
    EXPECT_NE(top.find("\n" + option + "\n"), std::string::npos) << option;
  }
  for (const char* command : kCommands) {
    // Ending the line in two hyphens asks for options, and the command before them selects whose
    // options are offered.
    const std::string offered = "\n" + Complete(std::string("marshwick ") + command + " --");
    for (const std::string& option : OptionsOf(RunBinary({command, "--help"}, folder.Path()).out)) {
      EXPECT_NE(offered.find("\n" + option + "\n"), std::string::npos) << command << " " << option;
    }
  }
}

}  // namespace
}  // namespace marshwick::e2e
