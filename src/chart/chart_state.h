// The records the chart's modules share while a chart is drawn: the display mode and its
// layout, the display state, the scale, the column clock and labels, and the activity curve.
// Each record belongs to the module named beside it; the others read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
inline constexpr std::array<ChartLayoutRow, 3> ChartLayout = {{
    {-76, 0,   18,  25,  25,  31,  33,  34,  35,  36,  37,  44,
     110, 153, 171, 177, 179, 178, 185, 186, 185, 191, 192, 192},
    {-122, 3,   41,  48,  62,  67,  71,  72,  76,  81,  86,  91,
     194,  244, 309, 316, 318, 319, 327, 328, 329, 337, 338, 340},
    {-183, 4,   49,  56,  70,  75,  79,  80,  84,  89,  94,  99,
     263,  366, 439, 446, 448, 449, 457, 458, 459, 467, 468, 470},
}};

// Graphics setup: the display mode of the current drawing (0-2), the screen facts recorded
// when graphics opened, and what the chart shows (0-3).
extern int DisplayMode;
extern int DisplayState;
extern int ScreenLastColumn;  // 639
extern int ScreenLastRow;     // R: 199, 349 or 479
extern int ScreenTextHeight;  // of "H" in the 8 x 8 font at size 1
inline const ChartLayoutRow& Layout() {
  return ChartLayout[DisplayMode];
}

// Frame step: the vertical scale.
extern float scaleTop;
extern float pixelsPerUnit;
extern float localMSL;
extern bool ReuseAstronomy;

// Activity curve: the column clock and its readings.
struct ColumnReading {
  int hour = 0;
  int minute = 0;
  int dayOfYear = 0;  // counted from 0
};
extern std::int64_t ChartClock;
// The reading of the last column the sweep visited (column 638 after a whole sweep).
extern ColumnReading LastColumnReading;
extern std::array<float, kChartColumns> ActivityCurve;

}  // namespace marshwick
