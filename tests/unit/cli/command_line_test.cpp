// The command line's conventions, the same for every batch command: help, values given
// either way, mistakes reported in one line with status 2, and the table formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_batch.h"
#include "cli/chart_commands.h"
#include "cli/commands.h"
#include "cli/interactive.h"
#include "cli/outlook_command.h"
#include "cli/print_command.h"
#include "cli/table_output.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "printing/raster_dump.h"
#include "support/default_zone.h"

namespace marshwick::cli {
namespace {

// What one run left behind. The status starts at -1, the value that RunMarshwick reads as "no
// command has run yet".
struct Output {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a command as the program does, but with the special places given instead of those of
// a profile in the current folder; anything else goes to the program's own parser.
Output RunMarshwick(const std::vector<std::string>& args,
                    const SpecialPlaceTable& specialPlaces = SpecialPlaceTable{}) {
  using PlaceCommand = int (*)(Arguments, std::ostream&, std::ostream&, const SpecialPlaceTable&);
  using Command = int (*)(Arguments, std::ostream&, std::ostream&);
  // These commands take the special place table as a fourth argument, so the caller's table
  // reaches them directly. A command that is in neither list falls through to Main.
  const std::pair<const char*, PlaceCommand> placeCommands[] = {
      {"events", RunEventsCommand}, {"almanac", RunAlmanacCommand}, {"places", RunPlacesCommand},
      {"tide", RunTideCommand},     {"curve", RunCurveCommand},     {"chart", RunChartCommand},
      {"print", RunPrintCommand},   {"outlook", RunOutlookCommand},
  };
  // These two are called without a place table, so a caller's specialPlaces has no effect on them.
  const std::pair<const char*, Command> commands[] = {
      {"ranking", RunRankingCommand},
      {"constituents", RunConstituentsCommand},
  };
  std::ostringstream out, err;
  Output result;
  result.status = -1;
  // The check for empty args must come first, because args[0] does not exist in an empty call.
  const auto named = [&args](const char* name) { return !args.empty() && args[0] == name; };
  // The command functions take only what follows the command's name. Only the first argument is
  // compared with the names, so a call that starts with an option goes to Main whole, with nothing
  // removed.
  const Arguments rest = args.empty() ? Arguments{} : Arguments(args.begin() + 1, args.end());
  // No name stands twice in the two lists, so at most one function runs and the status is set at
  // most once.
  for (const auto& [name, run] : placeCommands) {
    if (named(name)) result.status = run(rest, out, err, specialPlaces);
  }
  for (const auto& [name, run] : commands) {
    if (named(name)) result.status = run(rest, out, err);
  }
  // Still -1 means that neither list had the name. A command must therefore not return -1 itself:
  // its arguments would run again through Main, into the same two streams.
  if (result.status == -1) result.status = Main(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Splits at line feeds and drops them. A final line feed adds no empty line, so "a\nb\n" gives two
// lines, while a blank line in the middle is kept and empty text gives none. The row counts below
// depend on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The columns a UTF-8 line takes.
std::size_t Columns(const std::string& line) {
  // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character.
  // For an e-acute, C3 A9, the C3 counts and the A9 does not, which makes one column. The result
  // is right only for text whose characters each take one column, without combining marks or
  // double-width letters.
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

class CommandLineTest : public ::testing::Test {
 private:
  // GoogleTest builds a new fixture object for each test, so this member exists before the body
  // starts and is destroyed after it ends.
  testing::DefaultZone zone_;
};

// The same ten names as in the two lists of RunMarshwick. The help test walks this array, so a
// command added only there would go without its help being checked.
const char* const kCommands[] = {"events",  "almanac", "places", "tide",         "curve",
                                 "ranking", "chart",   "print",  "constituents", "outlook"};

// Makes 22 calls: the two general ones and two for each of the ten commands. Help counts as a
// success, so it goes to standard output with status 0 and leaves standard error empty.
TEST_F(CommandLineTest, EveryCommandHasItsOwnHelpWithinEightyColumns) {
  std::vector<std::vector<std::string>> calls = {{"--help"}, {"-h"}};
  for (const char* command : kCommands) {
    calls.push_back({command, "--help"});
    calls.push_back({command, "--site", "7,4,6", "-h"});  // help wins over the rest
  }
  for (const auto& args : calls) {
    const Output r = RunMarshwick(args);
    // Empty for the two general calls, whose text then only has to contain "Usage: marshwick ".
    const std::string name = args.size() > 1 && args[0][0] != '-' ? args[0] : "";
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.err, "") << name;
    EXPECT_NE(r.out.find("Usage: marshwick " + name), std::string::npos) << r.out;
    for (const std::string& line : Lines(r.out)) {
      EXPECT_LE(Columns(line), 80u) << name << ": " << line;
    }
  }
  // The overview lists the commands; each command's help its own options.
  const std::string overview = RunMarshwick({"--help"}).out;
  for (const char* command : kCommands) {
    // The line feed and two blanks before the name and the blank after it tie the match to a whole
    // word at the start of a list line. A mention of the command within a sentence does not count.
    EXPECT_NE(overview.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  }
  EXPECT_NE(RunMarshwick({"chart", "--help"}).out.find("--png FILE"), std::string::npos);
  EXPECT_NE(RunMarshwick({"curve", "--help"}).out.find("pixels"), std::string::npos)
      << "the curve's help says its unit";
}

TEST_F(CommandLineTest, ValuesMayFollowAnEqualsSign) {
  // In each pair the first call has its values apart and the second has them joined. Options
  // without a value, such as --json, are the same in both.
  const std::vector<std::vector<std::string>> pairs[] = {
      {{"events", "--site", "7,4,6", "--date", "06-21", "--json"},
       {"events", "--site=7,4,6", "--date=06-21", "--json"}},
      {{"ranking", "--date", "06-21", "--state", "2", "--csv"},
       {"ranking", "--date=06-21", "--state=2", "--csv"}},
      {{"places", "--search", "Seattle"}, {"places", "--search=Seattle"}},
      {{"curve", "--place", "Ritzville", "--date", "06-21", "--graphics", "cga", "--state", "1"},
       {"curve", "--place=Ritzville", "--date=06-21", "--graphics=cga", "--state=1"}},
  };
  for (const auto& pair : pairs) {
    const Output spaced = RunMarshwick(pair[0]);
    const Output joined = RunMarshwick(pair[1]);
    // Stops here when the spaced form fails, since two calls that fail alike would also have equal
    // output and prove nothing.
    ASSERT_EQ(spaced.status, 0) << pair[0][0] << ": " << spaced.err;
    EXPECT_EQ(joined.status, 0) << pair[1][0] << ": " << joined.err;
    EXPECT_EQ(joined.out, spaced.out) << pair[0][0];
  }
}

TEST_F(CommandLineTest, MistakesAreOneLineOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the start of the line
  };
  // An option is not taken as another's value, so "--site --date" reports --site. Repeats are
  // refused whether the value is joined or apart, and even for options without a value. The last
  // five cases name no known command and reach Main, so their messages start with "marshwick:"
  // alone.
  const Case cases[] = {
      {{"events", "--site", "7,4,6", "--date"}, "marshwick events: --date needs a value (MM-DD)"},
      {{"events", "--site", "--date", "06-21"}, "marshwick events: --site needs a value (R,A,P)"},
      {{"chart", "--site", "7,4,6", "--date", "06-21", "--png", "--png"},
       "marshwick chart: --png needs a value (FILE)"},
      {{"chart", "--site", "7,4,6", "--date", "06-21", "--png", "a.png", "--png", "b.png"},
       "marshwick chart: --png is given more than once"},
      {{"almanac", "--site", "7,4,6", "--csv", "--csv"},
       "marshwick almanac: --csv is given more than once"},
      {{"places", "--search", "a", "--search=b"},
       "marshwick places: --search is given more than once"},
      {{"tide", "--site", "7,4,6", "--date", "06-21", "--bogus"},
       "marshwick tide: unknown option '--bogus' (see marshwick tide --help)"},
      {{"ranking", "--date", "06-21", "--state", "0", "extra"},
       "marshwick ranking: unexpected argument 'extra'"},
      {{"events", "--date", "06-21"}, "marshwick events: a place is needed"},
      {{"events", "--site", "7,4,6", "--place", "Seattle", "--date", "06-21"},
       "marshwick events: give only one place"},
      {{"curve", "--site", "7,4,6", "--date", "06-21", "--graphics", "none"},
       "marshwick curve: --graphics none has no graphics"},
      {{"print", "--site", "7,4,6", "--date", "06-21", "--graphics", "none", "--printer", "1",
        "--output", "x.prn"},
       "marshwick print: --graphics none has no graphics"},
      {{"print", "--site", "7,4,6", "--date", "06-21", "--printer", "999", "--output", "x"},
       "marshwick print: --printer needs a printer number"},
      {{"chart", "--site", "7,4,6", "--date", "06-21"}, "marshwick chart: --png FILE is required"},
      {{"nonsense"}, "marshwick: unknown command 'nonsense'"},
      {{"--bogus"}, "marshwick: unknown option '--bogus'"},
      {{"--script"}, "marshwick: --script needs a value (FILE)"},
      {{"--mono", "--mono"}, "marshwick: --mono is given more than once"},
      {{"--window", "--terminal"}, "marshwick: give only one of --window, --terminal"},
  };
  for (const Case& c : cases) {
    const Output r = RunMarshwick(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The rest of the line may change freely.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    // Exactly one line feed: a second line of advice fails, and so does a message that does not
    // end its line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(TableOutput, CsvFieldsAreQuotedAsRfc4180HasIt) {
  // A comma, a quote, a line feed or a blank at either end brings quotes, and an inner quote is
  // doubled. Blanks inside the text do not, as ".   Aberdeen" shows, and an empty field stays
  // empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Ankeny", "Ankeny"},
      {"Seattle,Madsn.St,Eliot.Ba", "\"Seattle,Madsn.St,Eliot.Ba\""},
      {"Uncle \"Joe\"", "\"Uncle \"\"Joe\"\"\""},
      {".   Aberdeen", ".   Aberdeen"},
      {"  padded ", "\"  padded \""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << text;
  // The empty last field still has its comma, so three fields give two separators. The line ends
  // in a bare line feed.
  EXPECT_EQ(CsvLine({"a", "b,c", ""}), "a,\"b,c\",\n");
}

TEST(TableOutput, ClockTextsBecomeHourAndMinuteInTwoDigits) {
  // An hour of one digit gets a zero, whether or not a blank stands before it.
  const std::pair<const char*, const char*> cases[] = {
      {" 7:58", "07:58"}, {"7:58", "07:58"}, {"17:00", "17:00"}, {" 0:00", "00:00"}};
  for (const auto& [text, field] : cases) EXPECT_EQ(HourMinute(text), field) << text;
}

// A special place whose name has a code page 437 letter, as a hand-edited profile gives it.
class UnicodeNamesTest : public CommandLineTest {
 protected:
  // Each test gets its own table with this one place. A failed ASSERT here keeps the test body
  // from running without it. The numbers are degrees * 100 + minutes, so 4705 is 47 05' north.
  void SetUp() override {
    CommandLineTest::SetUp();
    ASSERT_TRUE(AddSpecialPlace(places, "Caf\x82 Lac", 4705, 12230, 8));
  }
  Output Run(const std::vector<std::string>& args) const { return RunMarshwick(args, places); }
  SpecialPlaceTable places;
};

TEST_F(UnicodeNamesTest, NamesAreWrittenInUtf8AndTheUtf8SpellingIsAccepted) {
  const std::vector<std::vector<std::string>> calls = {
      {"events", "--place", "Caf\u00E9 Lac", "--date", "06-21"},
      {"events", "--place", "caf\u00E9 lac", "--date", "06-21", "--json"},
      {"almanac", "--place", "Caf\u00E9 Lac", "--csv"},
      {"places"},
      {"places", "--csv"},
      {"places", "--json"},
  };
  for (const auto& args : calls) {
    const Output r = Run(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    // The almanac's CSV need not carry the place's name, so only the check for the raw byte
    // applies to it.
    if (args[0] != "almanac") {
      EXPECT_NE(r.out.find("Caf\u00E9 Lac"), std::string::npos) << args[0];
    }
    // In UTF-8 the letter is C3 A9, so 82 straight after "Caf" can only be a stored name written
    // without conversion.
    EXPECT_EQ(r.out.find("Caf\x82"), std::string::npos) << args[0] << ": a raw code page byte";
  }
  // The code page spelling still selects it too; a near miss lists it in UTF-8.
  EXPECT_EQ(Run({"events", "--place", "Caf\x82 Lac", "--date", "06-21"}).status, 0);
  const Output near = Run({"events", "--place", "Caf", "--date", "06-21"});
  EXPECT_EQ(near.status, 2);
  EXPECT_NE(near.err.find("Caf\u00E9 Lac"), std::string::npos) << near.err;
}

TEST_F(UnicodeNamesTest, JsonOfEveryTableParses) {
  const std::vector<std::vector<std::string>> calls = {
      {"events", "--place", "Caf\u00E9 Lac", "--date", "01-04", "--json"},
      {"almanac", "--place", "Caf\u00E9 Lac", "--json"},
      {"tide", "--site", "7,4,6", "--date", "06-21", "--json"},
      {"curve", "--site", "7,4,6", "--date", "06-21", "--json"},
      {"ranking", "--date", "06-21", "--state", "0", "--json"},
      {"places", "--json"},
      {"places", "--search", "Seattle", "--json"},
      {"constituents", "--json"},
      {"outlook", "--place", "Caf\u00E9 Lac", "--month", "1994-06", "--json"},
  };
  for (const auto& args : calls) {
    const Output r = Run(args);
    ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    nlohmann::json json;
    // The parser throws on malformed text, and also on bytes that are not valid UTF-8, so an
    // unconverted name would fail here too.
    ASSERT_NO_THROW(json = nlohmann::json::parse(r.out)) << args[0] << "\n" << r.out.substr(0, 400);
    EXPECT_FALSE(json.empty()) << args[0];
  }
}

TEST_F(CommandLineTest, JsonAndCsvTimesAreIsoLocalTimesOrNothing) {
  // 4 January 1994 at Seattle: the moon does not rise on the date.
  const Output json =
      RunMarshwick({"events", "--coords", "4736,12220,8", "--date", "01-04", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json days = nlohmann::json::parse(json.out).at("days");
  // The requested date is the second of the four days, at index 1. The count is asserted first
  // because the lines below index into the array.
  ASSERT_EQ(days.size(), 4u);
  EXPECT_TRUE(days[1].at("moonrise").is_null());
  EXPECT_TRUE(days[1].at("moonriseHours").is_null()) << "no hour 0 that reads as midnight";
  EXPECT_EQ(days[1].at("sunrise"), "1994-01-04T07:58-08:00");
  EXPECT_EQ(days[1].at("moonset"), "1994-01-04T11:13-08:00");

  const Output csv =
      RunMarshwick({"events", "--coords", "4736,12220,8", "--date", "01-04", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> lines = Lines(csv.out);
  // A header and four days, so lines[2] is the same day as days[1] above.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("date,zone,sunrise,", 0), 0u);
  EXPECT_NE(lines[2].find(",1994-01-04T16:32-08:00,16.5"), std::string::npos) << lines[2];
  // Three commas in a row enclose two empty fields, the moonrise and its hours. The hours are the
  // time as a decimal: 11:13 is 11 + 13/60, or 11.2 when cut to one place.
  EXPECT_NE(lines[2].find(",,,1994-01-04T11:13-08:00,11.2"), std::string::npos) << lines[2];

  // The text table has the same clock form, and a mark for the event that does not happen.
  const Output text = RunMarshwick({"events", "--coords", "4736,12220,8", "--date", "01-04"});
  EXPECT_NE(text.out.find(" 07:58   16:32     --:--    11:13"), std::string::npos) << text.out;
}

TEST_F(CommandLineTest, EveryTableHasCsvWithAHeader) {
  struct Case {
    std::vector<std::string> args;
    const char* header;
  };
  const Case cases[] = {
      {{"events", "--site", "7,4,6", "--date", "06-21", "--csv"}, "date,zone,sunrise,"},
      {{"almanac", "--site", "7,4,6", "--csv"}, "date,zone,sunrise,"},
      {{"tide", "--site", "7,4,6", "--date", "06-21", "--csv"}, "column,time,height"},
      {{"curve", "--site", "7,4,6", "--date", "06-21", "--csv"}, "column,time,value"},
      {{"ranking", "--date", "06-21", "--state", "2", "--csv"}, "species,score"},
      {{"places", "--csv"}, "name,area,site,latitude,longitude,timeZone,coastal,"},
      {{"constituents", "--year", "2026", "--csv"}, "name,degreesPerHour,"},
      {{"outlook", "--site", "7,4,6", "--month", "1994-06", "--csv"}, "date,weekday,rating,"},
  };
  for (const Case& c : cases) {
    const Output r = RunMarshwick(c.args);
    ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // More than the header alone, so a table without rows fails.
    ASSERT_GT(lines.size(), 1u) << c.args[0];
    EXPECT_EQ(lines[0].rfind(c.header, 0), 0u) << lines[0];
    // Every row has as many fields as the header (a quoted comma is not a separator).
    const auto fields = [](const std::string& line) {
      // Counts the commas outside quotes, plus one. A doubled quote flips the state twice and so
      // leaves it unchanged: a,"b,c", has three fields. It works line by line, so it holds only
      // while no field contains a line feed.
      int count = 1;
      bool quoted = false;
      for (char ch : line) {
        if (ch == '"') quoted = !quoted;
        if (ch == ',' && !quoted) ++count;
      }
      return count;
    };
    for (const std::string& line : lines) {
      EXPECT_EQ(fields(line), fields(lines[0])) << c.args[0] << ": " << line;
    }
  }
  // Seattle's stored name has commas: it is quoted.
  EXPECT_NE(RunMarshwick({"places", "--csv"}).out.find("\n\"Seattle,Madsn.St,Eliot.Ba\","),
            std::string::npos);
}

TEST(PrintErrors, SayWhatTheCodeMeans) {
  const std::string shortWrite = DumpErrorText(kDumpShortWrite);
  EXPECT_NE(shortWrite.find("error 516"), std::string::npos);
  EXPECT_NE(shortWrite.find("full"), std::string::npos) << shortWrite;
  EXPECT_NE(DumpErrorText(kDumpBadPlaceholder).find("error 513"), std::string::npos);
  // A code without a text of its own must still show its number.
  EXPECT_NE(DumpErrorText(77).find("error 77"), std::string::npos);
}

}  // namespace
}  // namespace marshwick::cli
