// The outlook command end to end: its ratings, best periods and tides against the curve and
// tide commands of the same dates, its calendar read by a real iCalendar parser, its JSON, its
// picture and its errors.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "platform/png_file.h"

namespace marshwick::e2e {
namespace {

// Each output of the command is checked against another source. The CSV is first rebuilt from the
// curve and tide commands, and then serves as the reference for the calendar, the table and the
// JSON, which Python scripts turn into plain lines to compare. The last tests cover refused
// arguments and the calendar's time stamp. The site 7,4,6 is Seattle on Puget Sound, chosen
// because it has tides.
constexpr const char* kCoastal = "7,4,6";
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline gives no field after a final separator, so it is added here: "a,b," has three fields.
  // A CSV row with an empty last column keeps its full width this way. Empty text gives no fields
  // at all, and quotes are not understood.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The outlook command, whatever zone the machine is set to.
RunResult Outlook(const TempFolder& folder, std::vector<std::string> args,
                  std::vector<std::string> environment = {}) {
  // The arguments and the environment are taken by value, so the caller's lists stay unchanged.
  args.insert(args.begin(), "outlook");
  environment.push_back("-TZ");
  return RunBinary(args, folder.Path(), environment);
}

// The CSV rows of an outlook by date.
std::map<std::string, std::vector<std::string>> CsvRows(const std::string& csv) {
  std::map<std::string, std::vector<std::string>> rows;
  const auto lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto fields = Split(lines[i], ',');
    if (!fields.empty()) rows[fields[0]] = fields;
  }
  return rows;
}

std::string AddMinutes(const std::string& label, int minutes) {
  const auto colon = label.find(':');
  // The hours are not wrapped at midnight: 23:54 plus 6 minutes gives 24:00, which is how the
  // outlook writes a period's end at the close of the date. Adding 0 just brings the label to two
  // digits on each side.
  int total = std::stoi(label.substr(0, colon)) * 60 + std::stoi(label.substr(colon + 1)) + minutes;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
  return text;
}

// The rating, the best periods and the tides are worked out again from the columns of the other
// two commands, so an error in the outlook's own sums shows up as a difference.
TEST(OutlookCommand, AgreesWithTheCurveAndTideOfEachDate) {
  // Dates in standard and in daylight saving time, at a coastal place.
  struct Case {
    const char* date;  // YYYY-MM-DD
    const char* month;
  };
  const Case cases[] = {
      {"1994-02-01", "1994-02"}, {"1994-07-15", "1994-07"}, {"2026-03-20", "2026-03"}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const RunResult outlook = Outlook(folder, {"--site", kCoastal, "--month", c.month, "--csv"});
    ASSERT_EQ(outlook.status, 0) << outlook.err;
    const auto rows = CsvRows(outlook.out);
    const std::string dateKey = c.date;
    ASSERT_TRUE(rows.count(dateKey));
    const std::vector<std::string>& row = rows.at(dateKey);
    // Stops the test before the fixed column numbers and the last column are read from a row of
    // another shape.
    ASSERT_EQ(row.size(), 29U);

    const RunResult curve =
        RunBinary({"curve", "--site", kCoastal, "--date", c.date, "--csv"}, folder.Path(), {"-TZ"});
    const RunResult tide =
        RunBinary({"tide", "--site", kCoastal, "--date", c.date, "--csv"}, folder.Path(), {"-TZ"});
    // The tide command runs a second time as text, because the height ratio is read from its
    // report and not from its CSV.
    const RunResult tideText =
        RunBinary({"tide", "--site", kCoastal, "--date", c.date}, folder.Path(), {"-TZ"});
    ASSERT_EQ(curve.status, 0) << curve.err;
    ASSERT_EQ(tide.status, 0) << tide.err;
    const auto ratioAt = tideText.out.find("height ratio ");
    ASSERT_NE(ratioAt, std::string::npos);
    // The searched text is 13 characters long; stod then reads the number and stops at whatever
    // follows it.
    const double ratio = std::stod(tideText.out.substr(ratioAt + 13));

    // Columns 1-638 with their clock labels, curve values and tide heights.
    std::vector<double> value(640, 0.0);
    // Just lines of three fields count, and the heading is told by its first field, so other lines
    // cannot reach the number conversion.
    for (const std::string& line : Lines(curve.out)) {
      const auto f = Split(line, ',');
      if (f.size() == 3 && f[0] != "column") value[std::stoul(f[0])] = std::stod(f[2]);
    }
    std::vector<std::string> label(640);
    std::vector<double> height(640, 0.0);
    for (const std::string& line : Lines(tide.out)) {
      const auto f = Split(line, ',');
      if (f.size() == 3 && f[0] != "column") {
        label[std::stoul(f[0])] = f[1].substr(11, 5);  // the clock of 1994-02-01T00:00-08:00
        height[std::stoul(f[0])] = std::stod(f[2]);
      }
    }
    // The date runs from the first midnight to the column before the second.
    int first = 0;
    while (label[static_cast<std::size_t>(first)] != "00:00") ++first;
    // The search starts one column after the first midnight, or it would stop on that one at once.
    // A column is 6 minutes, so an ordinary date spans 24 * 60 / 6 = 240 columns.
    int last = first + 1;
    while (label[static_cast<std::size_t>(last + 1)] != "00:00") ++last;

    double peak = 0.0;
    for (int x = first; x <= last; ++x) peak = std::max(peak, value[static_cast<std::size_t>(x)]);
    // A peak of 366 gives 100 and higher ones are capped there. Adding 0.5 before the cut rounds
    // to the nearest whole number: a peak of 183 gives 50.
    const int rating = static_cast<int>(std::min(100.0, peak / 366.0 * 100.0) + 0.5);
    EXPECT_EQ(row[2], std::to_string(rating));

    std::string periods;
    for (int x = first; x <= last; ++x) {
      // A period is a run of columns at three quarters of the date's peak or above: with a peak of
      // 200, those from 150 up.
      if (value[static_cast<std::size_t>(x)] < 0.75 * peak) continue;
      // The run is extended up to the last column of the date, so a period that goes on past
      // midnight is cut there.
      int end = x;
      while (end + 1 <= last && value[static_cast<std::size_t>(end + 1)] >= 0.75 * peak) ++end;
      if (!periods.empty()) periods += ' ';
      // The end label marks the start of its column, so the column's own 6 minutes are added: a
      // run from 10:00 to the 10:54 column reads 10:00-11:00.
      periods += AddMinutes(label[static_cast<std::size_t>(x)], 0) + "-" +
                 AddMinutes(label[static_cast<std::size_t>(end)], 6);
      // Continues after this run, so that its remaining columns do not start periods of their own.
      x = end;
    }
    EXPECT_EQ(row[3], periods);

    std::string tides;
    for (int x = first; x <= last; ++x) {
      const double h = height[static_cast<std::size_t>(x)];
      // The neighbours may lie outside the date, so a turn of the tide in its first or last column
      // is still seen.
      const double before = height[static_cast<std::size_t>(x - 1)];
      const double after = height[static_cast<std::size_t>(x + 1)];
      const bool high = h > before && h > after;
      // A column counts as high or low water if both neighbours are strictly lower or strictly
      // higher; the others are passed over.
      if (!high && !(h < before && h < after)) continue;
      char text[64];
      // The column's height is scaled by the place's ratio before rounding: 10 with a ratio of 0.5
      // is written as 5.00. Entries are joined by a semicolon and a blank.
      std::snprintf(text, sizeof text, "%s%s %s %.2f", tides.empty() ? "" : "; ", high ? "H" : "L",
                    AddMinutes(label[static_cast<std::size_t>(x)], 0).c_str(), h * ratio);
      tides += text;
    }
    EXPECT_EQ(row.back(), tides);
  }
}

TEST(OutlookCommand, CalendarReadByAnICalendarParser) {
  TempFolder folder;
  // The fixed epoch is 1 April 1994, 00:00 UTC, which the DTSTAMP check of each event relies on.
  const RunResult ics = Outlook(folder, {"--site", kCoastal, "--month", "1994-04", "--ics"},
                                {"SOURCE_DATE_EPOCH=765158400"});
  ASSERT_EQ(ics.status, 0) << ics.err;
  std::ofstream(folder.Path() / "april.ics", std::ios::binary) << ics.out;

  // The raw file: CRLF line endings only, and no line longer than 75 octets.
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < ics.out.size(); ++i) {
    if (ics.out[i] == '\n') {
      // Guards the look at the octet before; a line feed at the very start would have none.
      ASSERT_GT(i, 0U);
      EXPECT_EQ(ics.out[i - 1], '\r') << "at octet " << i;
      // The length leaves out the CR and LF: for "AB" with its line ending, i is 3 and the length
      // is 3 - 1 - 0 = 2.
      EXPECT_LE(i - 1 - lineStart, 75U) << "at octet " << i;
      lineStart = i + 1;
    }
  }
  // Holds if the last octet is a line feed, so an unfinished last line is caught.
  EXPECT_EQ(lineStart, ics.out.size());

  // Two parsers: libical's restriction check of the whole file, then python3-icalendar.
  const std::string script = std::string(kLibicalCheck) + R"(
cal = icalendar.Calendar.from_ical(data)
print('zones', ','.join(str(z['TZID']) for z in cal.walk('VTIMEZONE')))
for e in cal.walk('VEVENT'):
    s, t = e.decoded('DTSTART'), e.decoded('DTEND')
    if 'TZID' not in e['DTSTART'].params:
        print('|'.join(['phase', str(e['SUMMARY']), s.isoformat(), t.isoformat(),
                        str(e['DESCRIPTION']), str(e['UID'])]))
        continue
    print('|'.join([str(e['UID']), str(e['SUMMARY']), str(e['LOCATION']),
                    s.strftime('%Y-%m-%d'), s.strftime('%H:%M'), t.strftime('%Y-%m-%d %H:%M'),
                    str(int(s.utcoffset().total_seconds() // 3600)), str(e['DTSTART'].params['TZID']),
                    e.decoded('DTSTAMP').strftime('%Y%m%d')]))
)";
  const auto lines = Lines(RunPython(folder, script, {"april.ics"}));
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[0], "libical True");
  EXPECT_EQ(lines[1], "zones America/Los_Angeles");

  // The same month as CSV gives the ratings and periods that the events have to match.
  const RunResult csv = Outlook(folder, {"--site", kCoastal, "--month", "1994-04", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = CsvRows(csv.out);
  std::map<std::string, std::string> starts;  // date -> "start-end ..." from the events
  std::set<std::string> uids;
  std::size_t events = 0;
  std::vector<std::string> phases;
  std::set<std::string> phaseUids;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto f = Split(lines[i], '|');
    if (f[0] == "phase") {
      // An all-day event of one date per principal phase, with its time in the description.
      ASSERT_EQ(f.size(), 6U) << lines[i];
      // The end date of an all-day event is exclusive, so a phase on the 10th runs from the 10th
      // to the 11th.
      phases.push_back(f[1] + " " + f[2] + " " + f[3]);
      phaseUids.insert(f[5]);
      EXPECT_EQ(f[4].rfind(f[1] + " at ", 0), 0U) << lines[i];
      continue;
    }
    ASSERT_EQ(f.size(), 9U) << lines[i];
    ++events;
    uids.insert(f[0]);
    // An event on a date outside the month has no row, and at() then throws and fails the test.
    const auto& row = rows.at(f[3]);
    EXPECT_EQ(f[1], "Fishing: best period (rating " + row[2] + ")");
    EXPECT_EQ(f[2], "Seattle,Madsn.St,Eliot.Ba, Puget Sound, south");
    // Pacific standard time before the clock change of 3 April, daylight time from it.
    EXPECT_EQ(f[6], f[3] < "1994-04-03" || (f[3] == "1994-04-03" && f[4] < "02:00") ? "-8" : "-7")
        << lines[i];
    EXPECT_EQ(f[7], "America/Los_Angeles");
    EXPECT_EQ(f[8], "19940401");
    // The end is on the same date, or the next midnight.
    std::string end = f[5].substr(11);
    if (f[5].substr(0, 10) != f[3]) {
      EXPECT_EQ(end, "00:00");
      // The calendar has to give midnight as 00:00 of the next date, while the CSV writes 24:00;
      // this brings both to the CSV's form.
      end = "24:00";
    }
    std::string& text = starts[f[3]];
    // The periods are joined in the order of the events, so the calendar must list those of a date
    // by time, as the CSV does.
    text += (text.empty() ? "" : " ") + f[4] + "-" + end;
  }
  std::size_t periods = 0;
  for (const auto& [date, row] : rows) {
    // A date without events gets an empty text here, which must meet an empty column in the CSV.
    EXPECT_EQ(starts[date], row[3]) << date;
    if (!row[3].empty()) periods += Split(row[3], ' ').size();
  }
  EXPECT_EQ(events, periods);
  // The set drops repeats, so equal sizes mean that no two events share an identifier.
  EXPECT_EQ(uids.size(), events);
  // April 1994 on the Pacific clock: last quarter on the 2nd (02:55 UT on the 3rd), new Moon
  // on the 10th, first quarter on the 18th, full Moon on the 25th.
  EXPECT_EQ(phases, (std::vector<std::string>{
                        "Last quarter 1994-04-02 1994-04-03", "New Moon 1994-04-10 1994-04-11",
                        "First quarter 1994-04-18 1994-04-19", "Full Moon 1994-04-25 1994-04-26"}));

  // The same place and month give the same identifiers, whenever the file is made.
  const RunResult again = Outlook(folder, {"--site", kCoastal, "--month", "1994-04", "--ics"});
  std::set<std::string> uidsAgain;
  for (const std::string& line : Lines(again.out)) {
    // Skips the four characters of the name and drops the CR that Lines leaves at the end, hence
    // size - 5.
    if (line.rfind("UID:", 0) == 0) uidsAgain.insert(line.substr(4, line.size() - 5));
  }
  EXPECT_EQ(phaseUids.size(), phases.size());
  // The second run's set holds the identifiers of periods and phases together, so the two sets of
  // the first run are merged before comparing.
  uids.insert(phaseUids.begin(), phaseUids.end());
  EXPECT_EQ(uidsAgain, uids);
}

TEST(OutlookCommand, CalendarOfAnotherYearKeepsThatYearsClock) {
  // 2026: daylight saving from 8 March at 02:00.
  TempFolder folder;
  const RunResult ics = Outlook(folder, {"--place", "Ritzville", "--month", "2026-03", "--ics"});
  ASSERT_EQ(ics.status, 0) << ics.err;
  std::ofstream(folder.Path() / "march.ics", std::ios::binary) << ics.out;
  const std::string script = R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for e in cal.walk('VEVENT'):
    s = e.decoded('DTSTART')
    if 'TZID' in e['DTSTART'].params:
        print(s.strftime('%Y-%m-%d %H:%M'), int(s.utcoffset().total_seconds() // 3600))
)";
  const auto lines = Lines(RunPython(folder, script, {"march.ics"}));
  // More lines than March has days, so the loop below cannot pass on an empty or sparse calendar.
  ASSERT_GT(lines.size(), 31U);
  for (const std::string& line : lines) {
    const std::string when = line.substr(0, 16);
    // Date and time have a fixed width with the largest unit first, so comparing the texts
    // compares the times. The offset follows the blank at position 16.
    EXPECT_EQ(line.substr(17), when < "2026-03-08 02:00" ? "-8" : "-7") << line;
    EXPECT_EQ(when.substr(0, 7), "2026-03");
  }
}

TEST(OutlookCommand, TableJsonAndPicture) {
  TempFolder folder;
  const RunResult table = Outlook(folder, {"--place", "Ritzville", "--month", "1994-06"});
  ASSERT_EQ(table.status, 0) << table.err;
  const RunResult json = Outlook(
      folder, {"--place", "Ritzville", "--month", "1994-06", "--json", "--png", "june.png"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The month is joined with an equals sign here, so both ways of writing an option are covered.
  const RunResult csv = Outlook(folder, {"--place", "Ritzville", "--month=1994-06", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 30U);

  // The table: one line per day with its weekday, rating and bar.
  std::size_t days = 0;
  for (const std::string& line : Lines(table.out)) {
    // Headings and other lines do not start with a date of the month and are passed over.
    if (line.rfind("1994-06-", 0) != 0) continue;
    ++days;
    const auto& row = rows.at(line.substr(0, 10));
    EXPECT_EQ(line.substr(12, 3), row[1]);
    EXPECT_EQ(std::stoi(line.substr(16, 4)), std::stoi(row[2]));
    // A rating under 5 may be too small for a full block in the bar, so none is asked for there.
    if (std::stoi(row[2]) >= 5) {
      EXPECT_NE(line.find("█"), std::string::npos) << line;
    }
    EXPECT_NE(line.find(row[3]), std::string::npos) << line;
  }
  EXPECT_EQ(days, 30U);
  EXPECT_EQ(rows.at("1994-06-01")[1], "Wed");
  EXPECT_EQ(table.out.find("Tides"), std::string::npos);  // an inland place

  std::ofstream(folder.Path() / "june.json") << json.out;
  const std::string script = R"(
import sys, json
d = json.load(open(sys.argv[1]))
print(d['place']['name'], d['year'], d['month'], d['place']['coastal'], len(d['days']))
for day in d['days']:
    print(day['date'], day['rating'],
          # An end at the next date's midnight is the table's 24:00.
          ' '.join(p['start'][11:16] + '-' +
                   (p['end'][11:16] if p['end'][:10] == day['date'] else '24:00')
                   for p in day['bestPeriods']),
          day['moonset'] is None)
)";
  const auto lines = Lines(RunPython(folder, script, {"june.json"}));
  ASSERT_EQ(lines.size(), 31U);
  EXPECT_EQ(lines[0], "Ritzville 1994 6 False 30");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto& row = rows.at(lines[i].substr(0, 10));
    // An empty moonset in the CSV must be null in the JSON, which the script prints as True.
    const std::string noMoonset = row[10].empty() ? "True" : "False";
    EXPECT_EQ(lines[i], row[0] + " " + row[2] + " " + row[3] + " " + noMoonset);
  }

  // The month's phases, and each day's phase and hunting-day times in JSON and CSV alike:
  // June 1994 has its new Moon on the 9th and its full Moon on the 23rd.
  const std::string phases = R"(
import sys, json
d = json.load(open(sys.argv[1]))
print(' '.join(p['phase'].replace(' ', '_') + '@' + p['time'] for p in d['moonPhases']))
for day in d['days']:
    print(day['date'], day['moonPhase'].replace(' ', '_'), day['civilDawn'], day['shootingLightEnd'],
          day['moonOverhead'], day['moonUnderfoot'])
)";
  const auto phaseLines = Lines(RunPython(folder, phases, {"june.json"}));
  ASSERT_EQ(phaseLines.size(), 31U);
  EXPECT_NE(phaseLines[0].find("new@1994-06-09T"), std::string::npos) << phaseLines[0];
  EXPECT_NE(phaseLines[0].find("full@1994-06-23T"), std::string::npos) << phaseLines[0];
  for (std::size_t i = 1; i < phaseLines.size(); ++i) {
    const auto& row = rows.at(phaseLines[i].substr(0, 10));
    // CSV: ... moonPhase 14, moonPhaseTime 15, civilDawn 16, ..., shootingLightEnd 22,
    // moonOverhead 24, moonUnderfoot 26.
    std::string phase = row[14];
    // The script splits nothing itself but prints its fields with blanks between them, so blanks
    // inside a phase name become underscores on both sides.
    std::replace(phase.begin(), phase.end(), ' ', '_');
    // An empty CSV field corresponds to a JSON null, which Python prints as None.
    const auto orNone = [](const std::string& text) { return text.empty() ? "None" : text; };
    EXPECT_EQ(phaseLines[i], row[0] + " " + phase + " " + orNone(row[16]) + " " + orNone(row[22]) +
                                 " " + orNone(row[24]) + " " + orNone(row[26]));
  }

  platform::RgbImage image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((folder.Path() / "june.png").string(), image, error)) << error;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
}

TEST(OutlookCommand, ErrorsAreReportedWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The cases include the months just outside the range, a year that contradicts the month, and a
  // signed month that a plain number conversion would accept. Zone 7 is refused with the calendar,
  // which needs zone 8. The last picture's folder does not exist.
  const Case cases[] = {
      {{"--place", "Ritzville", "--month", "2100-06"}, "1901-2099"},
      {{"--place", "Ritzville", "--month", "1900-12"}, "1901-2099"},
      {{"--place", "Ritzville", "--year", "2025", "--month", "2026-06"}, "--year 2025"},
      {{"--place", "Ritzville", "--month", "1994-13"}, "not 1-12"},
      {{"--place", "Ritzville", "--month", "1994-6"}, "YYYY-MM"},
      {{"--place", "Ritzville", "--month", "94-06"}, "YYYY-MM"},
      {{"--place", "Ritzville", "--month", "1994-+6"}, "YYYY-MM"},
      {{"--place", "Ritzville"}, "--month YYYY-MM is required"},
      {{"--place", "Ritzville", "--month", "1994-06", "--csv", "--ics"}, "one of"},
      {{"--place", "Ritzville", "--month", "1994-06", "--bogus"}, "unknown option '--bogus'"},
      {{"--month", "1994-06"}, "outlook:"},
      {{"--coords", "4736,12220,7", "--month", "1994-06", "--ics"}, "zone 8"},
      {{"--place", "Ritzville", "--month", "1994-06", "--png", "missing/june.png"}, "outlook:"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const RunResult result = Outlook(folder, c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Nothing may be printed before the failure, not even when it is the picture that cannot be
    // written.
    EXPECT_TRUE(result.out.empty()) << c.message;
  }
}

// SOURCE_DATE_EPOCH fixes the calendar's stamp; a value the stamp cannot hold (past the year
// 9999, negative) is ignored like a malformed one, so that every DTSTAMP stays a valid time.
TEST(OutlookCommand, AStampFromTheEnvironmentThatTheCalendarCannotHoldIsIgnored) {
  TempFolder folder;
  struct Case {
    const char* epoch;
    const char* stamp;  // "" for the clock's time
  };
  // 253402300799 is the last second of the year 9999 and is still used; one second more is
  // ignored.
  const Case cases[] = {
      {"765158400", "DTSTAMP:19940401T000000Z"},
      {"253402300799", "DTSTAMP:99991231T235959Z"},
      {"253402300800", ""},
      {"9223372036854775807", ""},
      {"-9000000000", ""},
      {"-1", ""},
      {"12x", ""},
  };
  // The pattern ends in a CR because Lines splits at the line feed and leaves it in place.
  const std::regex valid("DTSTAMP:[0-9]{8}T[0-9]{6}Z\r");
  for (const Case& c : cases) {
    const RunResult ics = Outlook(folder, {"--site", kCoastal, "--month", "1994-04", "--ics"},
                                  {std::string("SOURCE_DATE_EPOCH=") + c.epoch});
    ASSERT_EQ(ics.status, 0) << c.epoch << ": " << ics.err;
    int stamps = 0;
    for (const std::string& line : Lines(ics.out)) {
      if (line.rfind("DTSTAMP:", 0) != 0) continue;
      ++stamps;
      EXPECT_TRUE(std::regex_match(line, valid)) << c.epoch << ": " << line;
      if (*c.stamp != '\0') {
        EXPECT_EQ(line, std::string(c.stamp) + "\r") << c.epoch;
      } else {
        // The two characters after "DTSTAMP:" are the century, which tells the clock's time from a
        // stamp of 1994 or 9999.
        EXPECT_EQ(line.substr(8, 2), "20") << c.epoch << ": the clock's time, not " << line;
      }
    }
    // Without this count a calendar with no stamps at all would pass the loop.
    EXPECT_GT(stamps, 0) << c.epoch;
  }
}

}  // namespace
}  // namespace marshwick::e2e
