#include "outlook/outlook.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "astronomy/astronomy_days.h"
#include "astronomy/clock_text.h"
#include "astronomy/hunting_day.h"
#include "astronomy/moon_light.h"
#include "chart/chart.h"
#include "chart/chart_clock.h"
#include "chart/tide.h"
#include "date/date_selection.h"
#include "date/local_clock.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick::outlook {

namespace {

constexpr int kVgaMode = 2;  // the 480-line display mode

int DayOfYear(int year, int month, int day) {
  int days = DaysBeforeMonth[static_cast<std::size_t>(month - 1)] + day - 1;
  if (IsLeapYear(year) && month > 2) ++days;
  return days;
}

// A rise of 0.0 or a set of 24.0 means the search found none.
EventTime Rise(double hours) {
  return {hours != 0.0, hours};
}
EventTime Set(double hours) {
  return {hours != 24.0, hours};
}

ClockMinutes MinutesOf(const ColumnReading& reading) {
  return {reading.hour * 60 + reading.minute};
}

}  // namespace

bool SupportsYear(int year, std::string& error) {
  if (year >= kFirstPredictionYear && year <= kLastPredictionYear) return true;
  error = "the predictions are for the years " + std::to_string(kFirstPredictionYear) + "-" +
          std::to_string(kLastPredictionYear) + ", not " + std::to_string(year);
  return false;
}

CurveReading ReadCurve(const std::vector<float>& values, double curveHeight) {
  CurveReading reading;
  if (values.empty()) return reading;
  reading.peak = static_cast<double>(*std::max_element(values.begin(), values.end()));
  if (reading.peak <= 0.0) {
    reading.peak = std::max(reading.peak, 0.0);
    return reading;
  }
  reading.ratingValue = std::min(100.0, reading.peak / curveHeight * 100.0);
  const double threshold = kBestPeriodShare * reading.peak;
  int first = -1;
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    const bool best = static_cast<double>(values[static_cast<std::size_t>(i)]) >= threshold;
    if (best && first < 0) first = i;
    if (!best && first >= 0) {
      reading.runs.emplace_back(first, i - 1);
      first = -1;
    }
  }
  if (first >= 0) reading.runs.emplace_back(first, static_cast<int>(values.size()) - 1);
  return reading;
}

std::vector<TurningPoint> FindTurningPoints(const std::vector<float>& heights) {
  std::vector<TurningPoint> points;
  for (std::size_t i = 1; i + 1 < heights.size(); ++i) {
    const float h = heights[i];
    if (h > heights[i - 1] && h > heights[i + 1]) {
      points.push_back({static_cast<int>(i), true});
    } else if (h < heights[i - 1] && h < heights[i + 1]) {
      points.push_back({static_cast<int>(i), false});
    }
  }
  return points;
}

const char* WeekdayName(int weekday) {
  static constexpr std::array<const char*, 7> kNames = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
  return kNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

int WeekdayOf(int year, int month, int day) {
  const std::chrono::sys_days date =
      std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
  return static_cast<int>(std::chrono::weekday{date}.c_encoding());
}

std::string FormatMinutes(ClockMinutes time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", time.Hour(), time.Minute());
  return text;
}

std::string FormatEventTime(double hours) {
  std::string text = FormatClockTime(hours);
  if (!text.empty() && text[0] == ' ') text[0] = '0';
  return text;
}

bool ComputeDayOutlook(int year, int month, int day, DayOutlook& outlook, std::string& error) {
  if (!SupportsYear(year, error)) return false;
  SetPredictionYear(year);
  if (month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth[static_cast<std::size_t>(month - 1)]) {
    error = "no such date";
    return false;
  }
  PredictionDate.month = static_cast<std::int16_t>(month - 1);
  PredictionDate.day = static_cast<std::int16_t>(day);
  PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(month - 1));

  // The chart as it first opens, on a 640 x 480 screen.
  platform::Pc().graphics.SetAdapter(platform::GraphicsAdapter::kVga);
  const auto chart = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*chart, -1, error)) return false;
  CloseChartGraphics();
  const bool tideShown = chart->DisplayState == ChartView::kTide;

  // The columns whose clock reading falls on the date.
  const auto start = ChartStartClock(month - 1, day);
  const int dateDay = DayOfYear(year, month, day);
  std::vector<int> columns;
  std::vector<ColumnReading> readings;
  for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
    const ColumnReading reading = ReadColumnClock(ColumnClock(start, x));
    if (reading.dayOfYear != dateDay) continue;
    columns.push_back(x);
    readings.push_back(reading);
  }

  outlook = DayOutlook{};
  outlook.year = year;
  outlook.month = month;
  outlook.day = day;
  outlook.weekday = WeekdayOf(year, month, day);

  std::vector<float> values;
  values.reserve(columns.size());
  for (const int x : columns) values.push_back(chart->ActivityCurve[static_cast<std::size_t>(x)]);
  const CurveReading curve = ReadCurve(values, ChartLayout[kVgaMode].curveHeight);
  outlook.peak = curve.peak;
  outlook.ratingValue = curve.ratingValue;
  outlook.rating = static_cast<int>(curve.ratingValue + 0.5);
  for (const auto& [first, last] : curve.runs) {
    BestPeriod period;
    period.firstColumn = columns[static_cast<std::size_t>(first)];
    period.lastColumn = columns[static_cast<std::size_t>(last)];
    period.startClock = ColumnClock(start, period.firstColumn);
    period.endClock = ColumnClock(start, period.lastColumn + 1);
    period.start = MinutesOf(readings[static_cast<std::size_t>(first)]);
    // The end is the clock reading one column on: the next date's midnight reads 24:00, and
    // across the spring change of the clock the end reads on the new time.
    const ColumnReading end = ReadColumnClock(ColumnClock(start, period.lastColumn + 1));
    period.end = end.dayOfYear == dateDay ? MinutesOf(end) : ClockMinutes{24 * 60};
    outlook.periods.push_back(period);
  }

  const DayEventTimes& events = DayEvents[1];
  outlook.sunrise = Rise(events.sunrise);
  outlook.sunset = Set(events.sunset);
  outlook.moonrise = Rise(events.moonrise);
  outlook.moonset = Set(events.moonset);
  outlook.moonIllumination = MoonIllumination[1];
  const int zone = ChosenDateZone(Site.timeZone, month - 1, day);
  const MoonLight light = MoonLightOn(year, month, day, zone);
  outlook.moonLitFraction = light.litFraction;
  outlook.moonPhase = light.phase;

  outlook.zone = zone;
  const LocalDate date{year, month, day, static_cast<double>(zone)};
  AstronomyContext context;
  const HuntingDay hunting =
      ComputeHuntingDay(context, ObserverFromStored(Site.latitude, Site.longitude), date, events);
  outlook.civilDawn = hunting.twilight.dawn;
  outlook.civilDusk = hunting.twilight.dusk;
  outlook.shootingLightStart = hunting.shootingLight.start;
  outlook.shootingLightEnd = hunting.shootingLight.end;
  outlook.moonOverhead = hunting.moonTransits.overhead;
  outlook.moonUnderfoot = hunting.moonTransits.underfoot;

  if (tideShown) {
    // The same heights the chart's sweep took, one per column from column 1.
    PrepareTide();
    std::vector<float> heights(static_cast<std::size_t>(CHART_LAST_COLUMN + 1), 0.0F);
    for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
      heights[static_cast<std::size_t>(x)] = NextTideHeight(chart->localMSL);
    }
    heights[0] = heights[1];  // column 0 has no height; it never turns
    const double ratio = Site.tideHeightRatio / 100.0;
    for (const TurningPoint& point : FindTurningPoints(heights)) {
      const auto it = std::find(columns.begin(), columns.end(), point.index);
      if (it == columns.end()) continue;
      TideTurn turn;
      turn.high = point.high;
      turn.column = point.index;
      turn.time = MinutesOf(readings[static_cast<std::size_t>(it - columns.begin())]);
      turn.heightFeet = static_cast<double>(heights[static_cast<std::size_t>(point.index)]) * ratio;
      outlook.tides.push_back(turn);
    }
  }
  return true;
}

std::vector<PhaseInstant> MonthMoonPhases(int year, int month, int timeZone) {
  // A day's margin on either side of the month covers every clock; the local reading of each
  // instant decides whether it belongs to the month.
  const DayNumber first =
      DayNumberFromDate(static_cast<std::int16_t>(month), 1.0, static_cast<std::int16_t>(year));
  const DayNumber last =
      DayNumberFromDate(static_cast<std::int16_t>(month % 12 + 1), 1.0,
                        static_cast<std::int16_t>(month == 12 ? year + 1 : year));
  std::vector<PhaseInstant> phases;
  for (const PrincipalMoonPhase& phase : PrincipalMoonPhasesBetween(first - 1.0, last + 1.0)) {
    // Day number 25567.5 is 1970 January 1, 00:00 UT.
    const auto utc = static_cast<std::int64_t>(std::llround((phase.instant - 25567.5) * 86400.0));
    const LocalClockReading reading = ReadLocalClock(utc, std::int64_t{timeZone} * 3600);
    if (reading.year != year || reading.month != month) continue;
    PhaseInstant instant;
    instant.phase = phase.phase;
    instant.utcSeconds = utc;
    instant.day = reading.day;
    instant.hours = reading.hour + reading.minute / 60.0 + reading.second / 3600.0;
    instant.zone = reading.daylightSaving ? timeZone - 1 : timeZone;
    phases.push_back(instant);
  }
  return phases;
}

bool ComputeMonthOutlook(int year, int month, MonthOutlook& outlook, std::string& error) {
  if (!SupportsYear(year, error)) return false;
  if (month < 1 || month > 12) {
    error = "month " + std::to_string(month) + " is not 1-12";
    return false;
  }
  SetPredictionYear(year);
  outlook = MonthOutlook{};
  outlook.place = PlaceDisplayName(Site.placeName);
  outlook.area = PlaceDisplayName(Site.areaName);
  outlook.latitude = Site.latitude;
  outlook.longitude = Site.longitude;
  outlook.coastal = IsCoastalSite();
  outlook.year = year;
  outlook.month = month;
  const int days = DaysInMonth[static_cast<std::size_t>(month - 1)];
  outlook.days.resize(static_cast<std::size_t>(days));
  for (int day = 1; day <= days; ++day) {
    if (!ComputeDayOutlook(year, month, day, outlook.days[static_cast<std::size_t>(day - 1)],
                           error)) {
      return false;
    }
  }
  // The days' phases agree with the month's list: a day holds the phase whose instant the
  // clock reads on it.
  outlook.moonPhases = MonthMoonPhases(year, month, Site.timeZone);
  for (DayOutlook& day : outlook.days) {
    const LocalDate date{year, month, day.day, static_cast<double>(day.zone)};
    MoonPhase phaseOfDay = IntermediateMoonPhaseAt(LocalMidnight(date) + 0.5);
    for (const PhaseInstant& phase : outlook.moonPhases) {
      if (phase.day != day.day) continue;
      phaseOfDay = phase.phase;
      day.principalPhase = phase;
    }
    day.moonPhase = MoonPhaseName(phaseOfDay);
  }
  return true;
}

}  // namespace marshwick::outlook
