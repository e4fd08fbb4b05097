#include "astronomy/day_report.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "astronomy/clock_text.h"

namespace marshwick {

namespace {

std::string DateText(const DayReport& report) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", report.year, report.month, report.day);
  return text;
}

// The chart's text of a rise, or a dash mark when the rise was not found on the date.
std::string RiseText(double hours) {
  return hours == 0.0 ? "--:--" : FormatClockTime(hours);
}
std::string SetText(double hours) {
  return hours == 24.0 ? "--:--" : FormatClockTime(hours);
}

// The chart's text as HH:MM for programs, or empty when the event does not happen.
std::string Field(const std::string& text) {
  if (text == "--:--") return std::string();
  std::string field = text;
  if (!field.empty() && field[0] == ' ') field[0] = '0';
  return field;
}
std::string RiseField(double hours) {
  return Field(RiseText(hours));
}
std::string SetField(double hours) {
  return Field(SetText(hours));
}
// A JSON clock text, null for an event that does not happen.
std::string JsonClock(const std::string& field) {
  return field.empty() ? "null" : JsonString(field);
}

// The hunting day's instants by name, in the order of the outputs.
struct NamedInstant {
  const char* name;
  std::optional<double> hours;
};
std::array<NamedInstant, 6> HuntingInstants(const DayReport& r) {
  const HuntingDay& h = r.hunting;
  return {{{"civilDawn", h.twilight.dawn},
           {"civilDusk", h.twilight.dusk},
           {"shootingLightStart", h.shootingLight.start},
           {"shootingLightEnd", h.shootingLight.end},
           {"moonOverhead", h.moonTransits.overhead},
           {"moonUnderfoot", h.moonTransits.underfoot}}};
}

std::string IsoOf(const DayReport& r, std::optional<double> hours) {
  return hours ? IsoLocalTime(r.year, r.month, r.day, r.zone, *hours) : std::string();
}

std::string HuntingJson(const DayReport& r) {
  std::string json;
  for (const NamedInstant& instant : HuntingInstants(r)) {
    json += std::string(", \"") + instant.name +
            "\": " + (instant.hours ? JsonString(IsoOf(r, instant.hours)) : "null");
    json += std::string(", \"") + instant.name +
            "Hours\": " + (instant.hours ? FullPrecision(*instant.hours) : "null");
  }
  return json;
}

std::string HuntingCsvHeader() {
  std::string header;
  for (const NamedInstant& instant : HuntingInstants(DayReport{})) {
    header += std::string(",") + instant.name + "," + instant.name + "Hours";
  }
  return header;
}

std::string HuntingCsv(const DayReport& r) {
  std::string csv;
  for (const NamedInstant& instant : HuntingInstants(r)) {
    csv += "," + IsoOf(r, instant.hours) + "," +
           (instant.hours ? FullPrecision(*instant.hours) : std::string());
  }
  return csv;
}

std::string ClockOrDashes(std::optional<double> hours) {
  return hours ? FormatClockTime(*hours) : "--:--";
}

}  // namespace

std::string IsoLocalTime(int year, int month, int day, int zone, double hours) {
  using namespace std::chrono;
  const sys_days date = sys_days{std::chrono::year{year} / month / day};
  const auto minutes = static_cast<long long>(std::llround(hours * 60.0));
  const sys_time<std::chrono::minutes> instant = date + std::chrono::minutes{minutes};
  const sys_days local = floor<days>(instant);
  const year_month_day ymd{local};
  const auto clock = std::chrono::duration_cast<std::chrono::minutes>(instant - local).count();
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld%c%02d:00",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(clock / 60),
                static_cast<long long>(clock % 60), zone >= 0 ? '-' : '+', std::abs(zone));
  return text;
}

DayReport MakeDayReport(const AstronomyDays& days, int dayIndex, int month, int day, int timeZone,
                        std::int64_t chartStartTime) {
  using namespace std::chrono;
  const sys_days date =
      sys_days{year{PredictionYear()} / (month + 1) / day} + std::chrono::days{dayIndex - 1};
  const year_month_day ymd{date};
  const auto index = static_cast<std::size_t>(dayIndex);
  DayReport report;
  report.year = static_cast<int>(ymd.year());
  report.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  report.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  report.zone = DayZone(timeZone, chartStartTime, dayIndex);
  report.events = days.events[index];
  report.illumination = days.illumination[index];
  report.nearness = days.nearness[index];
  return report;
}

void AddHuntingDay(AstronomyContext& context, const ObserverSite& observer, DayReport& report) {
  const LocalDate date{report.year, report.month, report.day, static_cast<double>(report.zone)};
  report.hunting = ComputeHuntingDay(context, observer, date, report.events);
}

std::string FullPrecision(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      json += escape;
    } else {
      json += c;
    }
  }
  json += '"';
  return json;
}

std::string DayReportJson(const DayReport& r) {
  const DayEventTimes& e = r.events;
  return "{\"date\": " + JsonString(DateText(r)) + ", \"zone\": " + std::to_string(r.zone) +
         ", \"sunrise\": " + FullPrecision(e.sunrise) + ", \"sunset\": " + FullPrecision(e.sunset) +
         ", \"moonrise\": " + FullPrecision(e.moonrise) +
         ", \"moonset\": " + FullPrecision(e.moonset) +
         ", \"sunriseText\": " + JsonClock(RiseField(e.sunrise)) +
         ", \"sunsetText\": " + JsonClock(SetField(e.sunset)) +
         ", \"moonriseText\": " + JsonClock(RiseField(e.moonrise)) +
         ", \"moonsetText\": " + JsonClock(SetField(e.moonset)) +
         ", \"moonIllumination\": " + FullPrecision(static_cast<double>(r.illumination)) +
         ", \"moonNearness\": " + FullPrecision(static_cast<double>(r.nearness)) + HuntingJson(r) +
         "}";
}

std::string DayReportCsvHeader() {
  return "date,zone,sunrise,sunset,moonrise,moonset,sunriseText,sunsetText,moonriseText,"
         "moonsetText,moonIllumination,moonNearness" +
         HuntingCsvHeader();
}

std::string DayReportCsv(const DayReport& r) {
  const DayEventTimes& e = r.events;
  return DateText(r) + "," + std::to_string(r.zone) + "," + FullPrecision(e.sunrise) + "," +
         FullPrecision(e.sunset) + "," + FullPrecision(e.moonrise) + "," +
         FullPrecision(e.moonset) + "," + RiseField(e.sunrise) + "," + SetField(e.sunset) + "," +
         RiseField(e.moonrise) + "," + SetField(e.moonset) + "," +
         FullPrecision(static_cast<double>(r.illumination)) + "," +
         FullPrecision(static_cast<double>(r.nearness)) + HuntingCsv(r);
}

std::string DayReportTableHeader() {
  return "Date        Zone  Sunrise  Sunset  Moonrise  Moonset  Illuminated  Nearness"
         "  Dawn   Dusk   Shooting light  Overhead  Underfoot";
}

std::string DayReportTableRow(const DayReport& r) {
  const DayEventTimes& e = r.events;
  const HuntingDay& h = r.hunting;
  char row[192];
  std::snprintf(
      row, sizeof row,
      "%s  %4d  %7s  %6s  %8s  %7s  %10.1f%%  %8.2f  %5s  %5s  %5s-%-5s     %8s  %9s",
      DateText(r).c_str(), r.zone, RiseText(e.sunrise).c_str(), SetText(e.sunset).c_str(),
      RiseText(e.moonrise).c_str(), SetText(e.moonset).c_str(), static_cast<double>(r.illumination),
      static_cast<double>(r.nearness), ClockOrDashes(h.twilight.dawn).c_str(),
      ClockOrDashes(h.twilight.dusk).c_str(), ClockOrDashes(h.shootingLight.start).c_str(),
      ClockOrDashes(h.shootingLight.end).c_str(), ClockOrDashes(h.moonTransits.overhead).c_str(),
      ClockOrDashes(h.moonTransits.underfoot).c_str());
  return row;
}

}  // namespace marshwick
