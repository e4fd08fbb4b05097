/*
 * Builds the report of one date from the four-day table and describes its output columns.
 * MakeDayReport picks a day, works out its calendar date and zone, copies the table's values and
 * adds the Moon's light. The hunting times are a separate step: AddHuntingDay has to run on the
 * finished report before the columns from civilDawn on carry computed values. The CSV header and
 * rows both walk the same field table, which keeps their columns in step.
 */
#include "astronomy/day_report.h"

#include <array>
#include <chrono>
#include <optional>

#include "astronomy/moon_light.h"

namespace marshwick {

namespace {

using output::Value;

// An event's time with the offset of the clock it reads on: the date's zone, or on a date the
// clock changes, the old one for an event before the change.
Value EventTime(const DayReport& r, double hours, int zoneShift) {
  // The table marks a missing event with 0.0 or 24.0, so on a day the body never rises both of its
  // times show dashes. Otherwise the shift corrects the offset: on a spring switch date with zone
  // 7, a sunrise before the change has shift +1 and is written with zone 8.
  if (!IsEventTime(hours)) return output::Null("--:--");
  return output::LocalTime(r.year, r.month, r.day, hours, r.zone + zoneShift);
}
Value EventHours(double hours) {
  return IsEventTime(hours) ? output::Number(hours) : output::Null();
}

// A time of the hunting day, or null (shown as --:--) where it does not happen on the date,
// with the offset of the clock it reads on.
Value HuntingTime(const DayReport& r, std::optional<double> hours, int zoneShift) {
  // Absence is carried by the optional, not by a marker value, so 0.0 here is a real midnight and
  // is written as a time, unlike in EventTime.
  if (!hours) return output::Null("--:--");
  return output::LocalTime(r.year, r.month, r.day, *hours, r.zone + zoneShift);
}
Value HuntingHours(std::optional<double> hours) {
  return hours ? output::Number(*hours) : output::Null();
}

// The value already runs from 0 to 100 and needs no scaling. It measures angle, not lit area: a
// Moon 45 degrees from the Sun gives 25.
Value Percent(float value) {
  return output::ShownFixed(output::Number(static_cast<double>(value)), static_cast<double>(value),
                            1, "%");
}

// One line a field: adding a field to events and almanac is adding its line here.
const auto kDayFields = std::to_array<output::Field<DayReport>>({
    {"date", "Date", -10,
     [](const DayReport& r) { return output::String(output::DateText(r.year, r.month, r.day)); }},
    {"zone", "Zone", 4, [](const DayReport& r) { return output::Integer(r.zone); }},
    {"sunrise", "Sunrise", 7, [](const DayReport& r) { return EventTime(r, r.events.sunrise, r.events.sunriseZoneShift); }},
    {"sunriseHours", nullptr, 0, [](const DayReport& r) { return EventHours(r.events.sunrise); }},
    {"sunset", "Sunset", 6, [](const DayReport& r) { return EventTime(r, r.events.sunset, r.events.sunsetZoneShift); }},
    {"sunsetHours", nullptr, 0, [](const DayReport& r) { return EventHours(r.events.sunset); }},
    {"moonrise", "Moonrise", 8, [](const DayReport& r) { return EventTime(r, r.events.moonrise, r.events.moonriseZoneShift); }},
    {"moonriseHours", nullptr, 0,
     [](const DayReport& r) { return EventHours(r.events.moonrise); }},
    {"moonset", "Moonset", 7, [](const DayReport& r) { return EventTime(r, r.events.moonset, r.events.moonsetZoneShift); }},
    {"moonsetHours", nullptr, 0, [](const DayReport& r) { return EventHours(r.events.moonset); }},
    {"moonIllumination", "Illumination", 12, [](const DayReport& r) { return Percent(r.illumination); }},
    {"moonLitFraction", "Lit", 4, [](const DayReport& r) { return output::Share(r.litFraction); }},
    {"moonPhase", "Phase", -15, [](const DayReport& r) { return output::String(r.phase); }},
    {"moonNearness", "Nearness", 8,
     [](const DayReport& r) {
       // Nearness is linear in the Moon's parallax and is not clamped: 0.0156 gives 0 and 0.0179
       // gives 1, so values slightly outside that range can appear.
       return output::ShownFixed(output::Number(static_cast<double>(r.nearness)),
                                 static_cast<double>(r.nearness), 2);
     }},
    {"civilDawn", "Dawn", 5,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.twilight.dawn, r.hunting.twilight.dawnZoneShift); }},
    {"civilDawnHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.twilight.dawn); }},
    {"civilDusk", "Dusk", 5,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.twilight.dusk, r.hunting.twilight.duskZoneShift); }},
    {"civilDuskHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.twilight.dusk); }},
    {"shootingLightStart", "Shoot from", 10,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.shootingLight.start, r.hunting.shootingLight.startZoneShift); }},
    {"shootingLightStartHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.shootingLight.start); }},
    {"shootingLightEnd", "Shoot to", 8,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.shootingLight.end, r.hunting.shootingLight.endZoneShift); }},
    {"shootingLightEndHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.shootingLight.end); }},
    {"moonOverhead", "Overhead", 8,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.moonTransits.overhead, r.hunting.moonTransits.overheadZoneShift); }},
    {"moonOverheadHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.moonTransits.overhead); }},
    {"moonUnderfoot", "Underfoot", 9,
     [](const DayReport& r) { return HuntingTime(r, r.hunting.moonTransits.underfoot, r.hunting.moonTransits.underfootZoneShift); }},
    {"moonUnderfootHours", nullptr, 0,
     [](const DayReport& r) { return HuntingHours(r.hunting.moonTransits.underfoot); }},
});

}  // namespace

// Both ends are excluded because StoreEvents writes 0.0 and 24.0 for events that were not found or
// do not occur.
bool IsEventTime(double hours) {
  return hours > 0.0 && hours < 24.0;
}

// Reads the report's date, both zones and events, so these must be filled first. DateOfClock
// rebuilds the zones at the date's two midnights from timeZone and zone, which lets a switch date
// be recognised.
void AddHuntingDay(AstronomyContext& context, const ObserverSite& observer, DayReport& report) {
  report.hunting = ComputeHuntingDay(
      context, observer,
      DateOfClock(report.timeZone, report.year, report.month, report.day, report.zone),
      report.events);
}

// Depends on the date and its zones alone, not on the observer. The date must already be set, with
// month 1-12.
void AddMoonLight(DayReport& report) {
  const MoonLight light =
      MoonLightOn(DateOfClock(report.timeZone, report.year, report.month, report.day, report.zone));
  report.litFraction = light.litFraction;
  report.phase = light.phase;
}

// dayIndex must be 0 to 3, as it indexes the table unchecked, and 1 is the chosen date.
// chartStartTime must belong to the same chosen date and timeZone, or the zone is read for another
// day.
DayReport MakeDayReport(const AstronomyDays& days, int dayIndex, int year, int month, int day,
                        int timeZone, std::int64_t chartStartTime) {
  using namespace std::chrono;
  // Adding days to a day count carries over month and year ends: month 2, day 1 of 2024 with
  // dayIndex 0 gives February 29.
  const sys_days date =
      sys_days{std::chrono::year{year} / (month + 1) / day} + std::chrono::days{dayIndex - 1};
  const year_month_day ymd{date};
  const auto index = static_cast<std::size_t>(dayIndex);
  DayReport report;
  report.year = static_cast<int>(ymd.year());
  report.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  report.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // Both zones are kept: on a daylight-saving day at timeZone 8 this one is 7, while the standard
  // zone is still needed to work out the date's midnights.
  report.zone = DayZone(timeZone, chartStartTime, dayIndex);
  report.timeZone = timeZone;
  report.events = days.events[index];
  report.illumination = days.illumination[index];
  report.nearness = days.nearness[index];
  // Comes after the date and both zones are set, since it reads them from the report.
  AddMoonLight(report);
  return report;
}

output::Fields<DayReport> DayReportFields() {
  return kDayFields;
}

std::string DayReportCsvHeader() {
  return output::CsvHeader(DayReportFields());
}

// Uses the same fields in the same order as DayReportCsvHeader, so a row lines up with that
// header.
std::string DayReportCsv(const DayReport& report) {
  return output::CsvFields(DayReportFields(), report);
}

std::string FullPrecision(double value) {
  return output::NumberText(value);
}

}  // namespace marshwick
