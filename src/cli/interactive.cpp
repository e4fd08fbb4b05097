#include "cli/interactive.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "chart/chart.h"
#include "cli/chart_batch.h"
#include "cli/chart_commands.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "cli/outlook_command.h"
#include "cli/print_command.h"
#include "date/prediction_date.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/window/window_front_end.h"
#include "locations/user_profile.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "shell/chart_return.h"
#include "shell/program.h"

namespace marshwick::cli {

const char kUsage[] =
    "Usage: marshwick [OPTIONS]\n"
    "       marshwick COMMAND [ARGUMENTS]\n"
    "\n"
    "Predicts the best fishing and hunting times at a place in Washington state\n"
    "on a day of 1994, or of any year from 1901 to 2099 with --year. Without a\n"
    "command it runs the interactive program. For this year's predictions:\n"
    "  marshwick --year today\n"
    "\n"
    "Options of the interactive program:\n"
    "  --window              run in a window (the default when there is a display)\n"
    "  --terminal            run in this terminal (the default without a display)\n"
    "  --headless            run without a display, keys from --script\n"
    "  --script FILE         the keys, mouse moves and screen snaps for --headless\n"
    "  --out DIR             where --headless writes its snaps (default: .)\n"
    "  --clock YYYY-MM-DDTHH:MM  start the clock there (headless; default: now)\n"
    "  --year YYYY|today     the year of the predictions (default: 1994; today: the\n"
    "                        year of the machine's date); also for every command\n"
    "  --mono                a monochrome display\n"
    "  --graphics vga|ega|cga|none  the graphics adapter of the chart (default: vga;\n"
    "                        none: a text display only)\n"
    "  --pixels sixel|kitty|symbols  how the terminal shows the chart (default: what the\n"
    "                        terminal can show best)\n"
    "  --help                this text\n"
    "  --version             the program's version\n"
    "\n"
    "Commands:\n"
    "  events   PLACE --date MM-DD [--json]    sun and moon events of four days\n"
    "  almanac  PLACE [--csv|--json]           the events of every day of the year\n"
    "  almanac  --all [--csv|--json]           the same for every place of the database\n"
    "  places   [--search TEXT]                the place database, or the places whose\n"
    "                                          names sound like TEXT\n"
    "  tide     PLACE --date MM-DD [--csv]     the tide of a coastal place, column by column\n"
    "  curve    PLACE --date MM-DD [--state N] [--graphics M] [--csv]\n"
    "                                          the activity curve, column by column\n"
    "  ranking  --date MM-DD --state 0|2       the fish species of the season, ranked\n"
    "  constituents [--year YYYY] [--csv]      the tide constituents of a year (1901-2099):\n"
    "                                          speeds, node factors, equilibrium arguments\n"
    "  chart    PLACE --date MM-DD [--state N] [--graphics M] --png FILE\n"
    "                                          the chart as a picture\n"
    "  print    PLACE --date MM-DD [--state N] [--graphics M] --printer N --output FILE\n"
    "                                          the printer's bytes for the chart\n"
    "  outlook  PLACE --month YYYY-MM [--csv|--json|--ics] [--png FILE]\n"
    "                                          a month of days rated, with their best periods\n"
    "\n"
    "DATE: --date MM-DD is a day of the year of --year; --date YYYY-MM-DD also\n"
    "chooses the year (it must agree with a --year given too).\n"
    "PLACE is --site R,A,P (region, area and place numbers), --place NAME, or\n"
    "--coords LAT,LON[,ZONE] (degrees*100+minutes, north and west; zone 8).\n";

namespace {

bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& value,
               std::string& error) {
  if (i + 1 >= args.size()) {
    error = args[i] + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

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

bool ParseInteractiveOptions(const std::vector<std::string>& args, InteractiveOptions& options,
                             std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--terminal") {
      options.frontEnd = InteractiveOptions::FrontEnd::kTerminal;
    } else if (a == "--headless") {
      options.frontEnd = InteractiveOptions::FrontEnd::kHeadless;
    } else if (a == "--mono") {
      options.monochrome = true;
    } else if (a == "--script") {
      if (!TakeValue(args, i, options.script, error)) return false;
    } else if (a == "--out") {
      if (!TakeValue(args, i, options.outputFolder, error)) return false;
    } else if (a == "--clock") {
      if (!TakeValue(args, i, options.clock, error)) return false;
      long long seconds = 0;
      if (!ParseClock(options.clock, seconds)) {
        error = "--clock wants a time like 1994-06-21T08:00, not '" + options.clock + "'";
        return false;
      }
    } else if (a == "--year") {
      if (!TakeValue(args, i, options.year, error)) return false;
      int year = 0;
      if (!ParseYearValue(options.year, platform::Clock().Now(), year, error)) return false;
    } else if (a == "--graphics") {
      std::string name;
      if (!TakeValue(args, i, name, error)) return false;
      if (!ParseGraphicsAdapter(name, options.graphicsAdapter)) {
        error = "--graphics wants vga, ega, cga or none, not '" + name + "'";
        return false;
      }
    } else if (a == "--pixels") {
      if (!TakeValue(args, i, options.pixels, error)) return false;
      if (!frontends::ParsePixelMode(options.pixels)) {
        error = "--pixels wants sixel, kitty, symbols or auto, not '" + options.pixels + "'";
        return false;
      }
    } else if (a == "--window") {
      options.frontEnd = InteractiveOptions::FrontEnd::kWindow;
    } else {
      error = "unknown option '" + a + "' (see marshwick --help)";
      return false;
    }
  }
  if (options.frontEnd != InteractiveOptions::FrontEnd::kHeadless &&
      (!options.script.empty() || !options.outputFolder.empty())) {
    error = "--script and --out go with --headless";
    return false;
  }
  if (options.frontEnd == InteractiveOptions::FrontEnd::kHeadless && options.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  return true;
}

int RunInteractive(const InteractiveOptions& options, std::ostream& err) {
  platform::ResetPc();
  platform::Machine& pc = platform::Pc();
  if (options.monochrome) pc.video.SetMode(platform::kModeMonoText);
  pc.graphics.SetAdapter(static_cast<platform::GraphicsAdapter>(options.graphicsAdapter));
  if (!options.clock.empty()) {
    long long seconds = 0;
    ParseClock(options.clock, seconds);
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
  SetPredictionYear(year);
  const ShellServices services = DefaultShellServices();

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
      err << "marshwick: the output folder " << folder.string() << " does not exist\n";
      return 2;
    }
    if (options.clock.empty()) pc.clock.SetVirtual(pc.clock.Now());
    frontends::HeadlessFrontEnd frontEnd(pc, std::move(steps), folder);
    const int status = RunProgram(services);
    std::fflush(stdout);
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
    auto window = frontends::WindowFrontEnd::Open(pc, error);
    if (window) {
      const int status = RunProgram(services);
      window.reset();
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
  const int status = RunProgram(services);
  frontEnd.reset();
  return status;
}

int Main(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    out << "marshwick " << MARSHWICK_VERSION << "\n";
    return 0;
  }
  using Command = int (*)(Arguments, std::ostream&, std::ostream&);
  static const std::map<std::string, Command> commands = {
      {"events", RunEventsCommand},
      {"almanac", RunAlmanacCommand},
      {"places", RunPlacesCommand},
      {"tide", RunTideCommand},
      {"curve", RunCurveCommand},
      {"ranking", RunRankingCommand},
      {"chart", RunChartCommand},
      {"print", RunPrintCommand},
      {"constituents", RunConstituentsCommand},
      {"outlook", RunOutlookCommand},
  };
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    const auto found = commands.find(args[0]);
    if (found == commands.end()) {
      err << "marshwick: unknown command '" << args[0] << "' (see marshwick --help)\n";
      return 2;
    }
    // The user's special places come from the profile in the current directory, which the
    // batch commands read and never write.
    const std::string refusal = ProfileLoadMessage(LoadProfile());
    if (!refusal.empty()) {
      err << refusal;
      return 1;
    }
    Arguments commandArgs(args.begin() + 1, args.end());
    std::string error;
    if (!TakeYearArgument(commandArgs, error)) {
      err << args[0] << ": " << error << '\n';
      return 2;
    }
    try {
      return found->second(std::move(commandArgs), out, err);
    } catch (const ProgramEnding& ending) {
      // A fatal graphics error in a batch command: its message, and the status it asks for.
      platform::Pc().WriteConsole(ending.message);
      std::fflush(stdout);
      return ending.status;
    }
  }
  InteractiveOptions options;
  std::string error;
  if (!ParseInteractiveOptions(args, options, error)) {
    err << "marshwick: " << error << "\n";
    return 2;
  }
  return RunInteractive(options, err);
}

}  // namespace marshwick::cli
