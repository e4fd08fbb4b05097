// The activity curve: the column sweep that adds the scores of sun, moon and tide while the
// marks and bands are drawn, the smoothing, and the order of one chart drawing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>

#include "astronomy/astronomy_days.h"
#include "chart/chart_clock.h"
#include "chart/chart_private.h"
#include "chart/tide.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

// Adds amount to the columns first..last, keeping only low..high. Sums are formed in double
// and stored in single precision, as the PC's coprocessor did.
void AddWindow(ChartState& chart, int first, int last, double amount, int low, int high) {
  for (int x = std::max(first, low); x <= std::min(last, high); ++x) {
    chart.ActivityCurve[x] =
        static_cast<float>(static_cast<double>(chart.ActivityCurve[x]) + amount);
  }
}

// minute / 60.0 of a clock's minute, from a table: the same quotients, without a division
// at every column.
double MinuteHours(int minute) {
  static constexpr std::array<double, 60> kHours = [] {
    std::array<double, 60> hours{};
    for (std::size_t m = 0; m < hours.size(); ++m) hours[m] = static_cast<double>(m) / 60.0;
    return hours;
  }();
  return static_cast<unsigned>(minute) < kHours.size() ? kHours[static_cast<std::size_t>(minute)]
                                                       : minute / 60.0;
}

// A reading copied field by field: a copy of the whole record read it back in overlapping
// pieces just after the reader had changed one field, which made the processor wait for
// the change to reach its cache at every column.
void CopyReading(const ColumnReading& from, ColumnReading& to) {
  to.hour = from.hour;
  to.minute = from.minute;
  to.dayOfYear = from.dayOfYear;
  to.daylightSaving = from.daylightSaving;
}

// Releases the column labels when a drawing ends, however it ends.
class ColumnLabelsInUse {
 public:
  explicit ColumnLabelsInUse(ChartState& chart) : labels_(chart.ColumnTimeLabels) {
    labels_.fill(std::string());
  }
  ~ColumnLabelsInUse() { labels_.fill(std::string()); }
  ColumnLabelsInUse(const ColumnLabelsInUse&) = delete;
  ColumnLabelsInUse& operator=(const ColumnLabelsInUse&) = delete;

 private:
  std::array<std::string, kChartColumns>& labels_;
};

// The hour of an event on the clock the sweep compares it with. On the date the clocks go
// back, an event before the change reads on daylight time, an hour ahead of the date's
// standard clock; the sweep takes both the event and the readings of that first pass onto
// the standard clock, so that the repeated hour falls in order. (Where the clocks go forward
// the readings and the events before the change are both on standard time already and
// compare as they read.)
double OnSweepClock(double hour, int zoneShift) {
  return hour + std::min(zoneShift, 0);
}

// Whether the moon is up at hour t of the sweep's clock by the events of one day.
bool MoonUpBy(const ChartState& chart, int day, double t) {
  const DayEventTimes& events = chart.DayEvents[day];
  const double rise = OnSweepClock(events.moonrise, events.moonriseZoneShift);
  const double set = OnSweepClock(events.moonset, events.moonsetZoneShift);
  return (rise < set && rise <= t && t <= set) || (rise >= set && (t < set || t > rise));
}

bool SunUpBy(const ChartState& chart, int day, double t) {
  const DayEventTimes& events = chart.DayEvents[day];
  return OnSweepClock(events.sunrise, events.sunriseZoneShift) <= t &&
         t <= OnSweepClock(events.sunset, events.sunsetZoneShift);
}

// Follows the wall clock from column to column and tells a reading that the sweep has passed
// already: when the clocks go back, the repeated hour reads times that have been swept, and
// none of its events may count a second time. Readings are taken in minutes from the first;
// a step to the next day of the year (or from the year's last day to the first) adds a day.
class WallClockTrack {
 public:
  // True when the reading is not later than the latest reading before it.
  bool Repeated(const ColumnReading& reading) {
    const int minuteOfDay = reading.hour * 60 + reading.minute;
    if (first_) {
      first_ = false;
    } else {
      int dayStep = reading.dayOfYear - previousDay_;
      if (dayStep < -1) dayStep = 1;  // from December 31 to January 1
      position_ += dayStep * 24 * 60 + minuteOfDay - previousMinute_;
    }
    previousDay_ = reading.dayOfYear;
    previousMinute_ = minuteOfDay;
    if (!started_ || position_ > latest_) {
      started_ = true;
      latest_ = position_;
      return false;
    }
    return true;
  }

 private:
  bool first_ = true;
  bool started_ = false;
  int previousDay_ = 0;
  int previousMinute_ = 0;
  long position_ = 0;
  long latest_ = 0;
};

}  // namespace

float DailyBaseLevel(const ChartState& chart, int dayIndex) {
  const DayEventTimes& day = chart.DayEvents[dayIndex];
  const double phase =
      2.0 * std::fabs(static_cast<double>(chart.MoonIllumination[dayIndex]) / 100.0 - 0.5);
  const double daylight = std::max(0.0, (day.sunset - day.sunrise - 10.0) / 2.0);
  return static_cast<float>(phase + daylight);
}

void SweepChartColumns(ChartState& chart) {
  SweepColumns(chart, true);
}

// The sweep; without draw it only computes the chart's values: the curve, the column
// readings and the tide heights.
void SweepColumns(ChartState& chart, bool draw) {
  using namespace platform::gfx;
  const int lastVisited = chart.ScreenLastColumn - 1;  // 638

  if (draw) {
    DrawLegends(chart);
    G().SetWriteMode(kXorPut);
  }

  int previousV = 0;
  float heightTwoBack = 0.0F;
  float heightOneBack = 0.0F;
  float baseLevel = DailyBaseLevel(chart, 0);
  float tideScale = 0.0F;
  if (chart.DisplayState == ChartView::kTide) {
    tideScale =
        static_cast<float>(chart.inputs.site.tideHeightRatio / 100.0 *
                           static_cast<double>(chart.pixelsPerUnit) * 480.0 / chart.ScreenLastRow);
  }

  int d = 0;
  int moonStart = 0;
  int moonStartDay = 0;
  int moonRiseDay = 0;  // the day on which the stretch's moonrise happened
  int lastMoonset = 0;
  int sunStart = 0;
  WallClockTrack wallClock;
  ColumnClockReader clockReader;
  // Whether each day keeps daylight time (its 16:00 reading), as its events are told.
  std::array<bool, ASTRONOMY_DAY_COUNT> dayOnDaylight{};
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    dayOnDaylight[static_cast<std::size_t>(i)] = IsDaylightSavingDay(chart.ChartClock, i);
  }

  // The tide's heights for every column at once: the same as stepping the sum column by
  // column, in less time.
  if (chart.DisplayState == ChartView::kTide) {
    NextTideHeights(chart.tide, chart.localMSL,
                    std::span<float>(chart.TideHeights).subspan(1, lastVisited));
  }

  for (int x = 1; x <= lastVisited; ++x) {
    if (draw) PollChart(chart);
    AddWindow(chart, x, x, static_cast<double>(baseLevel), x, x);
    const ColumnReading& reading = clockReader.Read(chart.ChartClock);
    if (draw) chart.ColumnTimeLabels[x] = FormatColumnLabel(reading);
    CopyReading(reading, chart.ColumnReadings[x]);
    CopyReading(reading, chart.LastColumnReading);

    if (chart.DisplayState == ChartView::kTide) {
      const float h = chart.TideHeights[x];
      const int v = static_cast<int>(static_cast<double>(h) * static_cast<double>(tideScale));
      if (x > 20) {
        if (v - previousV > 1) {
          AddWindow(chart, x, x, 3.0, x, x);
          if (draw) MarkTideFlow(chart, x, v);
        } else if (previousV - v > 1) {
          AddWindow(chart, x, x, 5.0, x, x);
          if (draw) MarkTideFlow(chart, x, v);
        }
        if (draw && ((heightOneBack > h && heightOneBack > heightTwoBack) ||
                     (heightOneBack < h && heightOneBack < heightTwoBack))) {
          MarkHighLowWater(chart, x);
        }
      }
      previousV = v;
      if (draw) DrawTidePoint(chart, x, v);
      heightTwoBack = heightOneBack;
      heightOneBack = h;
    }

    // A repeated reading has been swept already: its hour marks and midnight have counted.
    // Its events are those of the sweep's clock (see OnSweepClock). Column 638 still closes
    // the moon band.
    const bool repeated = wallClock.Repeated(reading);
    bool newDay = false;
    if (!repeated && reading.minute == 0 && reading.hour % 2 == 0) {
      if (reading.hour == 0) {
        ++d;
        newDay = true;
        if (draw) DrawHourMark(chart, x, reading.hour, d);
        baseLevel = DailyBaseLevel(chart, std::min(d, ASTRONOMY_DAY_COUNT - 1));
      } else if (draw) {
        DrawHourMark(chart, x, reading.hour, d);
      }
    }
    const int day = std::min(d, ASTRONOMY_DAY_COUNT - 1);
    // The reading on the sweep's clock (see OnSweepClock): the first pass of the repeated
    // hour reads an hour back, and so the readings of that date always rise.
    const int readingShift = static_cast<int>(dayOnDaylight[static_cast<std::size_t>(day)]) -
                             static_cast<int>(reading.daylightSaving);
    const double t = OnSweepClock(reading.hour + MinuteHours(reading.minute), readingShift);
    // At the midnight column an event found there may have happened in the last minutes of
    // the day before: the moon then rose, or set, by that day's own times before 24:00.
    const bool dayBeforeAtMidnight = newDay && day > 0;

    // Moon.
    const bool moonUp = x < lastVisited && MoonUpBy(chart, day, t);
    if (moonUp) {
      if (draw) MarkMoonUp(chart, x);
      if (moonStart == 0) {
        moonStart = x;
        moonStartDay = day;
        moonRiseDay = dayBeforeAtMidnight && MoonUpBy(chart, day - 1, 24.0) ? day - 1 : day;
      }
    } else if (moonStart != 0) {
      const int r = moonStart;
      const int s = x;
      const int setDay = dayBeforeAtMidnight && !MoonUpBy(chart, day - 1, 24.0) ? day - 1 : day;
      const auto stretchNearness = static_cast<double>(chart.MoonNearness[moonStartDay]);
      const auto riseNearness = static_cast<double>(chart.MoonNearness[moonRiseDay]);
      const auto setNearness = static_cast<double>(chart.MoonNearness[setDay]);
      if (draw) DrawMoonTimes(chart, r, moonRiseDay, s, setDay);
      AddWindow(chart, r - 8, r + 7, 6.0 * (riseNearness / 2.0 + 0.25), 1, chart.ScreenLastColumn);
      AddWindow(chart, s - 8, s + 7, 5.0 * (setNearness / 2.0 + 0.5), 1, chart.ScreenLastColumn);
      const int overhead = (r + s) / 2;
      AddWindow(chart, overhead - 8, overhead + 7, 6.0 * (1.0 - stretchNearness / 2.0), 1,
                chart.ScreenLastColumn);
      if (lastMoonset != 0) {
        const int underfoot = (r + lastMoonset) / 2;
        AddWindow(chart, underfoot - 8, underfoot + 7, 5.0 * (1.0 - stretchNearness / 2.0), 1,
                  chart.ScreenLastColumn);
      }
      if (draw) DrawMoonWords(chart, r, moonRiseDay, s, setDay);
      moonStart = 0;
      lastMoonset = s;
    }

    // Sun.
    const bool sunUp = SunUpBy(chart, day, t);
    if (sunUp) {
      if (draw) MarkSunUp(chart, x);
      if (sunStart == 0) sunStart = x;
    } else if (sunStart != 0) {
      const int r = sunStart;
      const int s = x;
      if (draw && x > 80) DrawSunTexts(chart, r, s, day);
      if (r > 1) AddWindow(chart, r - 5, r + 5, 5.0, 0, chart.ScreenLastColumn);
      AddWindow(chart, s - 5, s + 5, 2.0, 0, chart.ScreenLastColumn);
      sunStart = 0;
    }
    chart.ChartClock += 360;
  }

  if (sunStart != 0) AddWindow(chart, sunStart - 5, sunStart + 5, 5.0, 0, chart.ScreenLastColumn);
  if (draw) DrawScales(chart);
}

void SmoothActivityCurve(ChartState& chart) {
  SmoothCurve(chart, true);
}

void SmoothCurve(ChartState& chart, bool showBusy) {
  for (int x = 0; x < kChartColumns; ++x)
    chart.smoothInput[x] = static_cast<double>(chart.ActivityCurve[x]) / 20.0;
  for (int pass = 0; pass < 5; ++pass) {
    if (showBusy) ToggleBusyIndicator(chart);
    for (int x = 2; x <= kChartColumns - 3; ++x) {
      chart.smoothOutput[x] = 0.1 * chart.smoothInput[x - 2] + 0.2 * chart.smoothInput[x - 1] +
                              0.4 * chart.smoothInput[x] + 0.2 * chart.smoothInput[x + 1] +
                              0.1 * chart.smoothInput[x + 2];
    }
    chart.smoothInput = chart.smoothOutput;
  }
  double factor = chart.Layout().curveHeight;
  if (chart.DisplayState != ChartView::kTide) factor *= 1.5;
  for (int x = 0; x < kChartColumns; ++x) {
    chart.ActivityCurve[x] = static_cast<float>(chart.smoothOutput[x] * factor);
  }
  if (showBusy) ToggleBusyIndicator(chart);
}

void DrawWholeChart(ChartState& chart) {
  DrawChartFrame(chart);
  SweepChartColumns(chart);
  ShowStatus(chart, "Computing and Smoothing Fishing Prediction Curve ...");
  SmoothActivityCurve(chart);
  PlotActivityCurve(chart);
  ShowStatus(chart, StoredChartPrompt());
}

void ComputeChartValues(ChartState& chart, const ChartInputs& inputs) {
  chart.inputs = inputs;
  chart.ReuseAstronomy = false;
  chart.ScreenLastColumn = kChartColumns - 1;
  chart.ScreenLastRow = 479;
  ClearBandTexts(chart);
  SetInitialDisplayState(chart);
  ChartFrame(chart, false);
  SweepColumns(chart, false);
  SmoothCurve(chart, false);
}

ChartResult ComputeAndDrawChart(ChartState& chart) {
  ColumnLabelsInUse labels(chart);
  DrawWholeChart(chart);
  return ChartKeyLoop(chart);
}

}  // namespace marshwick
