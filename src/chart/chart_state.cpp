/*
 * Defines namespace-scope display, scale, clock and curve variables whose starting values equal
 * the defaults of the like-named ChartState members.
 */
#include "chart/chart_state.h"

namespace marshwick {

int DisplayMode = 2;
int DisplayState = 0;
int ScreenLastColumn = 639;
int ScreenLastRow = 479;
int ScreenTextHeight = 8;

float scaleTop = 100.0F;
float pixelsPerUnit = -1.83F;
float localMSL = 0.0F;
bool ReuseAstronomy = false;

std::int64_t ChartClock = 0;
ColumnReading LastColumnReading;
std::array<float, kChartColumns> ActivityCurve{};

}  // namespace marshwick
