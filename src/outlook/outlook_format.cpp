#include "outlook/outlook_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "astronomy/day_report.h"
#include "date/date_selection.h"
#include "platform/cp437.h"

namespace marshwick::outlook {

namespace {

constexpr int kBarWidth = 20;

// The blocks of one to seven eighths of a cell, then the full block.
constexpr std::array<const char*, 9> kBlocks = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉", "█"};

std::string EventText(const EventTime& event) {
  return event.found ? FormatEventTime(event.hours) : "--:--";
}

std::string PeriodsText(const DayOutlook& day, const char* separator) {
  std::string text;
  for (const BestPeriod& period : day.periods) {
    if (!text.empty()) text += separator;
    text += FormatMinutes(period.start) + "-" + FormatMinutes(period.end);
  }
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // No "-0.0".
  if (std::string(text).find_first_not_of("-0.") == std::string::npos && text[0] == '-') {
    return text + 1;
  }
  return text;
}

std::string PadRight(std::string text, std::size_t width) {
  // Widths count characters; the texts padded here are ASCII.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string JsonEvent(const EventTime& event) {
  return event.found ? JsonString(FormatEventTime(event.hours)) : "null";
}

// The day's instants of the hunting day by name, in the order of the outputs.
struct NamedInstant {
  const char* name;
  std::optional<double> hours;
};
std::array<NamedInstant, 6> DayInstants(const DayOutlook& day) {
  return {{{"civilDawn", day.civilDawn},
           {"civilDusk", day.civilDusk},
           {"shootingLightStart", day.shootingLightStart},
           {"shootingLightEnd", day.shootingLightEnd},
           {"moonOverhead", day.moonOverhead},
           {"moonUnderfoot", day.moonUnderfoot}}};
}

std::string IsoOf(const DayOutlook& day, std::optional<double> hours) {
  return hours ? IsoLocalTime(day.year, day.month, day.day, day.zone, *hours) : std::string();
}

std::string HoursNumber(std::optional<double> hours) {
  return hours ? FullPrecision(*hours) : std::string();
}

std::string ClockOrDashes(std::optional<double> hours) {
  return hours ? FormatEventTime(*hours) : "--:--";
}

const PhaseInstant* PhaseOn(const MonthOutlook& outlook, const DayOutlook& day) {
  for (const PhaseInstant& phase : outlook.moonPhases) {
    if (phase.day == day.day) return &phase;
  }
  return nullptr;
}

std::string PhaseIso(const MonthOutlook& outlook, const PhaseInstant& phase) {
  return IsoLocalTime(outlook.year, outlook.month, phase.day, phase.zone, phase.hours);
}

double Degrees(int value) {
  const int degrees = value / 100;
  return degrees + (value - degrees * 100) / 60.0;
}

}  // namespace

std::string RatingBar(double ratingValue, int width) {
  const double share = std::clamp(ratingValue, 0.0, 100.0) / 100.0;
  const int eighths = static_cast<int>(std::lround(share * width * 8));
  std::string bar;
  for (int i = 0; i < eighths / 8; ++i) bar += kBlocks[8];
  bar += kBlocks[static_cast<std::size_t>(eighths % 8)];
  const int cells = eighths / 8 + (eighths % 8 != 0 ? 1 : 0);
  bar.append(static_cast<std::size_t>(width - cells), ' ');
  return bar;
}

std::string FormatAngle(int value, char positive, char negative) {
  const int magnitude = value < 0 ? -value : value;
  char text[32];
  std::snprintf(text, sizeof text, "%d°%02d′ %c", magnitude / 100, magnitude % 100,
                value < 0 ? negative : positive);
  return text;
}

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
  return std::string(tide.high ? "high " : "low ") + FormatMinutes(tide.time) + " " +
         Fixed(tide.heightFeet, 1) + " ft";
}

void WriteTable(const MonthOutlook& outlook, std::ostream& out) {
  out << "Outlook for " << PlaceTitle(outlook) << " (" << FormatAngle(outlook.latitude, 'N', 'S')
      << ", " << FormatAngle(outlook.longitude, 'W', 'E') << "), "
      << MonthNames[static_cast<std::size_t>(outlook.month - 1)] << ' ' << outlook.year << '\n';
  out << "Rating: the day's highest point of the activity curve (0-100). Best periods: the curve"
         " at 75 % of it or more.\n\n";

  std::size_t periodsWidth = std::string("Best periods").size();
  for (const DayOutlook& day : outlook.days) {
    periodsWidth = std::max(periodsWidth, PeriodsText(day, " ").size());
  }
  out << "Date        Day  Rating" << std::string(kBarWidth, ' ')
      << PadRight("Best periods", periodsWidth)
      << "  Sunrise Sunset  Moonrise Moonset Moon  Dawn   Dusk   Shooting    Overhead Underfoot"
         " Phase";
  if (outlook.coastal) out << "  Tides (ft)";
  out << '\n';
  for (const DayOutlook& day : outlook.days) {
    char rating[8];
    std::snprintf(rating, sizeof rating, "%3d ", day.rating);
    char moon[8];
    std::snprintf(moon, sizeof moon, "%3d%%", static_cast<int>(std::lround(day.moonIllumination)));
    std::string line =
        FormatDate(day.year, day.month, day.day) + "  " + WeekdayName(day.weekday) + "  " + rating +
        RatingBar(day.ratingValue, kBarWidth) + "  " +
        PadRight(PeriodsText(day, " "), periodsWidth) + "  " + PadRight(EventText(day.sunrise), 8) +
        PadRight(EventText(day.sunset), 8) + PadRight(EventText(day.moonrise), 9) +
        PadRight(EventText(day.moonset), 8) + moon + "  " +
        PadRight(ClockOrDashes(day.civilDawn), 7) + PadRight(ClockOrDashes(day.civilDusk), 7) +
        PadRight(ClockOrDashes(day.shootingLightStart) + "-" + ClockOrDashes(day.shootingLightEnd),
                 12) +
        PadRight(ClockOrDashes(day.moonOverhead), 9) +
        PadRight(ClockOrDashes(day.moonUnderfoot), 10);
    const PhaseInstant* phase = PhaseOn(outlook, day);
    const std::string phaseText = std::string(MoonPhaseName(day.moonPhase)) +
                                  (phase ? " " + FormatEventTime(phase->hours) : std::string());
    line += outlook.coastal ? PadRight(phaseText, 21) : phaseText;
    if (outlook.coastal) {
      line += " ";
      for (const TideTurn& tide : day.tides) {
        line += std::string(" ") + (tide.high ? "H " : "L ") + FormatMinutes(tide.time) + " " +
                Fixed(tide.heightFeet, 1);
      }
    }
    out << line << '\n';
  }
}

void WriteCsv(const MonthOutlook& outlook, std::ostream& out) {
  out << "date,weekday,rating,best_periods,sunrise,sunset,moonrise,moonset,moon_illumination";
  for (const NamedInstant& instant : DayInstants(DayOutlook{})) {
    out << ',' << instant.name << ',' << instant.name << "Hours";
  }
  out << ",moonPhase,moonPhaseTime";
  if (outlook.coastal) out << ",tides";
  out << '\n';
  const auto event = [](const EventTime& e) {
    return e.found ? FormatEventTime(e.hours) : std::string();
  };
  for (const DayOutlook& day : outlook.days) {
    out << FormatDate(day.year, day.month, day.day) << ',' << WeekdayName(day.weekday) << ','
        << day.rating << ',' << PeriodsText(day, " ") << ',' << event(day.sunrise) << ','
        << event(day.sunset) << ',' << event(day.moonrise) << ',' << event(day.moonset) << ','
        << Fixed(static_cast<double>(day.moonIllumination), 1);
    for (const NamedInstant& instant : DayInstants(day)) {
      out << ',' << IsoOf(day, instant.hours) << ',' << HoursNumber(instant.hours);
    }
    const PhaseInstant* phase = PhaseOn(outlook, day);
    out << ',' << MoonPhaseName(day.moonPhase) << ','
        << (phase ? PhaseIso(outlook, *phase) : std::string());
    if (outlook.coastal) {
      out << ',';
      for (std::size_t i = 0; i < day.tides.size(); ++i) {
        const TideTurn& tide = day.tides[i];
        out << (i != 0 ? " " : "") << (tide.high ? "H " : "L ") << FormatMinutes(tide.time) << ' '
            << Fixed(tide.heightFeet, 2);
        if (i + 1 < day.tides.size()) out << ';';
      }
    }
    out << '\n';
  }
}

void WriteJson(const MonthOutlook& outlook, std::ostream& out) {
  out << "{\n  \"place\": " << JsonString(platform::Cp437ToUtf8(outlook.place))
      << ",\n  \"area\": " << JsonString(platform::Cp437ToUtf8(outlook.area))
      << ",\n  \"latitude\": " << Fixed(Degrees(outlook.latitude), 4)
      << ",\n  \"longitude\": " << Fixed(-Degrees(outlook.longitude), 4)
      << ",\n  \"year\": " << outlook.year << ",\n  \"month\": " << outlook.month
      << ",\n  \"coastal\": " << (outlook.coastal ? "true" : "false") << ",\n  \"moonPhases\": [";
  for (std::size_t i = 0; i < outlook.moonPhases.size(); ++i) {
    const PhaseInstant& phase = outlook.moonPhases[i];
    out << (i != 0 ? "," : "")
        << "\n    {\"phase\": " << JsonString(std::string(MoonPhaseName(phase.phase)))
        << ", \"time\": " << JsonString(PhaseIso(outlook, phase))
        << ", \"timeHours\": " << FullPrecision(phase.hours) << '}';
  }
  out << "\n  ],\n  \"days\": [";
  for (std::size_t i = 0; i < outlook.days.size(); ++i) {
    const DayOutlook& day = outlook.days[i];
    out << (i != 0 ? "," : "")
        << "\n    {\"date\": " << JsonString(FormatDate(day.year, day.month, day.day))
        << ", \"weekday\": " << JsonString(WeekdayName(day.weekday))
        << ", \"rating\": " << day.rating << ",\n     \"best_periods\": [";
    for (std::size_t p = 0; p < day.periods.size(); ++p) {
      out << (p != 0 ? ", " : "")
          << "{\"start\": " << JsonString(FormatMinutes(day.periods[p].start))
          << ", \"end\": " << JsonString(FormatMinutes(day.periods[p].end)) << '}';
    }
    out << "],\n     \"sunrise\": " << JsonEvent(day.sunrise)
        << ", \"sunset\": " << JsonEvent(day.sunset)
        << ", \"moonrise\": " << JsonEvent(day.moonrise)
        << ", \"moonset\": " << JsonEvent(day.moonset)
        << ", \"moon_illumination\": " << Fixed(static_cast<double>(day.moonIllumination), 1)
        << ",\n     ";
    for (const NamedInstant& instant : DayInstants(day)) {
      out << '"' << instant.name
          << "\": " << (instant.hours ? JsonString(IsoOf(day, instant.hours)) : "null") << ", \""
          << instant.name << "Hours\": " << (instant.hours ? FullPrecision(*instant.hours) : "null")
          << ", ";
    }
    out << "\"moonPhase\": " << JsonString(std::string(MoonPhaseName(day.moonPhase)));
    if (outlook.coastal) {
      out << ",\n     \"tides\": [";
      for (std::size_t t = 0; t < day.tides.size(); ++t) {
        const TideTurn& tide = day.tides[t];
        out << (t != 0 ? ", " : "") << "{\"type\": " << (tide.high ? "\"high\"" : "\"low\"")
            << ", \"time\": " << JsonString(FormatMinutes(tide.time))
            << ", \"height_ft\": " << Fixed(tide.heightFeet, 2) << '}';
      }
      out << ']';
    }
    out << '}';
  }
  out << "\n  ]\n}\n";
}

}  // namespace marshwick::outlook
