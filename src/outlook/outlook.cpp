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
#include "chart/chart_inputs.h"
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

// Days in month (1-12) of year.
int MonthLength(int year, int month) {
  using namespace std::chrono;
  const year_month_day_last last{std::chrono::year{year} /
                                 std::chrono::month{static_cast<unsigned>(month)} /
                                 std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DayOfYear(int year, int month, int day) {
  int days = DaysBeforeMonth[static_cast<std::size_t>(month - 1)] + day - 1;
  if (IsLeapYear(year) && month > 2) ++days;
  return days;
}

// A rise of 0.0 or a set of 24.0 means the search found none.
EventTime Rise(double hours, int zoneShift) {
  return {hours != 0.0, hours, zoneShift};
}
EventTime Set(double hours, int zoneShift) {
  return {hours != 24.0, hours, zoneShift};
}

bool DayOutlookWith(ChartState& chart, AstronomyDayMemo* memo, const CurrentSite& site, int year,
                    int month, int day, DayOutlook& outlook, std::string& error);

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

namespace {

// The vertex of the least-squares parabola through heights[from..to], or the middle of
// [first, last] when the fit has no vertex of the right kind inside it.
double FittedTurn(const std::vector<float>& heights, int first, int last, bool high) {
  const int from = std::max(first - 2, 0);
  const int to = std::min(last + 2, static_cast<int>(heights.size()) - 1);
  const double middle = (first + last) / 2.0;
  // Sums of powers of x (centred on the middle) and of x^k * h.
  double s[5] = {};
  double t[3] = {};
  for (int i = from; i <= to; ++i) {
    const double x = i - middle;
    const auto h = static_cast<double>(heights[static_cast<std::size_t>(i)]);
    double p = 1.0;
    for (int k = 0; k < 5; ++k) {
      s[k] += p;
      if (k < 3) t[k] += p * h;
      p *= x;
    }
  }
  // Normal equations for h = a + b x + c x^2, solved by Cramer's rule.
  const auto det3 = [](double a, double b, double c, double d, double e, double f, double g,
                       double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
  if (d == 0.0) return middle;
  const double b = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d;
  const double c = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d;
  if ((high && c >= 0.0) || (!high && c <= 0.0)) return middle;
  const double vertex = middle - b / (2.0 * c);
  return vertex < first || vertex > last ? middle : vertex;
}

}  // namespace

std::vector<TideTurnPoint> FindTideTurns(const std::vector<float>& heights, double noise) {
  const std::vector<TurningPoint> points = FindTurningPoints(heights);
  const auto heightAt = [&](std::size_t i) {
    return heights[static_cast<std::size_t>(points[i].index)];
  };
  std::vector<TideTurnPoint> turns;
  for (std::size_t first = 0; first < points.size();) {
    std::size_t last = first;
    while (last + 1 < points.size() && std::fabs(static_cast<double>(heightAt(last + 1)) -
                                                 static_cast<double>(heightAt(last))) < noise) {
      ++last;
    }
    const std::size_t count = last - first + 1;
    if (count == 1) {
      turns.push_back(
          {static_cast<double>(points[first].index), points[first].high, heightAt(first)});
    } else if (count % 2 == 1) {
      const bool high = points[first].high;
      float extreme = heightAt(first);
      for (std::size_t i = first; i <= last; i += 2) {
        extreme = high ? std::max(extreme, heightAt(i)) : std::min(extreme, heightAt(i));
      }
      turns.push_back(
          {FittedTurn(heights, points[first].index, points[last].index, high), high, extreme});
    }
    first = last + 1;
  }
  return turns;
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
  const int hour = time.Hour();
  const int minute = time.Minute();
  std::string result;
  if (hour >= 0 && hour < 100 && minute >= 0 && minute < 100) {
    // "%02d:%02d", written without printf: a month's table writes some six hundred.
    result = {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
              static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    result = text;
  }
  if (time.repeatedHour) result += time.daylight ? "PDT" : "PST";
  return result;
}

ClockMinutes MinutesAt(std::int64_t clock) {
  const LocalClockReading t = ReadLocalClock(clock);
  ClockMinutes minutes;
  minutes.minutes = t.hour * 60 + t.minute;
  // The same reading an hour before or after: the clock went back in between.
  for (const std::int64_t other : {clock - 3600, clock + 3600}) {
    const LocalClockReading o = ReadLocalClock(other);
    if (o.day == t.day && o.hour == t.hour && o.minute == t.minute) minutes.repeatedHour = true;
  }
  minutes.daylight = t.daylightSaving;
  return minutes;
}

int PeriodMinutes(const BestPeriod& period) {
  return static_cast<int>((period.endClock - period.startClock) / 60);
}

std::string FormatEventTime(double hours) {
  std::string text = FormatClockTime(hours);
  if (!text.empty() && text[0] == ' ') text[0] = '0';
  return text;
}

bool ComputeDayOutlook(const CurrentSite& site, int year, int month, int day, DayOutlook& outlook,
                       std::string& error) {
  const auto chart = std::make_unique<ChartState>();
  return DayOutlookWith(*chart, nullptr, site, year, month, day, outlook, error);
}

namespace {

// The outlook of one day, its chart's astronomy taken from memo where it has the days. The
// chart's values are computed into chart afresh, whatever it held.
bool DayOutlookWith(ChartState& chartValues, AstronomyDayMemo* memo, const CurrentSite& site,
                    int year, int month, int day, DayOutlook& outlook, std::string& error) {
  if (!SupportsYear(year, error)) return false;
  if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month)) {
    error = "no such date";
    return false;
  }
  ChartInputs inputs;
  inputs.site = site;
  inputs.year = year;
  inputs.date.month = static_cast<std::int16_t>(month - 1);
  inputs.date.day = static_cast<std::int16_t>(day);
  inputs.date.firstWeekday = static_cast<std::int16_t>(WeekdayOf(year, month, 1));

  // The chart as it first opens, on a 640 x 480 screen, computed without its picture.
  platform::Pc().graphics.SetAdapter(platform::GraphicsAdapter::kVga);
  ChartState* const chart = &chartValues;
  chart->astronomyMemo = memo;
  ComputeChartValues(*chart, inputs);
  const bool tideShown = chart->DisplayState == ChartView::kTide;

  // The columns whose clock reading falls on the date.
  const auto start = ChartStartClock(year, month - 1, day);
  const int dateDay = DayOfYear(year, month, day);
  std::vector<int> columns;
  for (int x = CHART_FIRST_COLUMN; x <= CHART_LAST_COLUMN; ++x) {
    const ColumnReading& reading = chart->ColumnReadings[static_cast<std::size_t>(x)];
    if (reading.dayOfYear != dateDay) continue;
    columns.push_back(x);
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
    period.start = MinutesAt(period.startClock);
    // The end is the clock reading one column on: the next date's midnight reads 24:00, and
    // across a change of the clock the end reads on the new time (marked, in the repeated
    // hour, so that it still reads after the start).
    const ColumnReading end = ReadColumnClock(period.endClock);
    period.end = end.dayOfYear == dateDay ? MinutesAt(period.endClock) : ClockMinutes{24 * 60};
    outlook.periods.push_back(period);
  }

  const DayEventTimes& events = chart->DayEvents[1];
  outlook.sunrise = Rise(events.sunrise, events.sunriseZoneShift);
  outlook.sunset = Set(events.sunset, events.sunsetZoneShift);
  outlook.moonrise = Rise(events.moonrise, events.moonriseZoneShift);
  outlook.moonset = Set(events.moonset, events.moonsetZoneShift);
  outlook.moonIllumination = chart->MoonIllumination[1];
  const int zone = ChosenDateZone(site.timeZone, year, month - 1, day);
  const LocalDate date = DateOfClock(site.timeZone, year, month, day, zone);
  const MoonLight light = MoonLightOn(date);
  outlook.moonLitFraction = light.litFraction;
  outlook.moonPhase = light.phase;

  outlook.zone = zone;
  AstronomyContext context;
  const HuntingDay hunting =
      ComputeHuntingDay(context, ObserverFromStored(site.latitude, site.longitude), date, events);
  outlook.civilDawn = hunting.twilight.dawn;
  outlook.civilDusk = hunting.twilight.dusk;
  outlook.shootingLightStart = hunting.shootingLight.start;
  outlook.shootingLightEnd = hunting.shootingLight.end;
  outlook.moonOverhead = hunting.moonTransits.overhead;
  outlook.moonUnderfoot = hunting.moonTransits.underfoot;
  outlook.civilDawnZoneShift = hunting.twilight.dawnZoneShift;
  outlook.civilDuskZoneShift = hunting.twilight.duskZoneShift;
  outlook.shootingLightStartZoneShift = hunting.shootingLight.startZoneShift;
  outlook.shootingLightEndZoneShift = hunting.shootingLight.endZoneShift;
  outlook.moonOverheadZoneShift = hunting.moonTransits.overheadZoneShift;
  outlook.moonUnderfootZoneShift = hunting.moonTransits.underfootZoneShift;

  if (tideShown) {
    // The heights the chart's sweep took, one per column from column 1.
    std::vector<float> heights(chart->TideHeights.begin(),
                               chart->TideHeights.begin() + CHART_LAST_COLUMN + 1);
    heights[0] = heights[1];  // column 0 has no height; it never turns
    const double ratio = site.tideHeightRatio / 100.0;
    for (const TideTurnPoint& point : FindTideTurns(heights, kTideNoiseFeet)) {
      const auto column = static_cast<int>(std::lround(point.column));
      if (std::find(columns.begin(), columns.end(), column) == columns.end()) continue;
      // The turn's instant to the minute: a column's clock, or between columns for a turn
      // fitted through slack water.
      const auto minutes = std::lround((point.column - CHART_FIRST_COLUMN) * kColumnMinutes);
      TideTurn turn;
      turn.high = point.high;
      turn.column = column;
      turn.clock = start + minutes * 60;
      turn.time = MinutesAt(turn.clock);
      turn.heightFeet = static_cast<double>(point.height) * ratio;
      outlook.tides.push_back(turn);
    }
  }
  return true;
}

}  // namespace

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

bool ComputeMonthOutlook(const CurrentSite& site, int year, int month, MonthOutlook& outlook,
                         std::string& error) {
  if (!SupportsYear(year, error)) return false;
  if (month < 1 || month > 12) {
    error = "month " + std::to_string(month) + " is not 1-12";
    return false;
  }
  outlook = MonthOutlook{};
  outlook.place = PlaceDisplayName(site.placeName);
  outlook.area = PlaceDisplayName(site.areaName);
  outlook.latitude = site.latitude;
  outlook.longitude = site.longitude;
  outlook.coastal = IsCoastalSelection(site.regionIndex, site.areaIndex);
  outlook.year = year;
  outlook.month = month;
  const int days = MonthLength(year, month);
  outlook.days.resize(static_cast<std::size_t>(days));
  // Consecutive charts share three of their four days: each is computed once.
  // One chart's state serves every day: each day's values are computed into it afresh.
  AstronomyDayMemo memo;
  const auto chart = std::make_unique<ChartState>();
  for (int day = 1; day <= days; ++day) {
    if (!DayOutlookWith(*chart, &memo, site, year, month, day,
                        outlook.days[static_cast<std::size_t>(day - 1)], error)) {
      return false;
    }
  }
  // The days' phases agree with the month's list: a day holds the phase whose instant the
  // clock reads on it.
  outlook.moonPhases = MonthMoonPhases(year, month, site.timeZone);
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
