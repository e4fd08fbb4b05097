// The batch commands' data as a script reads it: every command's JSON against its schema
// (python3-jsonschema), lowerCamelCase keys and CSV headers, the place object, ISO 8601 times
// against the exact hours and the true Pacific clock (zoneinfo), and the Moon's lit fraction
// and phase against an independent ephemeris (python3-ephem).
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

// Checks every document named on the command line as SCHEMA:JSON[:CSV] and prints one line
// of each fault it finds, then "checked N".
const char* const kCheckScript = R"PY(
import csv, datetime, json, re, sys, zoneinfo
from jsonschema import Draft202012Validator

faults = []
def fault(where, text):
    faults.append(f'{where}: {text}')

KEY = re.compile(r'^[a-z][a-zA-Z0-9]*$')
ISO = re.compile(r'^(\d{4}-\d{2}-\d{2})T(\d{2}):(\d{2})([+-])(\d{2}):(\d{2})$')
PACIFIC = zoneinfo.ZoneInfo('America/Los_Angeles')

def walk(where, value, pacific):
    if isinstance(value, list):
        for i, item in enumerate(value):
            walk(f'{where}[{i}]', item, pacific)
        return
    if not isinstance(value, dict):
        return
    for key, item in value.items():
        if not KEY.match(key):
            fault(where, f'key {key!r} is not lowerCamelCase')
        walk(f'{where}.{key}', item, pacific)
        hours = value.get(key + 'Hours', 'absent')
        if hours == 'absent':
            continue
        if item is None or hours is None:
            if item is not None or hours is not None:
                fault(where, f'{key} and {key}Hours are not both null')
            continue
        if hours in (0, 24) and key != 'end' and key != 'start':
            fault(where, f'{key}Hours is {hours}')
        m = ISO.match(item)
        if not m:
            fault(where, f'{key} {item!r} is not ISO 8601 with an offset')
            continue
        day = datetime.date.fromisoformat(m.group(1))
        minutes = int(m.group(2)) * 60 + int(m.group(3))
        expected = round(hours * 60)
        if 'date' in value and day != datetime.date.fromisoformat(value['date']):
            expected -= 1440 * (day - datetime.date.fromisoformat(value['date'])).days
        if minutes != expected:
            fault(where, f'{key} {item} is not the hour {hours}')
        offset = (1 if m.group(4) == '+' else -1) * (int(m.group(5)) * 60 + int(m.group(6)))
        if 'zone' in value and offset != -60 * value['zone']:
            fault(where, f'{key} {item} is not in zone {value["zone"]}')
        # The true clock, away from the night hours of a change of the clock.
        if pacific and minutes >= 180:
            local = datetime.datetime.combine(day, datetime.time(minutes // 60, minutes % 60))
            if PACIFIC.utcoffset(local) != datetime.timedelta(minutes=offset):
                fault(where, f'{key} {item} is not the Pacific clock')

count = 0
for argument in sys.argv[1:]:
    parts = argument.split(':')
    schema = json.load(open(parts[0]))
    Draft202012Validator.check_schema(schema)
    document = json.load(open(parts[1]))
    for error in Draft202012Validator(schema).iter_errors(document):
        fault(parts[1], f'{error.json_path}: {error.message[:120]}')
    places = [document] if isinstance(document, dict) else document
    pacific = all(not isinstance(p, dict) or 'place' not in p or p['place'].get('timeZone') == 8
                  for p in places)
    walk(parts[1], document, pacific)
    if len(parts) > 2:
        header = next(csv.reader(open(parts[2], newline='')))
        # The rows are the document's last list (the outlook's month phases come before them).
        rows = document if isinstance(document, list) else next(
            v for v in reversed(list(document.values())) if isinstance(v, list))
        if rows and header != list(rows[0].keys()):
            fault(parts[2], f'header {header} is not the JSON keys {list(rows[0].keys())}')
    count += 1
for f in faults[:200]:
    print(f)
print('checked', count)
)PY";

// One run to check. The name selects docs/schema/<name>.schema.json and begins the names of the
// output files, so several entries may share it.
struct Command {
  const char* name;  // the schema's and the files' name
  // The subcommand comes first, since args[0] labels a failed run. The format option is left out
  // because the loop runs each entry once with --json and once with --csv.
  std::vector<std::string> args;
};

// Collects the output of every run first and then checks it all in one Python process, so a single
// failure message can show the faults of several commands together.
TEST(DataInterface, EveryCommandsJsonFollowsItsSchemaAndOneVocabulary) {
  const Command commands[] = {
      {"events", {"events", "--site", "7,4,6", "--date", "06-21"}},
      {"events", {"events", "--coords", "4736,12220,8", "--date", "01-04"}},  // no moonrise
      {"events", {"events", "--site", "7,4,6", "--date", "10-30"}},           // the clock changes
      {"almanac", {"almanac", "--site", "0,1,16", "--year", "2026"}},
      {"places", {"places"}},
      {"places", {"places", "--search", "Bellingham"}},
      {"places", {"places", "--near", "47.6062,-122.3321", "--count", "3"}},
      {"places", {"places", "--near", "47 36N 122 20W", "--coastal"}},
      {"tide", {"tide", "--site", "7,4,6", "--date", "04-03"}},
      {"curve", {"curve", "--site", "7,4,6", "--date", "06-21"}},
      {"ranking", {"ranking", "--date", "06-21", "--state", "2"}},
      {"constituents", {"constituents", "--year", "2026"}},
      {"outlook", {"outlook", "--site", "7,4,6", "--month", "1994-10"}},
      {"outlook", {"outlook", "--place", "Ritzville", "--month", "2026-03"}},
  };
  TempFolder folder;
  std::vector<std::string> checks;
  int index = 0;
  for (const Command& c : commands) {
    // The running index keeps entries of one name apart: the three events runs become events0,
    // events1 and events2. Without it a later run would overwrite the earlier files, and their
    // checks would all read the last output.
    const std::string base = std::string(c.name) + std::to_string(index++);
    // Both formats come from the same arguments, because the script compares the CSV header with
    // the keys of the first JSON row.
    for (const char* format : {"--json", "--csv"}) {
      // A fresh copy for each format, so that --csv is not added behind the --json of the pass
      // before.
      std::vector<std::string> args = c.args;
      args.emplace_back(format);
      // The character after the two dashes tells the formats apart: 'j' in --json, 'c' in --csv.
      const std::string file = base + (format[2] == 'j' ? ".json" : ".csv");
      const RunResult r = RunBinary(args, folder.Path(), {"-TZ"}, folder.Path() / file);
      ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    }
    // The script splits this argument at its colons, so none of the three parts may contain one.
    // The schema has its full path, while the JSON and CSV go by bare names and are found only if
    // the script runs in the temporary folder.
    checks.push_back(std::string(MARSHWICK_SOURCE_DIR) + "/docs/schema/" + c.name +
                     ".schema.json:" + base + ".json:" + base + ".csv");
  }
  // The fourteen entries must give exactly "checked 14". Fault lines are printed before the count,
  // so a single one breaks the equality and appears in the failure message.
  EXPECT_EQ(RunPython(folder, kCheckScript, checks),
            "checked " + std::to_string(checks.size()) + "\n");
}

TEST(DataInterface, TheCheckFindsWhatItLooksFor) {
  // A document with each fault the check knows: the check must not pass anything.
  TempFolder folder;
  // Sunrise 05:13 is minute 313, but 5.2 hours is 312. Moonrise is null while its hours are 0, and
  // moon_phase has an underscore. Sunset 21:11 does match 21.18 hours (1270.8, rounded to 1271),
  // so only its offset is at fault: -08:00 is neither zone 7 nor the Pacific clock in June. The
  // place's timeZone of 8 is needed to turn the Pacific check on.
  std::ofstream(folder.Path() / "bad.json") << R"({"place": {"name": "x", "timeZone": 8}, "days": [
    {"date": "1994-06-21", "zone": 7, "sunrise": "1994-06-21T05:13-07:00",
     "sunriseHours": 5.2, "moonrise": null, "moonriseHours": 0, "moon_phase": "full",
     "sunset": "1994-06-21T21:11-08:00", "sunsetHours": 21.18}]})";
  // Two columns against the nine keys of the row in days, for the header check. The temporary
  // stream closes at the end of the statement, so the text is on disk before the script opens it.
  std::ofstream(folder.Path() / "bad.csv") << "date,zone\n";
  const std::string out =
      RunPython(folder, kCheckScript,
                {std::string(MARSHWICK_SOURCE_DIR) + "/docs/schema/events.schema.json:bad.json:"
                                                     "bad.csv"});
  // One fragment for each kind of fault. "$.place" can only stand for the schema check, because
  // the paths that walk builds begin with the file's name and not with "$".
  for (const char* fault : {"not the hour 5.2", "not both null", "'moon_phase'", "not in zone 7",
                            "not the Pacific clock", "header", "$.place"}) {
    // EXPECT rather than ASSERT, so one missing fault does not hide the others.
    EXPECT_NE(out.find(fault), std::string::npos) << fault << "\n" << out;
  }
}

// The lit fraction at 12:00 on the local clock and the day's phase, for every date of two
// years, against PyEphem; and the program's own illumination kept beside it.
TEST(DataInterface, MoonLitFractionAndPhaseAgreeWithAnEphemeris) {
  TempFolder folder;
  std::vector<std::string> files;
  // Each year gets its own file, such as almanac1994.json, and the script takes its days from all
  // the files together.
  for (const char* year : {"1994", "2026"}) {
    const std::string file = std::string("almanac") + year + ".json";
    const RunResult r = RunBinary({"almanac", "--site", "7,4,6", "--year", year, "--json"},
                                  folder.Path(), {"-TZ"}, folder.Path() / file);
    ASSERT_EQ(r.status, 0) << r.err;
    files.push_back(file);
  }
  // A date's start is its local midnight in UTC, 08:00 for zone 8. The search for phases begins an
  // hour earlier, so one at 23:55 the evening before is found and the date skipped as too close to
  // call; a search from midnight would jump to the next month's. Without a principal phase, the
  // elongation at noon picks the quarter: 135 degrees // 90 is 1, waxing gibbous. The lit fraction
  // is compared before any skip, so it covers those dates too.
  const char* script = R"PY(
import datetime, ephem, json, math, sys
PRINCIPAL = ['new', 'first quarter', 'full', 'last quarter']
BETWEEN = ['waxing crescent', 'waxing gibbous', 'waning gibbous', 'waning crescent']
def elongation(when):
    moon, sun = ephem.Moon(when), ephem.Sun(when)
    return math.degrees(float(ephem.Ecliptic(moon).lon) - float(ephem.Ecliptic(sun).lon)) % 360
worst, wrong, days = 0.0, [], 0
for name in sys.argv[1:]:
    for day in json.load(open(name))['days']:
        start = datetime.datetime.fromisoformat(day['date']) + datetime.timedelta(hours=day['zone'])
        noon = start + datetime.timedelta(hours=12)
        moon = ephem.Moon(ephem.Date(noon))
        worst = max(worst, abs(moon.moon_phase - day['moonLitFraction']))
        # The principal phases in the date, from its 00:00 to its 24:00 local.
        found = []
        for i, search in enumerate([ephem.next_new_moon, ephem.next_first_quarter_moon,
                                    ephem.next_full_moon, ephem.next_last_quarter_moon]):
            when = search(ephem.Date(start - datetime.timedelta(hours=1))).datetime()
            if abs((when - start).total_seconds()) < 600 or abs((when - start).total_seconds() - 86400) < 600:
                found = None  # within minutes of midnight: either date may have it
                break
            if start <= when < start + datetime.timedelta(days=1):
                found.append(PRINCIPAL[i])
        if found is None:
            continue
        expected = found[0] if found else BETWEEN[int(elongation(ephem.Date(noon)) // 90)]
        days += 1
        if day['moonPhase'] != expected:
            wrong.append(f"{day['date']} {day['moonPhase']} not {expected}")
print(f'{days > 700} {worst < 0.01}', wrong[:5])
)PY";
  // The first True says that more than 700 days had their phase compared, which leaves room for 29
  // skipped dates out of 730 and fails if the files hold too few days. The second says that the
  // worst lit fraction is less than 0.01 off. The list would show up to five wrong phases.
  EXPECT_EQ(RunPython(folder, script, files), "True True []\n");

  // 25 December 2026: the chart's 87 % is the angle; the Moon is 95 % lit.
  const RunResult christmas = RunBinary(
      {"events", "--site", "7,4,6", "--year", "2026", "--date", "12-25", "--csv"}, folder.Path());
  ASSERT_EQ(christmas.status, 0) << christmas.err;
  const std::vector<std::string> lines = Lines(christmas.out);
  // Stops here on a wrong count, since the checks below index lines[2], the second row under the
  // header.
  ASSERT_EQ(lines.size(), 5U);
  // The leading comma ties the match to the start of a field, so 87.4 matches and 187.4 does not.
  EXPECT_NE(lines[2].find(",87."), std::string::npos) << lines[2];
  // Accepts a fraction from 0.9 up to just under 1, enough to tell the lit part from the 87 %
  // beside it.
  EXPECT_NE(lines[2].find(",0.9"), std::string::npos) << lines[2];
  // Commas on both sides make the phase a whole field.
  EXPECT_NE(lines[2].find(",waning gibbous,"), std::string::npos) << lines[2];
}

// The README and the man page list the fields as the schemas have them.
TEST(DataInterface, TheDocumentsDescribeTheFieldsOfTheSchemas) {
  TempFolder folder;
  const std::string source = MARSHWICK_SOURCE_DIR;
  const std::string readme = ReadText(source + "/README.md");
  const std::string manual = ReadText(source + "/docs/marshwick.1");
  // The tool writes the field list from the schemas, once as Markdown and once as roff, and each
  // must stand in its document.
  const RunResult markdown = RunBinaryAt(kPython, {source + "/tools/schema-fields"}, folder.Path());
  const RunResult roff =
      RunBinaryAt(kPython, {source + "/tools/schema-fields", "--roff"}, folder.Path());
  ASSERT_EQ(markdown.status, 0) << markdown.err;
  ASSERT_EQ(roff.status, 0) << roff.err;
  // Guards the next check: an empty output would be found in any README, as find of an empty
  // string succeeds at 0.
  EXPECT_NE(markdown.out.find("`moonLitFraction`"), std::string::npos);
  // The output must appear as one unbroken block, so a changed space or a field out of order fails
  // as well. Text around the block is free.
  EXPECT_NE(readme.find(markdown.out), std::string::npos)
      << "README.md is not up to date: run tools/schema-fields";
  EXPECT_NE(manual.find(roff.out), std::string::npos)
      << "docs/marshwick.1 is not up to date: run tools/schema-fields --roff";
}

}  // namespace
}  // namespace marshwick::e2e
