// One day of the four-day astronomy table as the batch commands report it: the date, its
// zone, the event times, the chart's illumination, the Moon's true lit fraction and phase,
// and its nearness. Its fields are declared once (DayReportFields) for text, CSV and JSON.
#pragma once

#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"
#include "astronomy/hunting_day.h"
#include "output/record_writer.h"

namespace marshwick {

struct DayReport {
  int year = PREDICTION_YEAR;
  int month = 1;  // 1-12
  int day = 1;
  int zone = 8;
  int timeZone = 8;  // the place's own zone, without daylight saving
  DayEventTimes events;
  float illumination = 0.0f;
  float nearness = 0.0f;
  double litFraction = 0.0;     // at 12:00 on the date's clock
  std::string_view phase = "";  // one of MoonPhaseName's
  // Civil twilight, shooting light and the Moon's transits of the date (AddHuntingDay).
  HuntingDay hunting;
};

// Fills the report's hunting day for the observer, on the report's date and its clock.
void AddHuntingDay(AstronomyContext& context, const ObserverSite& observer, DayReport& report);

// Entry dayIndex of a table computed for the chosen month (0 = January) and day of year.
DayReport MakeDayReport(const AstronomyDays& days, int dayIndex, int year, int month, int day,
                        int timeZone, std::int64_t chartStartTime);
// Fills the Moon's lit fraction and phase from the report's date and its clock.
void AddMoonLight(DayReport& report);

// Whether an event hour is a time of the date: a rise or set the search did not find is 0 or
// 24 (the body is up at midnight, or stays up until midnight).
bool IsEventTime(double hours);

// date, zone, sunrise and sunriseHours .. moonset and moonsetHours, moonIllumination,
// moonLitFraction, moonPhase, moonNearness, then the hunting day: civilDawn, civilDusk,
// shootingLightStart, shootingLightEnd, moonOverhead and moonUnderfoot, each beside its
// ...Hours. An event is an ISO 8601 local time with its UTC
// offset beside its exact clock hour, both null when it does not happen on the date; the
// table shows its HH:MM, or "--:--".
output::Fields<DayReport> DayReportFields();
// The CSV header and line of a day (no line break).
std::string DayReportCsvHeader();
std::string DayReportCsv(const DayReport& report);

// A number with 17 significant digits, so that it reads back exactly.
std::string FullPrecision(double value);

}  // namespace marshwick
