/*
 * Writes the month's outlook as a table, CSV or JSON, and formats the places, angles, dates, tides
 * and rating bars used in it. The three public writers call Write, which takes its columns from
 * DayFields and hands the days one by one to a row document. The field tables pair each key with a
 * function that reads its value, so one declaration serves the three formats. Nested lists, the
 * periods, tides and phases, have field tables of their own. PlaceTitle and FormatTide also serve
 * text built outside these tables.
 */
#include "outlook/outlook_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/day_report.h"
#include "chart/chart_clock.h"
#include "date/date_selection.h"
#include "locations/site.h"
#include "output/place_record.h"
#include "output/record_writer.h"
#include "platform/cp437.h"

namespace marshwick::outlook {

namespace {

// In character cells. The rating column adds four more for the number and its space.
constexpr int kBarWidth = 20;

// The blocks of one to seven eighths of a cell, then the full block.
constexpr std::array<const char*, 9> kBlocks = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};

// Serves to measure the periods column in DayFields, so its start-end form has to stay the same as
// the one the bestPeriods field shows.
std::string PeriodsText(const DayOutlook& day, const char* separator) {
  std::string text;
  for (const BestPeriod& period : day.periods) {
    if (!text.empty()) text += separator;
    text += FormatMinutes(period.start) + "-" + FormatMinutes(period.end);
  }
  return text;
}

std::string Fixed(double value, int decimals) {
  // std::to_chars writes what "%.*f" writes, without printf's parsing of the format.
  char text[352];
  // The largest double has 309 digits before the point, so with the one or two decimals asked for
  // here the buffer is long enough; std::to_string is only the fallback.
  const auto [end, status] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string result = status == std::errc{} ? std::string(text, end) : std::to_string(value);
  // No "-0.0".
  if (result.find_first_not_of("-0.") == std::string::npos && result[0] == '-') {
    result.erase(0, 1);
  }
  return result;
}

// Times of the chart's columns are on its Pacific clock.
output::Value ChartTime(std::int64_t clock) {
  return output::PacificTime(clock);
}
output::Value ChartHours(std::int64_t clock) {
  return output::PacificHours(clock);
}

// The zone of a date's sun and moon times: the place's, an hour less under daylight saving.
int EventZone(const DayOutlook& day) {
  return day.zone;
}
output::Value EventValue(const DayOutlook& day, const EventTime& event) {
  // An event can be missing, or carry hours that IsEventTime rejects; both are shown as dashes
  // instead of a time.
  if (!event.found || !IsEventTime(event.hours)) return output::Null("--:--");
  // zoneShift adjusts the date's zone for this one event, whose offset can differ from that of the
  // rest of the day.
  return output::LocalTime(day.year, day.month, day.day, event.hours,
                           EventZone(day) + event.zoneShift);
}
output::Value EventHours(const EventTime& event) {
  // Tests the same two conditions as EventValue, so a time and its Hours field are null together.
  return event.found && IsEventTime(event.hours) ? output::Number(event.hours) : output::Null();
}

// These read the clock values, while the text form reads start and end as minutes. A clock value
// names one instant even in the hour that the local clock repeats.
const auto kPeriodFields = std::to_array<output::Field<BestPeriod>>({
    {"start", nullptr, 0, [](const BestPeriod& p) { return ChartTime(p.startClock); }},
    {"startHours", nullptr, 0, [](const BestPeriod& p) { return ChartHours(p.startClock); }},
    {"end", nullptr, 0, [](const BestPeriod& p) { return ChartTime(p.endClock); }},
    {"endHours", nullptr, 0, [](const BestPeriod& p) { return ChartHours(p.endClock); }},
});

// The chart clock of a tide turn on its date's chart: its column's, or the minute between
// columns of a turn fitted through slack water.
std::int64_t TideClock(const DayOutlook& day, const TideTurn& tide) {
  // Zero stands for a turn without a clock value of its own; its column on the chart then gives
  // the time.
  if (tide.clock != 0) return tide.clock;
  // The chart's months count from 0, the outlook's from 1: March goes in as 2.
  return ColumnClock(ChartStartClock(day.year, day.month - 1, day.day), tide.column);
}

struct DayTide {
  // Borrowed, not owned: the day has to outlive this entry. It supplies the date that TideClock
  // needs and a TideTurn is not asked for.
  const DayOutlook* day;
  TideTurn tide;
};
const auto kTideFields = std::to_array<output::Field<DayTide>>({
    {"type", nullptr, 0,
     [](const DayTide& t) { return output::String(t.tide.high ? "high" : "low"); }},
    {"time", nullptr, 0, [](const DayTide& t) { return ChartTime(TideClock(*t.day, t.tide)); }},
    {"timeHours", nullptr, 0,
     [](const DayTide& t) { return ChartHours(TideClock(*t.day, t.tide)); }},
    {"heightFeet", nullptr, 0, [](const DayTide& t) { return output::Number(t.tide.heightFeet); }},
});

// Builds the array for its JSON and text, then joins these with a separately written CSV form. A
// height of 7.318 reads 7.3 in the text and 7.32 in CSV, while the JSON field is given the
// unrounded number.
output::Value Tides(const DayOutlook& day) {
  std::vector<DayTide> tides;
  for (const TideTurn& tide : day.tides) tides.push_back({&day, tide});
  const output::Value array = output::Array<DayTide>(kTideFields, tides, [](const DayTide& t) {
    return std::string(t.tide.high ? "H " : "L ") + FormatMinutes(t.tide.time) + " " +
           Fixed(t.tide.heightFeet, 1);
  });
  // CSV keeps two decimals and parts apart by "; ".
  std::string csv;
  for (std::size_t i = 0; i < day.tides.size(); ++i) {
    const TideTurn& tide = day.tides[i];
    csv += std::string(i != 0 ? "; " : "") + (tide.high ? "H " : "L ") + FormatMinutes(tide.time) +
           ' ' + Fixed(tide.heightFeet, 2);
  }
  return output::Composite(array.Json(), std::move(csv), array.Text());
}

// A time of the date's hunting day, or null (shown as --:--) where it does not happen on it.
output::Value HuntingTime(const DayOutlook& day, std::optional<double> hours, int zoneShift) {
  // The optional has to be tested before it is read. An empty one is a normal result, not an
  // error.
  if (!hours) return output::Null("--:--");
  return output::LocalTime(day.year, day.month, day.day, *hours, day.zone + zoneShift);
}
output::Value HuntingHours(std::optional<double> hours) {
  return hours ? output::Number(*hours) : output::Null();
}

output::Value PhaseTime(int year, int month, const PhaseInstant& phase) {
  // The phase carries its own complete zone, so no shift is added here as it is for sun and moon
  // times.
  return output::LocalTime(year, month, phase.day, phase.hours, phase.zone);
}

// The principal phases of the month.
struct MonthPhase {
  // Borrowed from the caller; PhaseTime takes year and month from it and only the day from the
  // phase.
  const MonthOutlook* outlook;
  PhaseInstant phase;
};
const auto kPhaseFields = std::to_array<output::Field<MonthPhase>>({
    {"phase", nullptr, 0,
     [](const MonthPhase& p) { return output::String(MoonPhaseName(p.phase.phase)); }},
    {"time", nullptr, 0,
     [](const MonthPhase& p) { return PhaseTime(p.outlook->year, p.outlook->month, p.phase); }},
    {"timeHours", nullptr, 0, [](const MonthPhase& p) { return output::Number(p.phase.hours); }},
});

output::Value MoonPhases(const MonthOutlook& outlook) {
  std::vector<MonthPhase> phases;
  for (const PhaseInstant& phase : outlook.moonPhases) phases.push_back({&outlook, phase});
  return output::Array<MonthPhase>(kPhaseFields, phases, [](const MonthPhase& p) {
    return std::string(MoonPhaseName(p.phase.phase));
  });
}

// Every field of a day, declared once for the table, CSV and JSON. The table leaves out the
// exact hours and the chart's illumination; "tides" is only there at a coastal place.
const auto kDayFields = std::to_array<output::Field<DayOutlook>>({
    {"date", "Date", -10,
     [](const DayOutlook& d) { return output::String(FormatDate(d.year, d.month, d.day)); }},
    {"weekday", "Day", -3,
     [](const DayOutlook& d) { return output::String(WeekdayName(d.weekday)); }},
    {"rating", "Rating", -(4 + kBarWidth),
     [](const DayOutlook& d) {
       char rating[8];
       // Right-aligned in three places so that the bars start in the same cell: 5 gives "  5 " and
       // 100 gives "100 ".
       std::snprintf(rating, sizeof rating, "%3d ", d.rating);
       // The number is the value and the bar belongs to the shown text. The bar is drawn from
       // ratingValue, not from the integer, so it can show finer steps.
       return output::Shown(output::Integer(d.rating),
                            rating + RatingBar(d.ratingValue, kBarWidth));
     }},
    {"bestPeriods", "Best periods", 0,
     [](const DayOutlook& d) {
       return output::Array<BestPeriod>(kPeriodFields, d.periods, [](const BestPeriod& p) {
         return FormatMinutes(p.start) + "-" + FormatMinutes(p.end);
       });
     }},
    {"sunrise", "Sunrise", -7, [](const DayOutlook& d) { return EventValue(d, d.sunrise); }},
    {"sunriseHours", nullptr, 0, [](const DayOutlook& d) { return EventHours(d.sunrise); }},
    {"sunset", "Sunset", -6, [](const DayOutlook& d) { return EventValue(d, d.sunset); }},
    {"sunsetHours", nullptr, 0, [](const DayOutlook& d) { return EventHours(d.sunset); }},
    {"moonrise", "Moonrise", -8, [](const DayOutlook& d) { return EventValue(d, d.moonrise); }},
    {"moonriseHours", nullptr, 0, [](const DayOutlook& d) { return EventHours(d.moonrise); }},
    {"moonset", "Moonset", -7, [](const DayOutlook& d) { return EventValue(d, d.moonset); }},
    {"moonsetHours", nullptr, 0, [](const DayOutlook& d) { return EventHours(d.moonset); }},
    {"moonIllumination", nullptr, 0,
     [](const DayOutlook& d) { return output::Number(static_cast<double>(d.moonIllumination)); }},
    {"moonLitFraction", "Lit", 4,
     [](const DayOutlook& d) { return output::Share(d.moonLitFraction); }},
    {"moonPhase", "Moon phase", -15,
     [](const DayOutlook& d) { return output::String(d.moonPhase); }},
    {"moonPhaseTime", "at", 5,
     [](const DayOutlook& d) {
       // principalPhase is only set on some days and may be dereferenced only then.
       return d.principalPhase ? PhaseTime(d.year, d.month, *d.principalPhase) : output::Null();
     }},
    {"civilDawn", "Dawn", 5, [](const DayOutlook& d) { return HuntingTime(d, d.civilDawn, d.civilDawnZoneShift); }},
    {"civilDawnHours", nullptr, 0, [](const DayOutlook& d) { return HuntingHours(d.civilDawn); }},
    {"civilDusk", "Dusk", 5, [](const DayOutlook& d) { return HuntingTime(d, d.civilDusk, d.civilDuskZoneShift); }},
    {"civilDuskHours", nullptr, 0, [](const DayOutlook& d) { return HuntingHours(d.civilDusk); }},
    {"shootingLightStart", "Shoot from", 10,
     [](const DayOutlook& d) { return HuntingTime(d, d.shootingLightStart, d.shootingLightStartZoneShift); }},
    {"shootingLightStartHours", nullptr, 0,
     [](const DayOutlook& d) { return HuntingHours(d.shootingLightStart); }},
    {"shootingLightEnd", "Shoot to", 8,
     [](const DayOutlook& d) { return HuntingTime(d, d.shootingLightEnd, d.shootingLightEndZoneShift); }},
    {"shootingLightEndHours", nullptr, 0,
     [](const DayOutlook& d) { return HuntingHours(d.shootingLightEnd); }},
    {"moonOverhead", "Overhead", 8,
     [](const DayOutlook& d) { return HuntingTime(d, d.moonOverhead, d.moonOverheadZoneShift); }},
    {"moonOverheadHours", nullptr, 0,
     [](const DayOutlook& d) { return HuntingHours(d.moonOverhead); }},
    {"moonUnderfoot", "Underfoot", 9,
     [](const DayOutlook& d) { return HuntingTime(d, d.moonUnderfoot, d.moonUnderfootZoneShift); }},
    {"moonUnderfootHours", nullptr, 0,
     [](const DayOutlook& d) { return HuntingHours(d.moonUnderfoot); }},
    {"tides", "Tides (ft)", 0, Tides},
});

// The day fields of the outlook: without tides inland, the best periods' column as wide as
// the month's longest.
std::vector<output::Field<DayOutlook>> DayFields(const MonthOutlook& outlook) {
  // Fields are picked out by key, so renaming "tides" or "bestPeriods" in kDayFields has to be
  // repeated here, or the column silently loses its special treatment.
  std::vector<output::Field<DayOutlook>> fields;
  // Copied by value: the width set below belongs to this outlook, and the shared table stays as it
  // is.
  for (output::Field<DayOutlook> field : kDayFields) {
    // string_view compares the characters; == on two plain char pointers would compare addresses.
    if (std::string_view(field.key) == "tides" && !outlook.coastal) continue;
    if (std::string_view(field.key) == "bestPeriods") {
      // Starting from the heading keeps the column wide enough for it in a month without any
      // periods.
      std::size_t width = std::string_view(field.heading).size();
      for (const DayOutlook& day : outlook.days) {
        width = std::max(width, PeriodsText(day, " ").size());
      }
      // Negative like the widths of the other text columns, such as Date with -10.
      field.width = -static_cast<int>(width);
    }
    fields.push_back(field);
  }
  return fields;
}

void Write(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
           const MonthOutlook& outlook, output::Format format, std::ostream& out) {
  // Declared before the document that is built on it, so it is destroyed after it.
  const std::vector<output::Field<DayOutlook>> fields = DayFields(outlook);
  const output::RowDocument<DayOutlook> document(format, fields);
  const std::string title =
      "Outlook for " + PlaceTitle(outlook) + " (" + FormatAngle(outlook.latitude, 'N', 'S') + ", " +
      FormatAngle(outlook.longitude, 'W', 'E') + "), " +
      MonthNames[static_cast<std::size_t>(outlook.month - 1)] + ' ' + std::to_string(outlook.year) +
      "\nRating: the day's highest point of the activity curve (0-100). Best periods: the curve"
      " at 75 % of it or more. Lit: the Moon's lit fraction at noon.\n\n";
  std::string text = document.Start({{"place", output::PlaceObject(site, specialPlaces)},
                                     {"year", output::Integer(outlook.year)},
                                     {"month", output::Integer(outlook.month)},
                                     {"moonPhases", MoonPhases(outlook)}},
                                    "days", title);
  // The first row is marked for the document, and End is told whether there were no rows at all.
  // The output is gathered in one string and reaches the stream at the end.
  for (std::size_t i = 0; i < outlook.days.size(); ++i) {
    document.AppendNext(text, outlook.days[i], i == 0);
  }
  out << text << document.End(false, outlook.days.empty(), {});
}

}  // namespace

// Draws in eighths of a cell. For 62.5 and width 20 that is 0.625 * 160 = 100 eighths: 12 full
// blocks, a half block for the remaining 4, and 7 spaces.
std::string RatingBar(double ratingValue, int width) {
  // Clamping keeps the bar within width, so the padding count further down cannot become negative
  // and wrap to a huge size.
  const double share = std::clamp(ratingValue, 0.0, 100.0) / 100.0;
  const int eighths = static_cast<int>(std::lround(share * width * 8));
  std::string bar;
  for (int i = 0; i < eighths / 8; ++i) bar += kBlocks[8];
  // A remainder of 0 picks the empty string, so a bar of whole cells gets no extra block.
  bar += kBlocks[static_cast<std::size_t>(eighths % 8)];
  // Cells are counted because bar.size() gives octets, and each block takes three of them in
  // UTF-8.
  const int cells = eighths / 8 + (eighths % 8 != 0 ? 1 : 0);
  bar.append(static_cast<std::size_t>(width - cells), ' ');
  return bar;
}

std::string FormatAngle(int value, char positive, char negative) {
  // The sign is removed before the split, so it shows only in the letter: -12215 with 'W' and 'E'
  // gives 122°15′ E. Zero takes the positive letter.
  const int magnitude = value < 0 ? -value : value;
  char text[32];
  std::snprintf(text, sizeof text, "%d°%02d′ %c", magnitude / 100, magnitude % 100,
                value < 0 ? negative : positive);
  return text;
}

// Names are stored in code page 437 and the output is UTF-8, so both parts are converted. An empty
// area also leaves out the comma.
std::string PlaceTitle(const MonthOutlook& outlook) {
  std::string title = platform::Cp437ToUtf8(outlook.place);
  if (!outlook.area.empty()) title += ", " + platform::Cp437ToUtf8(outlook.area);
  return title;
}

std::string FormatDate(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string FormatTide(const TideTurn& tide) {
  // Fixed drops the sign of a height that rounds to zero, so -0.04 reads 0.0 ft.
  return std::string(tide.high ? "high " : "low ") + FormatMinutes(tide.time) + " " +
         Fixed(tide.heightFeet, 1) + " ft";
}

// This and the next two writers differ only in the format they pass on, so a change in Write
// reaches all three.
void WriteTable(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                const MonthOutlook& outlook, std::ostream& out) {
  Write(site, specialPlaces, outlook, output::Format::kText, out);
}

void WriteCsv(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
              const MonthOutlook& outlook, std::ostream& out) {
  Write(site, specialPlaces, outlook, output::Format::kCsv, out);
}

void WriteJson(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
               const MonthOutlook& outlook, std::ostream& out) {
  Write(site, specialPlaces, outlook, output::Format::kJson, out);
}

}  // namespace marshwick::outlook
