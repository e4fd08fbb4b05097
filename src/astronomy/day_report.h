// One day of the four-day astronomy table as the batch commands report it: the date, its
// zone, the event hours with their chart texts, illumination and nearness.
#pragma once

#include <string>
#include <string_view>

#include "astronomy/astronomy_days.h"

namespace marshwick {

struct DayReport {
  int year = PREDICTION_YEAR;
  int month = 1;  // 1-12
  int day = 1;
  int zone = 8;
  DayEventTimes events;
  float illumination = 0.0f;
  float nearness = 0.0f;
};

// Entry dayIndex of a table computed for the chosen month (0 = January) and day.
DayReport MakeDayReport(const AstronomyDays& days, int dayIndex, int month, int day, int timeZone,
                        std::int64_t chartStartTime);

// A number with 17 significant digits, so that it reads back exactly.
std::string FullPrecision(double value);
// A JSON string literal.
std::string JsonString(std::string_view text);

// {"date": "1994-06-20", "zone": 7, "sunrise": ..., ..., "moonNearness": ...}: the hours as
// numbers, their clock texts as "HH:MM", or null for an event that does not happen on the
// date (the numbers then keep the chart's 0 or 24).
std::string DayReportJson(const DayReport& report);
// date,zone,sunrise,...,moonNearness, the clock texts as in JSON, empty for null.
std::string DayReportCsvHeader();
std::string DayReportCsv(const DayReport& report);
// A fixed-width table for people; events that do not happen on the date show as "--:--".
std::string DayReportTableHeader();
std::string DayReportTableRow(const DayReport& report);

}  // namespace marshwick
