// The batch commands' command line, on CLI11: each command parses its arguments with a
// CommandLine of its own, and the options that several commands share (the year, the place,
// the date, the chart's display state and adapter, the table formats) are defined here once.
// The program takes a command's --year (and the year of a --date YYYY-MM-DD) before the
// command runs (TakeYearArgument) and leaves it as --year for the command's Parse. Every
// option takes "--opt value" and "--opt=value", may be given once, and every mistake comes
// out as one line "marshwick COMMAND: message" with status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/place_argument.h"
#include "date/prediction_date.h"

namespace marshwick::cli {

// The width that --help keeps to.
inline constexpr int kHelpWidth = 80;

class CommandLine {
 public:
  // name is the command's (events), usage its arguments' summary for the usage line.
  CommandLine(std::string name, std::string description, std::string usage);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App& App() { return app_; }
  const std::string& Name() const { return name_; }

  // Options. Those with a value refuse another option in its place (--png --csv) as a
  // missing value, and all refuse being given twice.
  CLI::Option* AddValue(const std::string& name, std::string& value, const std::string& typeName,
                        const std::string& description);
  CLI::Option* AddFlag(const std::string& name, bool& value, const std::string& description);
  // Lines after the options in --help (wrapped by the caller to kHelpWidth).
  void AddFooter(const std::string& text);

  // Parses args. Returns the exit status when the command ends here (0 after --help, which
  // is written to out; 2 after a mistake, reported on err), or nothing to go on.
  std::optional<int> Parse(std::vector<std::string> args, std::ostream& out, std::ostream& err);
  // Whether an option was given.
  bool Given(const std::string& name) const;
  // The command's year: of --year, or PREDICTION_YEAR.
  int Year() const { return yearNumber_; }
  // Reports message as "marshwick NAME: message" and gives the status of a failure, 2.
  int Fail(std::ostream& err, const std::string& message) const;

  std::string Help() const;

 private:
  std::string Explain(const CLI::ParseError& error) const;

  std::string name_;
  CLI::App app_;
  std::string footer_;
  std::string year_;
  int yearNumber_ = PREDICTION_YEAR;
};

// Moves the command to the front of args when options stand before it
// ("--year 2026 events --site 7,4,6" becomes "events --year 2026 --site 7,4,6"): the first
// argument that is neither an option nor an option's value, when it is a command's name.
void MoveCommandFirst(std::vector<std::string>& args,
                      const std::vector<std::string_view>& commandNames);

// The place, chosen by one of --site R,A,P, --place NAME and --coords LAT,LON[,ZONE].
class PlaceOptions {
 public:
  // nearestCoastal: the command needs a tide and offers --nearest-coastal, which takes the
  // coastal place nearest to the place given when that has no tide of its own.
  explicit PlaceOptions(CommandLine& line, bool nearestCoastal = false);
  // The parser writes into the object: it stays where it was made.
  PlaceOptions(const PlaceOptions&) = delete;
  PlaceOptions& operator=(const PlaceOptions&) = delete;
  // Selects the place given as site (specialPlaces are the user's own places that it may
  // name), preferring among the bearers of a shared name those that fit need; false with a
  // message when none, more than one or a bad one is given.
  [[nodiscard]] bool Select(const SpecialPlaceTable& specialPlaces, CurrentSite& site,
                            std::string& error, PlaceNeed need = PlaceNeed::kAny) const;
  // Whether --nearest-coastal was given.
  bool NearestCoastal() const { return nearestCoastal_; }

 private:
  bool SelectChosen(const SpecialPlaceTable& specialPlaces, CurrentSite& site, std::string& error,
                    PlaceNeed need) const;

  CommandLine& line_;
  std::string site_, place_, coords_;
  bool nearestCoastal_ = false;
};

// --date MM-DD, a day of the prediction year (or today).
class DateOption {
 public:
  explicit DateOption(CommandLine& line);
  // The parser writes into the object: it stays where it was made.
  DateOption(const DateOption&) = delete;
  DateOption& operator=(const DateOption&) = delete;
  // The month (0-11) and day given; false with a message when it is missing or not a day
  // of the command's year.
  bool Take(int& month, int& day, std::string& error) const;
  bool Given() const;
  // The year the date is a day of: the command's.
  int Year() const { return line_.Year(); }

 private:
  CommandLine& line_;
  std::string date_;
};

// The chart's --state N and --graphics vga|ega|cga|none.
class ChartOptions {
 public:
  explicit ChartOptions(CommandLine& line);
  // The parser writes into the object: it stays where it was made.
  ChartOptions(const ChartOptions&) = delete;
  ChartOptions& operator=(const ChartOptions&) = delete;
  // The display state and the adapter given, each -1 when not given (the chart's initial
  // state, the machine's own adapter). False with a message for a bad value or an adapter
  // without graphics.
  [[nodiscard]] bool Take(int& state, int& adapter, std::string& error) const;

 private:
  CommandLine& line_;
  std::string state_, graphics_;
};

// How a table is written: aligned text for people, CSV or JSON for programs.
enum class TableFormat { kText, kCsv, kJson };

class FormatOptions {
 public:
  FormatOptions(CommandLine& line, bool csv, bool json);
  FormatOptions(const FormatOptions&) = delete;
  FormatOptions& operator=(const FormatOptions&) = delete;
  // The format chosen; false with a message when both are given.
  bool Take(TableFormat& format, std::string& error) const;

 private:
  bool csv_ = false, json_ = false;
};

// The --help explanation of the place options.
void AddPlaceHelp(CommandLine& line);
// The --help explanation of the clock texts in the CSV and JSON tables of events.
void AddClockHelp(CommandLine& line);

}  // namespace marshwick::cli
