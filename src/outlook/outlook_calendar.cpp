/*
 * Turns a month's outlook into iCalendar text and supplies the escaping, folding and identifiers
 * this needs. WriteCalendar drives the work: it writes the header, a time zone built from
 * ClockChangesOfYear, then an event per best period and an event per Moon phase. What it writes
 * passes through Line and so through FoldLine, which adds the line ends; free text has to go
 * through EscapeText first, since folding does not escape. The date arithmetic rests on
 * LocalSeconds and FromLocalSeconds, which know no zone, so the caller decides which clock a value
 * belongs to.
 */
#include "outlook/outlook_calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "outlook/outlook_clock.h"
#include "outlook/outlook_format.h"
#include "platform/cp437.h"

namespace marshwick::outlook {

namespace {

constexpr std::size_t kMaxLineOctets = 75;
constexpr std::int64_t kDay = 86400;

// Days from 1 January 1970, negative before it. The month must be 1 to 12, because chrono leaves
// the result for other months unspecified.
std::int64_t DaysFromCivil(int year, int month, int day) {
  const std::chrono::sys_days date =
      std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
  return date.time_since_epoch().count();
}

// Seconds of a local reading counted as if it were UTC, so that readings can be added to.
std::int64_t LocalSeconds(const ClockReading& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kDay + t.hour * 3600 + t.minute * 60 + t.second;
}

// The inverse of LocalSeconds for the date and time fields; daylightSaving stays false, since a
// bare count of seconds does not tell it.
ClockReading FromLocalSeconds(std::int64_t seconds) {
  std::int64_t days = seconds / kDay;
  std::int64_t rest = seconds % kDay;
  // Division truncates towards zero, so times before 1970 need a step down to the earlier day: -1
  // gives day 0 and rest -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  ClockReading t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

// Appends value as width digits, as %0*d writes a value of at most that many digits.
void AppendDigits(std::string& text, int value, int width) {
  // Goes from the highest place down, which gives leading zeros: 7 in width 2 yields 7 / 10 % 10 =
  // 0, then 7. Digits above the width are dropped and a negative value gives wrong characters, so
  // LocalStamp checks the ranges first.
  for (int place = width - 1; place >= 0; --place) {
    int divisor = 1;
    for (int k = 0; k < place; ++k) divisor *= 10;
    text += static_cast<char>('0' + value / divisor % 10);
  }
}

std::string LocalStamp(int year, int month, int day, int hour, int minute, int second) {
  const auto twoDigits = [](int value) { return value >= 0 && value < 100; };
  // AppendDigits is only right for values that fit their widths; anything else takes the snprintf
  // path below, which can widen a field or write a sign.
  if (year >= 0 && year < 10000 && twoDigits(month) && twoDigits(day) && twoDigits(hour) &&
      twoDigits(minute) && twoDigits(second)) {
    // "%04d%02d%02dT%02d%02d%02d", written without printf: a calendar writes hundreds.
    std::string text;
    // The stamp has 15 characters; the sixteenth leaves room for the Z that UtcStamp appends.
    text.reserve(16);
    AppendDigits(text, year, 4);
    AppendDigits(text, month, 2);
    AppendDigits(text, day, 2);
    text += 'T';
    AppendDigits(text, hour, 2);
    AppendDigits(text, minute, 2);
    AppendDigits(text, second, 2);
    return text;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", year, month, day, hour, minute,
                second);
  return text;
}

std::string LocalStamp(const ClockReading& t) {
  return LocalStamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Shifts nothing: the value must already count from 1970 UTC, or the Z would label a wrong time.
std::string UtcStamp(std::int64_t seconds) {
  return LocalStamp(FromLocalSeconds(seconds)) + "Z";
}

bool Daylight(std::int64_t clock) {
  return ReadClock(clock).daylightSaving;
}

// 64-bit FNV-1a. Unlike std::hash, its result is fixed by the algorithm, so identifiers built on
// it stay the same between runs and builds.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the hash
    // would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

void Line(std::ostream& out, std::string_view line) {
  out << FoldLine(line);
}

// One observance of the zone; fromDaylight is the time it follows.
void Observance(std::ostream& out, bool daylight, bool fromDaylight, const std::string& start) {
  // Both offsets are written out for Pacific time, so kCalendarZone cannot be changed without
  // changing these lines too.
  Line(out, daylight ? "BEGIN:DAYLIGHT" : "BEGIN:STANDARD");
  Line(out, "DTSTART:" + start);
  Line(out, fromDaylight ? "TZOFFSETFROM:-0700" : "TZOFFSETFROM:-0800");
  Line(out, daylight ? "TZOFFSETTO:-0700" : "TZOFFSETTO:-0800");
  Line(out, daylight ? "TZNAME:PDT" : "TZNAME:PST");
  Line(out, daylight ? "END:DAYLIGHT" : "END:STANDARD");
}

std::string EventText(const char* name, const EventTime& event) {
  return std::string(name) + " " + (event.found ? FormatEventTime(event.hours) : "none");
}

// The result holds plain line breaks and commas, so it has to pass through EscapeText before it
// becomes a property value.
std::string Description(const MonthOutlook& outlook, const DayOutlook& day,
                        const BestPeriod& period) {
  std::string text =
      "Best period " + FormatMinutes(period.start) + "-" + FormatMinutes(period.end) +
      " of a day rated " + std::to_string(day.rating) + " at " + PlaceTitle(outlook) + ".\n" +
      EventText("Sunrise", day.sunrise) + ", " + EventText("sunset", day.sunset) + ", " +
      EventText("moonrise", day.moonrise) + ", " + EventText("moonset", day.moonset) + ", moon " +
      std::to_string(static_cast<int>(std::lround(day.moonLitFraction * 100.0))) + " % lit (" +
      std::string(day.moonPhase) + ").";
  if (!day.tides.empty()) {
    text += "\nTides:";
    for (std::size_t i = 0; i < day.tides.size(); ++i) {
      // The first tide follows "Tides:" after a space, later ones after a comma: "Tides: a, b."
      text += (i != 0 ? ", " : " ") + FormatTide(day.tides[i]);
    }
    text += ".";
  }
  return text;
}

// The phase's name for people: "New Moon", "First quarter", "Full Moon", "Last quarter".
std::string PhaseTitle(MoonPhase phase) {
  switch (phase) {
    case MoonPhase::newMoon:
      return "New Moon";
    case MoonPhase::firstQuarter:
      return "First quarter";
    case MoonPhase::fullMoon:
      return "Full Moon";
    case MoonPhase::lastQuarter:
      return "Last quarter";
    default:
      return std::string(MoonPhaseName(phase));
  }
}

std::string DateStamp(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

std::string PhaseDescription(const MonthOutlook& outlook, const PhaseInstant& phase) {
  // Both clocks rounded to the minute alike.
  const std::int64_t minute = phase.utcSeconds + 30 - ((phase.utcSeconds + 30) % 60 + 60) % 60;
  const ClockReading utc = FromLocalSeconds(minute);
  char text[96];
  // Zones count hours west of Greenwich, so a positive one is printed with a minus: 8 becomes
  // UTC-08:00.
  std::snprintf(text, sizeof text, "%s at %s (UTC%c%02d:00) at ", PhaseTitle(phase.phase).c_str(),
                FormatEventTime(phase.hours).c_str(), phase.zone >= 0 ? '-' : '+',
                std::abs(phase.zone));
  char universal[32];
  std::snprintf(universal, sizeof universal, "; %02d:%02d UTC.", utc.hour, utc.minute);
  return text + PlaceTitle(outlook) + universal;
}

}  // namespace

// Only for TEXT values. Applied to a whole line it would also escape the separators of the
// property itself, such as the semicolon in GEO.
std::string EscapeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  // The plain runs between the characters that change are copied whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' && c != ';' && c != ',' && c != '\n' && c != '\r') continue;
    escaped.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\n') {
      escaped += "\\n";
    } else if (c != '\r') {
      escaped += '\\';
      escaped += c;
    }
  }
  // Copies what follows the last changed character; for text that needed no escaping this is the
  // whole of it.
  escaped.append(text.data() + run, text.size() - run);
  return escaped;
}

// The line is passed without a line end. For 200 ASCII octets the pieces are 75, 74 and 51 long,
// with CRLF and a space between them.
std::string FoldLine(std::string_view line) {
  std::string folded;
  // Most lines fit as they are.
  if (line.size() <= kMaxLineOctets) {
    folded.reserve(line.size() + 2);
    folded.append(line);
    folded += "\r\n";
    return folded;
  }
  folded.reserve(line.size() + 3 * (line.size() / (kMaxLineOctets - 1)) + 2);
  std::size_t limit = kMaxLineOctets;
  std::size_t used = 0;
  std::size_t piece = 0;  // where the piece being measured starts
  for (std::size_t i = 0; i < line.size();) {
    // The whole UTF-8 sequence that starts at i.
    std::size_t length = 1;
    // Octets of the form 10xxxxxx continue a character. Taking them along with the first one keeps
    // the fold from splitting it: with 74 octets used, a two-octet character moves whole to the
    // next line.
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    if (used + length > limit) {
      folded.append(line.data() + piece, i - piece);
      folded += "\r\n ";
      piece = i;
      // The space that starts a continuation counts towards its 75 octets, which leaves 74 for
      // content.
      limit = kMaxLineOctets - 1;
      used = 0;
    }
    used += length;
    i += length;
  }
  folded.append(line.data() + piece, line.size() - piece);
  folded += "\r\n";
  return folded;
}

// Calendar programs match events by UID, so a change to this layout makes a newly written file
// look like new events. The end of the period is left out: a period with the same start keeps its
// identifier when only its end moves.
std::string EventUid(const MonthOutlook& outlook, const DayOutlook& day, const BestPeriod& period) {
  // The bars keep the fields apart, so that "ab" and "c" do not hash like "a" and "bc". PhaseUid
  // builds the same string.
  const std::string place = outlook.place + "|" + outlook.area + "|" +
                            std::to_string(outlook.latitude) + "|" +
                            std::to_string(outlook.longitude);
  // The second reading of the repeated hour is told apart from the first by an S.
  const char* secondReading = period.start.repeatedHour && !period.start.daylight ? "S" : "";
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%s-%016llx@marshwick", day.year, day.month,
                day.day, period.start.Hour(), period.start.Minute(), secondReading,
                static_cast<unsigned long long>(Fnv1a(place)));
  return text;
}

std::string PhaseUid(const MonthOutlook& outlook, const PhaseInstant& phase) {
  const std::string place = outlook.place + "|" + outlook.area + "|" +
                            std::to_string(outlook.latitude) + "|" +
                            std::to_string(outlook.longitude);
  std::string name(MoonPhaseName(phase.phase));
  // Replaces the spaces of the phase name, so the identifier has none.
  std::replace(name.begin(), name.end(), ' ', '-');
  char text[128];
  std::snprintf(text, sizeof text, "%lld-%s-%016llx@marshwick",
                static_cast<long long>(phase.utcSeconds), name.c_str(),
                static_cast<unsigned long long>(Fnv1a(place)));
  return text;
}

// Probes the clock once a day at standard noon and, where the daylight flag differs from the
// previous probe, searches between the two for the exact second. No transition rules are stored
// here; the dates come from ReadClock alone.
std::vector<ClockChange> ClockChangesOfYear(int year, bool& daylightAtStart) {
  std::vector<ClockChange> changes;
  const std::int64_t first = StandardMidnight(year, 1, 1);
  const std::int64_t next = StandardMidnight(year + 1, 1, 1);
  daylightAtStart = Daylight(first);
  bool previous = daylightAtStart;
  std::int64_t previousClock = first;
  for (std::int64_t clock = first + kDay / 2; clock < next + kDay / 2; clock += kDay) {
    const std::int64_t probe = std::min(clock, next - 1);
    const bool daylight = Daylight(probe);
    if (daylight != previous) {
      // The first second on the new time.
      std::int64_t low = previousClock;
      std::int64_t high = probe;
      // low is still on the old time and high already on the new one. Halving keeps that true
      // until they are one second apart, about 17 steps for a day, and high is then the second of
      // the change.
      while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (Daylight(middle) == previous ? low : high) = middle;
      }
      // Time-zone definitions date a change in the offset that ends. Reading one second earlier
      // and adding it back gives that: in spring 01:59:59 becomes 02:00:00, while the clock itself
      // already reads 03:00:00.
      const ClockReading before = FromLocalSeconds(LocalSeconds(ReadClock(high - 1)) + 1);
      changes.push_back({high, before.year, before.month, before.day, before.hour, before.minute,
                         before.second, daylight});
      previous = daylight;
    }
    previousClock = probe;
  }
  return changes;
}

// The stamp is passed in rather than read from the system clock, so the same outlook and stamp
// give the same text.
void WriteCalendar(const MonthOutlook& outlook, std::int64_t stamp, std::ostream& out) {
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:2.0");
  Line(out, "PRODID:-//Marshwick//Outlook " MARSHWICK_VERSION "//EN");
  Line(out, "CALSCALE:GREGORIAN");

  Line(out, "BEGIN:VTIMEZONE");
  Line(out, std::string("TZID:") + kCalendarZone);
  bool daylightAtStart = false;
  const std::vector<ClockChange> changes = ClockChangesOfYear(outlook.year, daylightAtStart);
  // The year opens with an observance whose two offsets are equal. It is no change of the clock,
  // but gives times before the first real change an offset.
  Observance(out, daylightAtStart, daylightAtStart, LocalStamp(outlook.year, 1, 1, 0, 0, 0));
  for (const ClockChange& change : changes) {
    // With only two kinds of time, the offset before a change is the opposite of the one after it.
    Observance(out, change.toDaylight, !change.toDaylight,
               LocalStamp(change.year, change.month, change.day, change.hour, change.minute,
                          change.second));
  }
  Line(out, "END:VTIMEZONE");

  const std::string zone = std::string(";TZID=") + kCalendarZone + ":";
  const std::string location = EscapeText(PlaceTitle(outlook));
  char geo[64];
  // Angles are stored as degrees times 100 plus minutes: 4730 is 47 + 30 / 60 = 47.5. Longitude
  // counts west as positive while GEO counts east, hence the minus: 12215 becomes -122.25.
  std::snprintf(geo, sizeof geo, "GEO:%.4f;%.4f",
                outlook.latitude / 100 + (outlook.latitude % 100) / 60.0,
                -(outlook.longitude / 100 + (outlook.longitude % 100) / 60.0));
  for (const DayOutlook& day : outlook.days) {
    for (const BestPeriod& period : day.periods) {
      Line(out, "BEGIN:VEVENT");
      Line(out, "UID:" + EventUid(outlook, day, period));
      Line(out, "DTSTAMP:" + UtcStamp(stamp));
      // A local time in the hour the clock reads twice would mean its first reading: a
      // period that touches that hour is given in UTC, start and end alike.
      if (period.start.repeatedHour || period.end.repeatedHour) {
        Line(out, "DTSTART:" + UtcStamp(period.startClock));
        Line(out, "DTEND:" + UtcStamp(period.endClock));
      } else {
        Line(out, "DTSTART" + zone + LocalStamp(ReadClock(period.startClock)));
        Line(out, "DTEND" + zone + LocalStamp(ReadClock(period.endClock)));
      }
      Line(out, "SUMMARY:" +
                    EscapeText("Fishing: best period (rating " + std::to_string(day.rating) + ")"));
      Line(out, "LOCATION:" + location);
      Line(out, geo);
      Line(out, "DESCRIPTION:" + EscapeText(Description(outlook, day, period)));
      // Keeps the event from marking its time as busy.
      Line(out, "TRANSP:TRANSPARENT");
      Line(out, "END:VEVENT");
    }
  }
  // The principal phases of the Moon as all-day events of their local date.
  for (const PhaseInstant& phase : outlook.moonPhases) {
    const std::chrono::sys_days date = std::chrono::year{outlook.year} /
                                       static_cast<unsigned>(outlook.month) /
                                       static_cast<unsigned>(phase.day);
    // Adding the day to a day count instead of to the day number carries over month and year ends:
    // 31 December is followed by 1 January.
    const std::chrono::year_month_day next{date + std::chrono::days{1}};
    const std::string day = DateStamp(outlook.year, outlook.month, phase.day);
    Line(out, "BEGIN:VEVENT");
    Line(out, "UID:" + PhaseUid(outlook, phase));
    Line(out, "DTSTAMP:" + UtcStamp(stamp));
    Line(out, "DTSTART;VALUE=DATE:" + day);
    // DTEND is exclusive, so an all-day event of one date ends on the next.
    Line(out, "DTEND;VALUE=DATE:" + DateStamp(static_cast<int>(next.year()),
                                              static_cast<int>(static_cast<unsigned>(next.month())),
                                              static_cast<int>(static_cast<unsigned>(next.day()))));
    Line(out, "SUMMARY:" + EscapeText(PhaseTitle(phase.phase)));
    Line(out, "DESCRIPTION:" + EscapeText(PhaseDescription(outlook, phase)));
    Line(out, "TRANSP:TRANSPARENT");
    Line(out, "END:VEVENT");
  }
  Line(out, "END:VCALENDAR");
}

}  // namespace marshwick::outlook
