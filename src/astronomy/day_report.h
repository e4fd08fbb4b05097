// One day of the four-day astronomy table as the batch commands report it: the date, its
// zone, the event hours with their chart texts, illumination and nearness.
#pragma once

#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"
#include "astronomy/hunting_day.h"

namespace marshwick {

struct DayReport {
  int year = PREDICTION_YEAR;
  int month = 1;  // 1-12
  int day = 1;
  int zone = 8;
  DayEventTimes events;
  float illumination = 0.0f;
  float nearness = 0.0f;
  // Civil twilight, shooting light and the Moon's transits of the date (AddHuntingDay).
  HuntingDay hunting;
};

// Fills the report's hunting day for the observer, on the report's date and zone.
void AddHuntingDay(AstronomyContext& context, const ObserverSite& observer, DayReport& report);

// Entry dayIndex of a table computed for the chosen month (0 = January) and day.
DayReport MakeDayReport(const AstronomyDays& days, int dayIndex, int month, int day, int timeZone,
                        std::int64_t chartStartTime);

// An hour of a date's local clock (zone hours behind Greenwich) as an ISO 8601 local time
// with its UTC offset, to the minute: "2026-06-21T04:31-07:00". Hours below 0 or from 24 on
// fall on the neighbouring dates.
std::string IsoLocalTime(int year, int month, int day, int zone, double hours);

// A number with 17 significant digits, so that it reads back exactly.
std::string FullPrecision(double value);
// A JSON string literal.
std::string JsonString(std::string_view text);

// {"date": "1994-06-20", "zone": 7, "sunrise": ..., ..., "moonNearness": ...}: the hours as
// numbers, their clock texts as "HH:MM", or null for an event that does not happen on the
// date (the numbers then keep the chart's 0 or 24).
std::string DayReportJson(const DayReport& report);
// The JSON, CSV and text forms above end with the hunting day: civilDawn, civilDusk,
// shootingLightStart, shootingLightEnd, moonOverhead and moonUnderfoot, each an ISO local
// time beside its hours (civilDawnHours, ...), null (JSON) or empty (CSV) or --:-- (text)
// where it does not happen on the date.
// date,zone,sunrise,...,moonNearness, the clock texts as in JSON, empty for null.
std::string DayReportCsvHeader();
std::string DayReportCsv(const DayReport& report);
// A fixed-width table for people; events that do not happen on the date show as "--:--".
std::string DayReportTableHeader();
std::string DayReportTableRow(const DayReport& report);

}  // namespace marshwick
