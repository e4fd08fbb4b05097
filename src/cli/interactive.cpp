#include "cli/interactive.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "chart/chart.h"
#include "cli/chart_batch.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "cli/outlook_command.h"
#include "cli/preview_command.h"
#include "cli/print_command.h"
#include "date/prediction_date.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/window/window_loader.h"
#include "locations/user_profile.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/program_ending.h"
#include "shell/program.h"
#include "shell/program_state.h"

namespace marshwick::cli {

namespace {

// A graphical display is there to open a window on.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

bool ParseClock(const std::string& text, long long& seconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour, &minute,
                  &tail) != 5) {
    return false;
  }
  if (year < 1970 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
      minute > 59 || hour < 0 || minute < 0) {
    return false;
  }
  seconds = platform::Clock::FromMachineLocal(year, month, day, hour, minute);
  const platform::LocalTime back = platform::Clock::MachineLocal(seconds);
  return back.day == day && back.month == month;
}

namespace {

// The batch commands, in the order --help lists them. Each is given the user's special places.
struct Command {
  const char* name;
  int (*run)(Arguments, std::ostream&, std::ostream&, const SpecialPlaceTable&);
  const char* summary;
};

// A command that names no place.
template <int (*kRun)(Arguments, std::ostream&, std::ostream&)>
int WithoutPlaces(Arguments args, std::ostream& out, std::ostream& err,
                  const SpecialPlaceTable& /*specialPlaces*/) {
  return kRun(std::move(args), out, err);
}

constexpr Command kCommands[] = {
    {"events", RunEventsCommand, "sun and moon events of four days"},
    {"almanac", RunAlmanacCommand, "the events of every day of the year, of a place or all"},
    {"places", RunPlacesCommand, "the place database, or the names like a text"},
    {"tide", RunTideCommand, "the tide of a coastal place, column by column"},
    {"curve", RunCurveCommand, "the activity curve, column by column"},
    {"ranking", WithoutPlaces<RunRankingCommand>, "the fish species of the season, ranked"},
    {"constituents", WithoutPlaces<RunConstituentsCommand>, "the tide constituents of a year"},
    {"chart", RunChartCommand, "the chart as a PNG picture"},
    {"print", RunPrintCommand, "the printer's bytes for the chart, to a file or a queue"},
    {"preview", WithoutPlaces<RunPreviewCommand>, "the page that a saved printer stream prints"},
    {"outlook", RunOutlookCommand, "a month of days rated, with their best periods"},
};

// The interactive program's command line; its options are written into options.
class InteractiveCommandLine {
 public:
  explicit InteractiveCommandLine(InteractiveOptions& options)
      : line_("",
              "Predicts the best fishing and hunting times at a place in Washington state\n"
              "on a day of 1994, or of any year from 1901 to 2099 with --year. Without a\n"
              "command it runs the interactive program. For this year's predictions:\n"
              "  marshwick --year today",
              "[OPTIONS]\n       marshwick COMMAND [ARGUMENTS]  (marshwick COMMAND --help)") {
    line_.AddFlag("--window", window_, "run in a window (the default with a display)");
    line_.AddFlag("--terminal", terminal_, "run in this terminal (the default otherwise)");
    line_.AddFlag("--headless", headless_, "run without a display, keys from --script");
    line_.AddValue("--script", options.script, "FILE", "the keys and snaps for --headless");
    line_.AddValue("--out", options.outputFolder, "DIR",
                   "where --headless writes its snaps (default: .)");
    line_.AddValue("--clock", options.clock, "YYYY-MM-DDTHH:MM",
                   "start the clock there (default: now)");
    line_.AddValue("--year", options.year, "YYYY|today",
                   "the year of the predictions (default: 1994)");
    line_.AddFlag("--mono", options.monochrome, "a monochrome display (so does NO_COLOR)");
    line_.AddValue("--graphics", graphics_, "ADAPTER",
                   "vga (default), ega, cga, or none: text only");
    line_.AddValue("--pixels", options.pixels, "MODE",
                   "the terminal's chart: sixel, kitty, symbols or auto");
    line_.AddFlag("--version", version_, "show the program's version and exit");
    std::string commands = "Commands:\n";
    for (const Command& command : kCommands) {
      char row[96];
      std::snprintf(row, sizeof row, "  %-22s%s\n", command.name, command.summary);
      commands += row;
    }
    line_.AddFooter(commands);
  }

  CommandLine& Line() { return line_; }

  // After Parse: checks and completes options; false with a message in error.
  bool Finish(InteractiveOptions& options, std::string& error) const {
    if (window_ + terminal_ + headless_ > 1) {
      error = "give only one of --window, --terminal and --headless";
      return false;
    }
    if (window_) options.frontEnd = InteractiveOptions::FrontEnd::kWindow;
    if (terminal_) options.frontEnd = InteractiveOptions::FrontEnd::kTerminal;
    if (headless_) options.frontEnd = InteractiveOptions::FrontEnd::kHeadless;
    if (line_.Given("--clock")) {
      long long seconds = 0;
      if (!ParseClock(options.clock, seconds)) {
        error = "--clock wants a time like 1994-06-21T08:00, not '" + options.clock + "'";
        return false;
      }
    }
    if (line_.Given("--year")) {
      int year = 0;
      if (!ParseYearValue(options.year, platform::Clock().Now(), year, error)) return false;
    }
    if (line_.Given("--graphics") && !ParseGraphicsAdapter(graphics_, options.graphicsAdapter)) {
      error = "--graphics wants vga, ega, cga or none, not '" + graphics_ + "'";
      return false;
    }
    if (!frontends::ParsePixelMode(options.pixels)) {
      error = "--pixels wants sixel, kitty, symbols or auto, not '" + options.pixels + "'";
      return false;
    }
    if (options.frontEnd != InteractiveOptions::FrontEnd::kHeadless &&
        (line_.Given("--script") || line_.Given("--out"))) {
      error = "--script and --out go with --headless";
      return false;
    }
    if (options.frontEnd == InteractiveOptions::FrontEnd::kHeadless && options.script.empty()) {
      error = "--headless needs --script FILE";
      return false;
    }
    return true;
  }

  bool Version() const { return version_; }

 private:
  CommandLine line_;
  bool window_ = false, terminal_ = false, headless_ = false, version_ = false;
  std::string graphics_;
};

}  // namespace

int RunInteractive(const InteractiveOptions& options, std::ostream& err) {
  platform::ResetPc();
  platform::Machine& pc = platform::Pc();
  // NO_COLOR (set and not empty) asks every program for output without colours.
  const char* noColour = std::getenv("NO_COLOR");
  if (options.monochrome || (noColour != nullptr && *noColour != '\0')) {
    pc.video.SetMode(platform::kModeMonoText);
  }
  pc.graphics.SetAdapter(static_cast<platform::GraphicsAdapter>(options.graphicsAdapter));
  if (!options.clock.empty()) {
    long long seconds = 0;
    // ParseInteractiveOptions has checked the text already.
    static_cast<void>(ParseClock(options.clock, seconds));
    pc.clock.SetVirtual(seconds);
  }
  // The year of the run; "today" is the year of the clock the program starts with.
  int year = PREDICTION_YEAR;
  if (!options.year.empty()) {
    std::string error;
    if (!ParseYearValue(options.year, pc.clock.Now(), year, error)) {
      err << "marshwick: " << error << "\n";
      return 2;
    }
  }
  // The program's parts, wired here once: the chart prints on the selected printer, and the
  // main loop calls the dialogues and that chart.
  const auto state = std::make_unique<ProgramState>();
  state->date.year = year;
  // A run of a year of the user's choosing may walk into the next and the previous year in
  // the date dialogue; the default run keeps to 1994.
  state->date.yearChangeAllowed = !options.year.empty();
  state->chart.printer = &SelectedPrinter();
  const ShellServices services = ProgramServices(*state);

  if (options.frontEnd == InteractiveOptions::FrontEnd::kHeadless) {
    std::string text;
    std::string error;
    if (!frontends::ReadScriptFile(options.script, text, error)) {
      err << "marshwick: " << error << "\n";
      return 2;
    }
    std::vector<frontends::ScriptStep> steps;
    if (!frontends::ParseScript(text, steps, error)) {
      err << "marshwick: " << options.script << ", " << error << "\n";
      return 2;
    }
    const std::filesystem::path folder = options.outputFolder.empty() ? "." : options.outputFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      const bool exists = std::filesystem::exists(folder, ec);
      err << "marshwick: --out " << folder.string()
          << (exists ? " is not a folder; give the folder for the snaps" : ": no such folder")
          << "\n";
      return 2;
    }
    if (options.clock.empty()) pc.clock.SetVirtual(pc.clock.Now());
    frontends::HeadlessFrontEnd frontEnd(pc, std::move(steps), folder);
    std::string notices;
    const int status = RunProgram(*state, services, &notices);
    std::fflush(stdout);
    err << notices;
    if (!frontEnd.Failure().empty()) {
      err << "marshwick: " << frontEnd.Failure() << "\n";
      return 2;
    }
    return status;
  }

  using FrontEndChoice = InteractiveOptions::FrontEnd;
  if (options.frontEnd == FrontEndChoice::kWindow ||
      (options.frontEnd == FrontEndChoice::kAutomatic && DisplayAvailable())) {
    std::string error;
    frontends::WindowFailure failure = frontends::WindowFailure::kNone;
    auto window = frontends::OpenWindow(pc, failure, error);
    if (window) {
      std::string notices;
      const int status = RunProgram(*state, services, &notices);
      window.reset();
      err << notices;
      return status;
    }
    if (options.frontEnd == FrontEndChoice::kWindow) {
      err << "marshwick: " << error << "\n";
      return 2;
    }
    // No window after all: the terminal, if there is one.
  }
  if (options.frontEnd == FrontEndChoice::kAutomatic &&
      !(::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))) {
    err << "marshwick: standard input and output are not a terminal; run it in a terminal, "
           "or use --headless --script FILE\n";
    return 2;
  }
  std::string error;
  auto frontEnd = frontends::TerminalFrontEnd::Open(
      pc, error, frontends::ParsePixelMode(options.pixels).value_or(frontends::PixelMode::kAuto));
  if (!frontEnd) {
    err << "marshwick: " << error << "\n";
    return 2;
  }
  // A terminal without colours would show the colour screen's highlight only by its
  // brightness; the monochrome display marks it plainly.
  if (!frontEnd->ShowsColour()) pc.video.SetMode(platform::kModeMonoText);
  std::string notices;
  const int status = RunProgram(*state, services, &notices);
  frontEnd.reset();
  err << notices;
  return status;
}

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const Command& command : kCommands) names.emplace_back(command.name);
  return names;
}

int Main(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  // Options may stand before the command as well as after it.
  MoveCommandFirst(args, CommandNames());
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    for (const Command& command : kCommands) {
      if (args[0] != command.name) continue;
      // The user's special places come from the profile in the current directory, which the
      // batch commands read and never write; one that cannot be read is refused as an error.
      // The place the profile names is not theirs: each command is given its own.
      CurrentSite profileSite;
      SpecialPlaceTable specialPlaces;
      ProfileRecord loaded;
      std::string refusal = ProfileLoadMessage(LoadProfile(profileSite, specialPlaces, loaded));
      if (!refusal.empty()) {
        const std::string program = "marshwick: ";
        if (refusal.rfind(program, 0) == 0) refusal.erase(0, program.size());
        err << "marshwick " << command.name << ": " << refusal;
        return 2;
      }
      // The year is every command's: taken here, once, with a --date YYYY-MM-DD's year.
      Arguments commandArgs(args.begin() + 1, args.end());
      std::string error;
      if (!TakeYearArgument(commandArgs, error)) {
        err << "marshwick " << command.name << ": " << error << '\n';
        return 2;
      }
      try {
        return command.run(std::move(commandArgs), out, err, specialPlaces);
      } catch (const ProgramEnding& ending) {
        // A fatal graphics error in a batch command: an error like any other.
        std::string message = ending.message;
        message.erase(0, std::min(message.find_first_not_of(' '), message.size()));
        while (!message.empty() && message.back() == '\n') message.pop_back();
        err << "marshwick " << command.name << ": "
            << (message.empty() ? "the chart's graphics could not be set up" : message) << '\n';
        return 2;
      }
    }
    err << "marshwick: unknown command '" << args[0] << "' (see marshwick --help)\n";
    return 2;
  }
  InteractiveOptions options;
  InteractiveCommandLine line(options);
  if (const auto status = line.Line().Parse(args, out, err)) return *status;
  if (line.Version()) {
    out << "marshwick " << MARSHWICK_VERSION << "\n";
    return 0;
  }
  std::string error;
  if (!line.Finish(options, error)) return line.Line().Fail(err, error);
  return RunInteractive(options, err);
}

}  // namespace marshwick::cli
