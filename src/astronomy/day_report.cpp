#include "astronomy/day_report.h"

#include <charconv>
#include <chrono>
#include <cstdio>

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

}  // namespace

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

std::string FullPrecision(double value) {
  // The text of printf's "%.17g", without its cost of arbitrary-precision arithmetic.
  char text[32];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
  return {text, result.ptr};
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
         ", \"moonNearness\": " + FullPrecision(static_cast<double>(r.nearness)) + "}";
}

std::string DayReportCsvHeader() {
  return "date,zone,sunrise,sunset,moonrise,moonset,sunriseText,sunsetText,moonriseText,"
         "moonsetText,moonIllumination,moonNearness";
}

std::string DayReportCsv(const DayReport& r) {
  const DayEventTimes& e = r.events;
  return DateText(r) + "," + std::to_string(r.zone) + "," + FullPrecision(e.sunrise) + "," +
         FullPrecision(e.sunset) + "," + FullPrecision(e.moonrise) + "," +
         FullPrecision(e.moonset) + "," + RiseField(e.sunrise) + "," + SetField(e.sunset) + "," +
         RiseField(e.moonrise) + "," + SetField(e.moonset) + "," +
         FullPrecision(static_cast<double>(r.illumination)) + "," +
         FullPrecision(static_cast<double>(r.nearness));
}

std::string DayReportTableHeader() {
  return "Date        Zone  Sunrise  Sunset  Moonrise  Moonset  Illuminated  Nearness";
}

std::string DayReportTableRow(const DayReport& r) {
  const DayEventTimes& e = r.events;
  char row[128];
  std::snprintf(row, sizeof row, "%s  %4d  %7s  %6s  %8s  %7s  %10.1f%%  %8.2f",
                DateText(r).c_str(), r.zone, RiseText(e.sunrise).c_str(), SetText(e.sunset).c_str(),
                RiseText(e.moonrise).c_str(), SetText(e.moonset).c_str(),
                static_cast<double>(r.illumination), static_cast<double>(r.nearness));
  return row;
}

}  // namespace marshwick
