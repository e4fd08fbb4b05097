// The nights the clocks change and the turn of the year, end to end: the events of the real
// program read against the true clock of America/Los_Angeles (the time-zone database) and an
// independent ephemeris, the calendar of a month with the repeated hour through two real
// iCalendar parsers, and 1 January's tide against 31 December's chart at the same instants.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace marshwick::e2e {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// For every switch date of the years and the dates beside it, each event the almanac gives
// must be a true event of that local date, told at the clock reading and offset the clock
// keeps at its instant (a reading the clock skips has none), and each true event of the date
// must be given, except within half an
// hour of midnight, where the method may find it on the other date. The time-zone database
// says where each date begins and ends.
TEST(ClockChanges, EventsReadOnTheTrueClockOfTheirDate) {
  TempFolder folder;
  // Spring and autumn nights with events before, in and after the changed hour.
  const std::vector<std::string> years = {"1959", "1990", "1994", "2007",
                                          "2026", "2027", "2037", "2088"};
  for (const std::string& year : years) {
    const RunResult almanac =
        RunBinary({"almanac", "--coords", "4736,12220,8", "--csv", "--year", year}, folder.Path(),
                  {"TZ=UTC"});
    ASSERT_EQ(almanac.status, 0) << almanac.err;
    std::ofstream(folder.Path() / (year + ".csv")) << almanac.out;
  }
  const std::string script = R"(
import csv, sys, datetime as dt
from zoneinfo import ZoneInfo
import ephem
LA, UTC = ZoneInfo('America/Los_Angeles'), dt.timezone.utc
EVENTS = [('sunrise', ephem.Sun, 'rising'), ('sunset', ephem.Sun, 'setting'),
          ('moonrise', ephem.Moon, 'rising'), ('moonset', ephem.Moon, 'setting')]
def midnight(d):
    return dt.datetime(d.year, d.month, d.day, tzinfo=LA).astimezone(UTC)
def true_events(d, body, kind):
    start, end = midnight(d), midnight(d + dt.timedelta(days=1))
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure, o.horizon = '47:36', '-122:20', 0, 0, '-0:34'
    o.date = ephem.Date(start.replace(tzinfo=None))
    found = []
    while True:
        t = (o.next_rising if kind == 'rising' else o.next_setting)(body())
        u = t.datetime().replace(tzinfo=UTC)
        if u >= end:
            return found
        found.append(u)
        o.date = t + ephem.minute
def switches(d):
    noon = lambda x: dt.datetime(x.year, x.month, x.day, 12, tzinfo=LA).utcoffset()
    return noon(d) != noon(d - dt.timedelta(days=1))
checked = 0
for name in sys.argv[1:]:
    for row in csv.DictReader(open(name)):
        d = dt.date.fromisoformat(row['date'])
        if not any(switches(d + dt.timedelta(days=k)) for k in (-1, 0, 1)):
            continue
        for event, body, kind in EVENTS:
            text, truth = row[event], true_events(d, body, kind)
            checked += 1
            if text:
                # The clock time with its offset: the offset must be the one the clock keeps
                # at that instant (none for a reading the clock skips), and the instant a true
                # event of the date.
                told = dt.datetime.fromisoformat(text)
                on_clock = told.astimezone(LA)
                ok = (told.date() == d and on_clock.utcoffset() == told.utcoffset() and
                      (on_clock.hour, on_clock.minute) == (told.hour, told.minute) and
                      any(abs((told - t).total_seconds()) <= 240 for t in truth))
            else:
                ok = all(abs((t - midnight(d)).total_seconds()) < 1800 or
                         abs((midnight(d + dt.timedelta(days=1)) - t).total_seconds()) < 1800
                         for t in truth)
            if not ok:
                print('wrong', row['date'], event, repr(text),
                      [t.astimezone(LA).strftime('%H:%M %Z') for t in truth])
print('checked', checked)
)";
  std::vector<std::string> files;
  for (const std::string& year : years) files.push_back(year + ".csv");
  const auto lines = Lines(RunPython(folder, script, files));
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) ADD_FAILURE() << lines[i];
  // Six dates (two switch dates and their neighbours) of four events in each year.
  EXPECT_EQ(lines.back(), "checked " + std::to_string(years.size() * 6 * 4));
}

// Civil twilight, shooting light and the Moon's transits of a switch date (and of the dates
// beside it) in events, almanac and outlook, and the outlook's principal phases: each time
// given is the first true instant of its kind between the date's two midnights (23 or 25
// hours apart, as the time-zone database keeps them), told on that date at the clock reading
// and offset in force at the instant; a kind with no instant there is null. The years hold
// transits and phases in the hour after midnight of both switch dates, in the hour the spring
// change skips and in the one the autumn change repeats, and (2060) an autumn date with two
// overhead Moons.
TEST(ClockChanges, HuntingTimesAndPhasesReadOnTheTrueClockOfTheirDate) {
  TempFolder folder;
  std::vector<std::string> files;
  const auto save = [&](const std::vector<std::string>& args) {
    const RunResult run = RunBinary(args, folder.Path(), {"TZ=UTC"});
    ASSERT_EQ(run.status, 0) << run.err;
    files.push_back(std::to_string(files.size()) + ".json");
    std::ofstream(folder.Path() / files.back()) << run.out;
  };
  const char* const years[] = {"1994", "2000", "2007", "2008", "2013", "2017",
                               "2020", "2024", "2026", "2060", "2099"};
  for (const char* year : years) {
    save({"almanac", "--coords", "4736,12220,8", "--json", "--year", year});
    save({"almanac", "--place", "Spokane", "--json", "--year", year});
  }
  for (const char* date : {"2008-03-09", "2020-11-01", "2099-03-08"}) {
    save({"events", "--place", "Spokane", "--date", date, "--json"});
  }
  for (const char* month : {"1994-04", "2000-10", "2007-03", "2020-11", "2023-11", "2024-03",
                            "2034-03", "2058-03", "2060-11", "2071-03", "2099-03", "2099-11"}) {
    save({"outlook", "--coords", "4736,12220,8", "--month", month, "--json"});
  }
  const std::string script = R"(
import json, sys, datetime as dt
from zoneinfo import ZoneInfo
import ephem
LA, UTC = ZoneInfo('America/Los_Angeles'), dt.timezone.utc
DAY, HALF_HOUR = dt.timedelta(days=1), dt.timedelta(minutes=30)
def midnight(d):
    return dt.datetime(d.year, d.month, d.day, tzinfo=LA).astimezone(UTC)
def switches(d):
    noon = lambda x: dt.datetime(x.year, x.month, x.day, 12, tzinfo=LA).utcoffset()
    return noon(d) != noon(d - DAY)
def utc(t):
    return t.datetime().replace(tzinfo=UTC)
def instants(place, start, end, search, body, horizon='0', center=False):
    o = ephem.Observer()
    o.lat, o.lon = str(place['latitude']), str(place['longitude'])
    o.elevation, o.pressure, o.horizon = 0, 0, horizon
    o.date = ephem.Date(start.replace(tzinfo=None))
    found = []
    while True:
        kwargs = {'use_center': True} if center else {}
        t = getattr(o, search)(body(), **kwargs)
        if utc(t) >= end:
            return found
        found.append(utc(t))
        o.date = t + ephem.minute
def truths(place, d):
    start, end = midnight(d), midnight(d + DAY)
    inside = lambda ts: [t for t in ts if start <= t < end]
    wide = lambda *a, **k: instants(place, start - DAY, end + DAY, *a, **k)
    return {
        'civilDawn': instants(place, start, end, 'next_rising', ephem.Sun, '-6', True),
        'civilDusk': instants(place, start, end, 'next_setting', ephem.Sun, '-6', True),
        'shootingLightStart':
            inside([t - HALF_HOUR for t in wide('next_rising', ephem.Sun, '-0:34')]),
        'shootingLightEnd':
            inside([t + HALF_HOUR for t in wide('next_setting', ephem.Sun, '-0:34')]),
        'moonOverhead': instants(place, start, end, 'next_transit', ephem.Moon),
        'moonUnderfoot': instants(place, start, end, 'next_antitransit', ephem.Moon),
    }
# The time told for an instant of date d: on d, at the clock reading and offset the clock
# keeps then (none for a reading the clock skips), within tolerance of the instant.
def told_ok(text, hours, d, instant, tolerance):
    told = dt.datetime.fromisoformat(text)
    on_clock = told.astimezone(LA)
    return (told.date() == d and on_clock.utcoffset() == told.utcoffset() and
            (on_clock.hour, on_clock.minute) == (told.hour, told.minute) and
            abs(told.hour * 60 + told.minute - hours * 60) <= 0.5 + 1e-9 and
            abs((told - instant).total_seconds()) <= tolerance)
PHASES = {'new': ephem.next_new_moon, 'first quarter': ephem.next_first_quarter_moon,
          'full': ephem.next_full_moon, 'last quarter': ephem.next_last_quarter_moon}
checked = 0
for name in sys.argv[1:]:
    document = json.load(open(name))
    place = document['place']
    for row in document['days']:
        d = dt.date.fromisoformat(row['date'])
        if not any(switches(d + k * DAY) for k in (-1, 0, 1)):
            continue
        for field, truth in truths(place, d).items():
            text, hours = row[field], row[field + 'Hours']
            checked += 1
            if text is None:
                ok = not truth and hours is None
            else:
                ok = bool(truth) and told_ok(text, hours, d, truth[0], 90)
            if not ok:
                print('wrong', name, row['date'], field, text, hours,
                      [t.astimezone(LA).isoformat() for t in truth])
        # A principal phase between the date's midnights names the date.
        start, end = midnight(d), midnight(d + DAY)
        held = [p for p, f in PHASES.items()
                if utc(f(ephem.Date(start.replace(tzinfo=None)))) < end]
        if held and row['moonPhase'] != held[0] or not held and row['moonPhase'] in PHASES:
            print('wrong phase of', name, row['date'], row['moonPhase'], held)
    if 'moonPhases' not in document:
        continue
    # The month's principal phases, each once, on the date and clock of its instant, and each
    # date's phase that of the instant it holds.
    y, m = document['year'], document['month']
    start = midnight(dt.date(y, m, 1))
    end = midnight(dt.date(y + m // 12, m % 12 + 1, 1))
    truth = []
    for phase, f in PHASES.items():
        t = f(ephem.Date(start.replace(tzinfo=None)))
        while utc(t) < end:
            truth.append((utc(t), phase))
            t = f(t + 1)
    truth.sort()
    told = [(p['phase'], p['time'], p['timeHours']) for p in document['moonPhases']]
    if [p for _, p in truth] != [p for p, _, _ in told]:
        print('wrong phases', name, told, truth)
    else:
        for (instant, phase), (_, text, hours) in zip(truth, told):
            local = instant.astimezone(LA)
            if not told_ok(text, hours, local.date(), instant, 120):
                print('wrong phase', name, phase, text, local.isoformat())
    for row in document['days']:
        d = dt.date.fromisoformat(row['date'])
        held = [p for t, p in truth if t.astimezone(LA).date() == d]
        if held != ([row['moonPhase']] if row['moonPhaseTime'] else []):
            print('wrong phase of', name, row['date'], row['moonPhase'], row['moonPhaseTime'])
    checked += 1
print('checked', checked)
)";
  const auto lines = Lines(RunPython(folder, script, files));
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) ADD_FAILURE() << lines[i];
  // Six times of six dates (a switch date and its neighbours, twice) a year and place, of
  // three dates an events run and of the three dates in each month (two where the switch date
  // is the 1st); and each month's phases.
  const std::size_t dates = std::size(years) * 2 * 6 + 3 * 3 + 12 * 3 - 2;
  EXPECT_EQ(lines.back(), "checked " + std::to_string(dates * 6 + 12));
}

// A best period that runs into the hour the clock reads twice keeps its true length: in the
// calendar its end is after its start, read by libical and python3-icalendar alike, and its
// instants are those of the outlook's columns.
TEST(ClockChanges, CalendarPeriodsAcrossTheRepeatedHourEndAfterTheyStart) {
  TempFolder folder;
  struct Case {
    const char* month;
    const char* date;    // a fall-back date with a period across the repeated hour
    const char* period;  // as the outlook lists it
  };
  const Case cases[] = {
      {"2000-10", "2000-10-29", "01:54PDT-01:54PST"},
      {"2054-11", "2054-11-01", "01:42PDT-01:30PST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    const RunResult csv = RunBinary({"outlook", "--site", "5,3,11", "--month", c.month, "--csv"},
                                    folder.Path(), {"-TZ"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::string periods;
    for (const std::string& line : Lines(csv.out)) {
      if (line.rfind(c.date, 0) == 0) periods = Split(line, ',').at(3);
    }
    ASSERT_EQ(Split(periods, ' ').at(0), c.period);

    const RunResult ics = RunBinary({"outlook", "--site", "5,3,11", "--month", c.month, "--ics"},
                                    folder.Path(), {"-TZ", "SOURCE_DATE_EPOCH=765158400"});
    ASSERT_EQ(ics.status, 0) << ics.err;
    std::ofstream(folder.Path() / "month.ics", std::ios::binary) << ics.out;
    const std::string script = std::string(kLibicalCheck) + R"(
from zoneinfo import ZoneInfo
la = ZoneInfo('America/Los_Angeles')
for e in icalendar.Calendar.from_ical(data).walk('VEVENT'):
    s, t = e.decoded('DTSTART'), e.decoded('DTEND')
    if not str(e['SUMMARY']).startswith('Fishing'):
        continue  # the Moon's phases, as whole days
    ls, lt = s.astimezone(la), t.astimezone(la)
    print(ls.strftime('%Y-%m-%d %H:%M %Z'), lt.strftime('%H:%M %Z'),
          int((t - s).total_seconds() // 60), str(e['UID']))
)";
    const auto lines = Lines(RunPython(folder, script, {"month.ics"}));
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], "libical True");
    bool seen = false;
    std::map<std::string, int> uids;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto f = Split(lines[i], ' ');
      ASSERT_EQ(f.size(), 7U) << lines[i];
      EXPECT_GT(std::stoi(f[5]), 0) << lines[i];
      ++uids[f[6]];
      if (f[0] == c.date && f[1].rfind("01:", 0) == 0) {
        // The period as the outlook lists it: its start on daylight time, its end on
        // standard time, an hour and its minutes apart.
        EXPECT_EQ(f[1] + f[2] + "-" + f[3] + f[4], c.period);
        seen = true;
      }
    }
    EXPECT_TRUE(seen);
    for (const auto& [uid, count] : uids) EXPECT_EQ(count, 1) << uid;
  }
}

// The chart of 1 January starts at 16:00 on 31 December, and its tide is that of 31
// December's chart at the same instants: the two differ only by the change of the node
// factors and arguments from one year's table to the next (a few tenths of a foot at most,
// where a tide a day late differs by feet).
TEST(ClockChanges, FirstOfJanuaryTideContinuesThirtyFirstOfDecember) {
  TempFolder folder;
  for (const char* year : {"1994", "2026", "2099"}) {
    SCOPED_TRACE(year);
    const int y = std::stoi(year);
    const auto heights = [&](const std::string& date, std::vector<std::string>& labels) {
      const RunResult tide =
          RunBinary({"tide", "--site", "7,6,8", "--date", date, "--csv"}, folder.Path(), {"-TZ"});
      EXPECT_EQ(tide.status, 0) << tide.err;
      std::vector<double> values;
      for (const std::string& line : Lines(tide.out)) {
        const auto f = Split(line, ',');
        if (f.size() != 3 || f[0] == "column") continue;
        labels.push_back(f[1]);
        values.push_back(std::stod(f[2]));
      }
      return values;
    };
    std::vector<std::string> firstLabels, lastLabels, secondLabels;
    const std::vector<double> first = heights(std::string(year) + "-01-01", firstLabels);
    const std::vector<double> second = heights(std::string(year) + "-01-02", secondLabels);
    const std::vector<double> december = heights(std::to_string(y - 1) + "-12-31", lastLabels);
    ASSERT_EQ(first.size(), 638U);
    ASSERT_EQ(december.size(), 638U);
    // Column x of 1 January is column x + 240 of 31 December: a day later.
    double largest = 0.0;
    for (std::size_t x = 0; x + 240 < first.size(); ++x) {
      EXPECT_EQ(firstLabels[x], lastLabels[x + 240]) << x;
      largest = std::max(largest, std::fabs(first[x] - december[x + 240]));
    }
    EXPECT_LT(largest, 0.4);
    EXPECT_NE(first, second);
  }
}

}  // namespace
}  // namespace marshwick::e2e
