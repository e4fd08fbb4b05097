/*
 * Builds and parses the command line of one batch command on top of CLI11, and holds the option
 * groups that commands share. An option group registers its options on a CommandLine in its
 * constructor, CommandLine::Parse then fills the bound strings and flags, and the group's Take or
 * Select turns that raw text into checked values. Parse therefore has to come before Take, Select,
 * Given or Year. Mistakes found while parsing are printed by Fail with status 2, while the groups
 * hand back false and a message for the caller to report.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <ctime>
#include <ostream>
#include <sstream>

#include "chart/chart.h"
#include "cli/chart_batch.h"
#include "cli/date_argument.h"
#include "cli/place_argument.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick::cli {

namespace {

// What a value check reports for a value that is another option: the value was left out.
constexpr const char kValueMissing[] = "value missing";

// Refuses "--png --csv": CLI11 would take the second option as the first one's value.
const CLI::Validator& NotAnOption() {
  // CLI11 reads an empty result as valid and other text as the error. Two leading dashes are
  // needed to refuse a value, so "-" and a negative number such as -33.9 pass this check.
  static const CLI::Validator validator(
      [](const std::string& value) {
        return value.size() > 1 && value[0] == '-' && value[1] == '-' ? std::string(kValueMissing)
                                                                      : std::string();
      },
      "", "");
  return validator;
}

// The option that a CLI11 message is about: the text before its first ": ".
std::string OptionOfMessage(const std::string& message) {
  // "--date: value missing" gives "--date". A message without ": " gives an empty name, which
  // Explain takes as being about no option.
  const std::size_t colon = message.find(": ");
  return colon == std::string::npos ? std::string() : message.substr(0, colon);
}

// The help formatter: the command's own usage line, and the descriptions' column narrow
// enough for the lines to fit in 80 columns.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::string usage) : usage_(std::move(usage)) { column_width(24); }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    // Without a usage text, CLI11 composes the usage line itself.
    if (usage_.empty()) return CLI::Formatter::make_usage(app, std::move(name));
    return "Usage: " + app->get_name() + " " + usage_ + "\n";
  }

 private:
  std::string usage_;
};

}  // namespace

// name_ is declared before app_ in the class, so it is already set when the initializer of app_
// reads it. An empty name stands for the program itself: it is called plain "marshwick" and gets
// no --year.
CommandLine::CommandLine(std::string name, std::string description, std::string usage)
    : name_(std::move(name)),
      app_(std::move(description), name_.empty() ? "marshwick" : "marshwick " + name_) {
  app_.formatter(std::make_shared<HelpFormatter>(std::move(usage)));
  app_.allow_extras(true);  // reported by Parse, in its own words
  app_.set_help_flag("-h,--help", "show this help and exit");
  if (!name_.empty()) {
    AddValue("--year", year_, "YYYY|today",
             "the year (" + std::to_string(kFirstPredictionYear) + "-" +
                 std::to_string(kLastPredictionYear) + "; default " +
                 std::to_string(PREDICTION_YEAR) + ")");
  }
}

// CLI11 keeps a reference to value and writes to it during Parse, so the string must live as long
// as this object. A repeated option makes the parser throw, and Explain words that error.
CLI::Option* CommandLine::AddValue(const std::string& name, std::string& value,
                                   const std::string& typeName, const std::string& description) {
  return app_.add_option(name, value, description)
      ->type_name(typeName)
      ->check(NotAnOption())
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* CommandLine::AddFlag(const std::string& name, bool& value,
                                  const std::string& description) {
  return app_.add_flag(name, value, description)
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

// CLI11 holds one footer and replaces it on each call, so the whole text is gathered in footer_
// and set again. When the earlier text ends in a newline, the added one leaves a blank line
// between the two.
void CommandLine::AddFooter(const std::string& text) {
  if (!footer_.empty()) footer_ += '\n';
  footer_ += text;
  app_.footer(footer_);
}

std::string CommandLine::Help() const {
  return app_.help();
}

// Rewords two kinds of CLI11 error, a missing value and a repeated option, and passes other
// messages on as they are. It recognises them by phrases in CLI11's own text, so a CLI11 update
// that changes its wording would bring the raw messages back.
std::string CommandLine::Explain(const CLI::ParseError& error) const {
  const std::string message = error.what();
  const std::string option = OptionOfMessage(message);
  const CLI::Option* known = option.empty() ? nullptr : app_.get_option_no_throw(option);
  if (known != nullptr) {
    // The first phrase comes from NotAnOption, the second from CLI11 when the arguments end before
    // the value. For "--date --csv" the result is "--date needs a value (MM-DD)".
    const bool missing = message.find(kValueMissing) != std::string::npos ||
                         message.find(" missing") != std::string::npos;
    if (missing) {
      return option + " needs a value (" + known->get_type_name() + ")";
    }
    if (message.find("At Most") != std::string::npos ||
        message.find("received") != std::string::npos) {
      return option + " is given more than once";
    }
  }
  return message;
}

// Runs in three stages: CLI11's parse, the check for leftover arguments, then the conversion of
// --year. An empty result tells the command to go on; a number is the exit status it should return
// at once.
std::optional<int> CommandLine::Parse(std::vector<std::string> args, std::ostream& out,
                                      std::ostream& err) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // CallForHelp is itself a kind of ParseError, so its handler must stand first, or --help would
  // end as a mistake with status 2.
  try {
    app_.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << Help();
    return 0;
  } catch (const CLI::ParseError& error) {
    return Fail(err, Explain(error));
  }
  const std::vector<std::string> extras = app_.remaining();
  // The first leftover alone is reported, which keeps the error to one line. A lone "-" counts as
  // an argument here, not as an option.
  if (!extras.empty()) {
    const std::string& first = extras.front();
    const std::string what = first.size() > 1 && first[0] == '-'
                                 ? "unknown option '" + first + "'"
                                 : "unexpected argument '" + first + "'";
    return Fail(err, what + " (see " + app_.get_name() + " --help)");
  }
  // yearNumber_ keeps PREDICTION_YEAR unless --year was given. The name is tested because a
  // nameless command line has no such option.
  if (!name_.empty() && Given("--year")) {
    std::string error;
    if (!ParseYearValue(year_, static_cast<std::int64_t>(std::time(nullptr)), yearNumber_, error)) {
      return Fail(err, error);
    }
  }
  return std::nullopt;
}

// An option that was not registered counts as not given, so callers may ask about options that
// this command does not offer.
bool CommandLine::Given(const std::string& name) const {
  const CLI::Option* option = app_.get_option_no_throw(name);
  return option != nullptr && option->count() > 0;
}

int CommandLine::Fail(std::ostream& err, const std::string& message) const {
  err << app_.get_name() << ": " << message << '\n';
  return 2;
}

// Walks over the options and their values to the first free-standing argument and stops there,
// whether or not it is a command name. An option missing from kFlags is assumed to take a value,
// so a new valueless option must be added to the list, or the command after it would be skipped as
// its value.
void MoveCommandFirst(std::vector<std::string>& args,
                      const std::vector<std::string_view>& commandNames) {
  // The options that take no value; every other option takes the argument after it unless
  // it is written --opt=value.
  static constexpr std::string_view kFlags[] = {
      "--csv",    "--json",     "--ics",      "--all",  "--coastal", "--nearest-coastal",
      "--window", "--terminal", "--headless", "--mono", "--version", "--help",
      "-h"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() > 1 && arg[0] == '-') {
      const bool flag = std::find(std::begin(kFlags), std::end(kFlags), arg) != std::end(kFlags);
      // Together with the loop's own increment this passes two arguments: for "--year 2026 events"
      // i goes from 0 to 2.
      if (!flag && arg.find('=') == std::string::npos) ++i;  // its value
      continue;
    }
    if (i == 0) return;
    if (std::find(commandNames.begin(), commandNames.end(), arg) != commandNames.end()) {
      // Rotating by one place puts the command in front and keeps the order of the options that
      // stood before it.
      std::rotate(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i),
                  args.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    return;
  }
}

// The options are bound to this object's own strings, so it must outlive the parse. Without
// nearestCoastal the flag is not registered, and Parse reports it as unknown.
PlaceOptions::PlaceOptions(CommandLine& line, bool nearestCoastal) : line_(line) {
  line.AddValue("--site", site_, "R,A,P", "the place by its region, area and place numbers");
  line.AddValue("--place", place_, "NAME", "the place by its name");
  line.AddValue("--coords", coords_, "LAT,LON[,ZONE]", "a place of your own (see below)");
  if (nearestCoastal) {
    line.AddFlag("--nearest-coastal", nearestCoastal_,
                 "for a place without a tide, the nearest coastal place");
  }
}

bool PlaceOptions::Select(const SpecialPlaceTable& specialPlaces, CurrentSite& site,
                          std::string& error, PlaceNeed need) const {
  // With --nearest-coastal a shared name should resolve to a coastal bearer first. A more specific
  // need from the caller is left as it is.
  if (nearestCoastal_ && need == PlaceNeed::kAny) need = PlaceNeed::kCoastal;
  if (!SelectChosen(specialPlaces, site, error, need)) return false;
  // A place that is already coastal stays as chosen; the switch happens after a successful
  // selection, since it starts from that place.
  if (nearestCoastal_ && !IsCoastalSite(site)) SelectNearestCoastal(site);
  return true;
}

bool PlaceOptions::SelectChosen(const SpecialPlaceTable& specialPlaces, CurrentSite& chosen,
                                std::string& error, PlaceNeed need) const {
  const bool site = line_.Given("--site");
  const bool place = line_.Given("--place");
  const bool coords = line_.Given("--coords");
  // Each bool adds as 0 or 1, so a sum above 1 means that two or three of the options were given.
  if (site + place + coords > 1) {
    error = "give only one place: --site, --place or --coords";
    return false;
  }
  // need goes along with --place alone, as it serves to choose between places that share a name.
  if (site) return SelectPlace("--site", site_, specialPlaces, chosen, error);
  if (place) return SelectPlace("--place", place_, specialPlaces, chosen, error, need);
  if (coords) return SelectPlace("--coords", coords_, specialPlaces, chosen, error);
  error = "a place is needed: --site R,A,P, --place NAME or --coords LAT,LON[,ZONE]";
  return false;
}

DateOption::DateOption(CommandLine& line) : line_(line) {
  line.AddValue("--date", date_, "MM-DD", "the day, YYYY-MM-DD (its year too) or today");
}

bool DateOption::Given() const {
  return line_.Given("--date");
}

// Reads the command's year, so it must run after Parse; whether 02-29 is accepted depends on that
// year.
bool DateOption::Take(int& month, int& day, std::string& error) const {
  if (!Given()) {
    error = "--date MM-DD is required";
    return false;
  }
  return ParseDateText(date_, line_.Year(), month, day, error);
}

ChartOptions::ChartOptions(CommandLine& line) : line_(line) {
  line.AddValue("--state", state_, "N", "the chart's display state: 0 or 1 inland, 2 or 3 coastal");
  line.AddValue("--graphics", graphics_, "ADAPTER", "vga (the default), ega or cga");
}

// Both results start at -1 and stay so for an option that is not given, so the caller can tell a
// missing --state from --state 0.
bool ChartOptions::Take(int& state, int& adapter, std::string& error) const {
  state = -1;
  adapter = -1;
  if (line_.Given("--state")) {
    // The length is tested before the first character is read, which refuses an empty value as
    // well as "12".
    if (state_.size() != 1 || state_[0] < '0' || state_[0] > '3') {
      error = "--state needs 0, 1, 2 or 3, not '" + state_ + "'";
      return false;
    }
    state = state_[0] - '0';
  }
  if (line_.Given("--graphics")) {
    if (!ParseGraphicsAdapter(graphics_, adapter)) {
      error = "--graphics needs vga, ega or cga, not '" + graphics_ + "'";
      return false;
    }
    // "none" is a name that ParseGraphicsAdapter accepts, so it is refused here separately, with
    // the reason.
    if (adapter == static_cast<int>(platform::GraphicsAdapter::kNone)) {
      error = "--graphics none has no graphics to draw the chart on; use vga, ega or cga";
      return false;
    }
  }
  return true;
}

// A format that the command does not offer is not registered: Parse rejects its flag as unknown,
// and its member stays false.
FormatOptions::FormatOptions(CommandLine& line, bool csv, bool json) {
  if (csv) line.AddFlag("--csv", csv_, "comma-separated values with a header line");
  if (json) line.AddFlag("--json", json_, "JSON");
}

bool FormatOptions::Take(TableFormat& format, std::string& error) const {
  // The parser accepts both flags together, as each is given once, so the conflict is caught here.
  if (csv_ && json_) {
    error = "give only one of --csv and --json";
    return false;
  }
  format = csv_ ? TableFormat::kCsv : json_ ? TableFormat::kJson : TableFormat::kText;
  return true;
}

void AddPlaceHelp(CommandLine& line) {
  // AddFooter does not wrap text, so the line breaks here are set by hand to keep within
  // kHelpWidth.
  line.AddFooter(
      "PLACE is --site R,A,P (region, area and place numbers as 'marshwick places'\n"
      "lists them), --place NAME (as stored or shown, or its part before the first\n"
      "comma, in any case, with or without accents; where places share a name, the\n"
      "one the command can use), or --coords LAT,LON[,ZONE]: decimal degrees, west\n"
      "negative (47.6062,-122.3321) or with letters (47.6062N,122.3321W), degrees and\n"
      "minutes (47 36N 122 20W, 47\u00b036\u2032N 122\u00b020\u2032W), or as stored, degrees *\n"
      "100 + minutes north and west (4736,12220); ZONE is the time zone in hours\n"
      "west of Greenwich (8, the Pacific zone, by default).\n");
}

void AddClockHelp(CommandLine& line) {
  line.AddFooter(
      "In CSV and JSON an event is an ISO 8601 local time with its UTC offset\n"
      "(1994-06-21T05:12-07:00) beside its exact local-clock hour (sunriseHours);\n"
      "both are empty (CSV) or null (JSON) when it does not happen on the date, and\n"
      "the table shows --:--. Every field: man marshwick, DATA FIELDS.\n");
}

}  // namespace marshwick::cli
