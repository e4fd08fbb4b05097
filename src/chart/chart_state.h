// The chart's state, in one record that its operations receive: what the chart is drawn for,
// the display mode and its layout, the display state, the scale, the day tables, the tide, the
// column clock and labels, and the activity curve.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "chart/chart_inputs.h"
#include "chart/tide.h"

namespace marshwick {

inline constexpr int kChartColumns = 640;

// Vertical positions and sizes of one display mode (graphics setup).
struct ChartLayoutRow {
  std::int16_t scaleHeight;
  std::int16_t titleFontSize;
  std::int16_t statusTop;
  std::int16_t statusBottom;
  std::int16_t axisTitleY;
  std::int16_t tideMarkTop;
  std::int16_t tideMarkBottom;
  std::int16_t tickTop;
  std::int16_t shortTickBottom;
  std::int16_t longTickBottom;
  std::int16_t hourDigitY;
  std::int16_t daySeparatorTop;
  std::int16_t zeroLineY;
  std::int16_t curveHeight;
  std::int16_t moonLegendY;
  std::int16_t curveBaseY;
  std::int16_t moonBandTop;
  std::int16_t moonTextY;
  std::int16_t moonBandBottom;
  std::int16_t sunBandTop;
  std::int16_t sunTextY;
  std::int16_t sunBandBottom;
  std::int16_t bottomRuleY;
  std::int16_t moonSummaryY;
};

// Per display mode: 0 for 200 lines, 1 for 350, 2 for 480.
// clang-format off
inline constexpr std::array<ChartLayoutRow, 3> ChartLayout = {{
    {-76, 0, 18, 25, 25, 31, 33, 34, 35, 36, 37, 44, 110, 153, 171, 177, 179, 178, 185, 186, 185,
     191, 192, 192},
    {-122, 3, 41, 48, 62, 67, 71, 72, 76, 81, 86, 91, 194, 244, 309, 316, 318, 319, 327, 328, 329,
     337, 338, 340},
    {-183, 4, 49, 56, 70, 75, 79, 80, 84, 89, 94, 99, 263, 366, 439, 446, 448, 449, 457, 458, 459,
     467, 468, 470},
}};
// clang-format on

// What the chart shows (DisplayState). T flips the lowest bit: the tide and the saltwater
// ranking for a coastal place, the freshwater ranking or none for an inland one.
enum class ChartView : int {
  kFreshwaterRanking = 0,
  kNoRanking = 1,
  kSaltwaterRanking = 2,
  kTide = 3,
};
// The view that T shows next.
constexpr ChartView ToggledView(ChartView view) {
  return static_cast<ChartView>(static_cast<int>(view) ^ 1);
}
// Whether the view ranks the species beside the Best scale.
constexpr bool ShowsRanking(ChartView view) {
  return view == ChartView::kFreshwaterRanking || view == ChartView::kSaltwaterRanking;
}

// The activity curve's column clock readings.
struct ColumnReading {
  int hour = 0;
  int minute = 0;
  int dayOfYear = 0;            // counted from 0
  bool daylightSaving = false;  // the reading is on daylight time
};

class ChartPrinter;

// A text drawn on a band's row: its columns [left, right), and for a word, where it stands
// and what it reads, so that it can be taken back when a later time needs its place.
struct BandText {
  int left = 0;
  int right = 0;
  bool word = false;
  int x = 0;         // the centre it was drawn at
  std::string text;  // the word as drawn
};

// Everything one chart keeps while it is drawn and shown; the chart's operations receive it.
// It outlives single charts: the smoothing's work arrays persist from chart to chart.
struct ChartState {
  // What the chart in progress is drawn for: the place, the date and the year its caller gave.
  ChartInputs inputs;

  // Graphics setup: the display mode of the current drawing (0-2), the screen facts recorded
  // when graphics opened, and what the chart shows.
  int DisplayMode = 2;
  ChartView DisplayState = ChartView::kFreshwaterRanking;
  int ScreenLastColumn = 639;
  int ScreenLastRow = 479;   // R: 199, 349 or 479
  int ScreenTextHeight = 8;  // of "H" in the 8 x 8 font at size 1
  const ChartLayoutRow& Layout() const {
    return ChartLayout[static_cast<std::size_t>(DisplayMode)];
  }

  // Frame step: the vertical scale, and whether the last drawing's astronomy is used again.
  float scaleTop = 100.0F;
  float pixelsPerUnit = -1.83F;
  float localMSL = 0.0F;
  bool ReuseAstronomy = false;
  std::array<std::string, 4> DayCaption;
  bool busyShown = false;  // the busy indicator's "Working"
  // Whether the astronomy blinks the busy indicator while it searches: while the interactive
  // chart runs, not for the batch commands.
  bool blinkDuringAstronomy = false;
  // Days that charts drawn one after another share, so that each is computed once (the
  // outlook's month of charts); none when null.
  AstronomyDayMemo* astronomyMemo = nullptr;
  // The day tables of the drawing: the day before the chosen date to two days after it.
  std::array<DayEventTimes, ASTRONOMY_DAY_COUNT> DayEvents{};
  std::array<float, ASTRONOMY_DAY_COUNT> MoonIllumination{};
  std::array<float, ASTRONOMY_DAY_COUNT> MoonNearness{};
  // The tide view's constituents, stepped once per column by the sweep.
  PreparedTideRecord tide;

  // Activity curve: the column clock, its readings and labels, and the curve.
  std::int64_t ChartClock = 0;
  // The reading of the last column the sweep visited (column 638 after a whole sweep).
  ColumnReading LastColumnReading;
  std::array<std::string, kChartColumns> ColumnTimeLabels;
  // The clock reading of each column the sweep visited, and in the tide view the tide's
  // height there (feet above the station datum, before the place's height ratio).
  std::array<ColumnReading, kChartColumns> ColumnReadings{};
  std::array<float, kChartColumns> TideHeights{};
  std::array<float, kChartColumns> ActivityCurve{};
  std::array<double, kChartColumns> smoothInput{};
  std::array<double, kChartColumns> smoothOutput{};
  // The texts drawn on the moon's (0) and the sun's (1) band rows in this sweep, and the
  // columns where each band is lit, so that no text is drawn over another.
  std::array<std::vector<BandText>, 2> bandTexts;
  std::array<std::array<bool, kChartColumns>, 2> bandLit{};

  // Interaction: the cursor, and the printer of the print step (none: P does nothing).
  int cursorColumn = 638;
  ChartPrinter* printer = nullptr;
};

}  // namespace marshwick
