// The chart's own operations, shared by its files and its tests: graphics setup and display
// modes, the frame and status texts, the column sweep with the activity curve, the scales,
// marks and plots, and the key loop. Each receives the chart's state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "chart/chart_state.h"

namespace marshwick {

// ---- Graphics setup and display modes ----

void OpenChartGraphics(ChartState& chart);
// Sets a text style; a style that cannot be set ends the program with the graphics error.
void SetTextStyleChecked(int font, int direction, int size);
// 0 for 200 lines, 1 for 350, 2 for 480, from the last row index.
int DisplayModeForLastRow(int lastRow);
void ChooseDisplayMode(ChartState& chart);
void SetInitialDisplayState(ChartState& chart);
// The label style: small font at user scale 1/1 x 3/4 on 200 lines, the 8 x 8 font otherwise.
void SetLabelStyle(ChartState& chart);
// A poll point: shows changes, takes input, and abandons the chart on a break request.
void PollChart(ChartState& chart);
// Abandons the chart: resets the busy indicator, closes graphics, removes the break handler and
// throws ChartAbandoned back to the main loop.
[[noreturn]] void ChartBreakHandler(ChartState& chart);
// Ends the program after a fatal graphics problem.
[[noreturn]] void GraphicsFatal(int resultCode);

// ---- Frame and status texts ----

inline constexpr int kScrambleOffset = 0x60;
extern const std::array<unsigned char, 58> ChartPrompt;  // 57 characters and the terminator
// The prompt as shown (unscrambled), and as stored.
std::string ChartPromptText();
std::string StoredChartPrompt();
// A text in the stored form of scrambled texts.
std::string ScrambleText(std::string_view text);

void DrawChartFrame(ChartState& chart);
// The frame's computations (scale, day tables, tide), and its drawing only with draw.
void ChartFrame(ChartState& chart, bool draw);
void ShowStatus(ChartState& chart, std::string_view text);
void ToggleBusyIndicator(ChartState& chart);
void ResetBusyIndicator(ChartState& chart);
void ClearReadout();
void ShowReadout(std::string_view text);
void DrawMoonSummary(ChartState& chart);
// The summary line of the moon for the chosen date and the next day, from the day tables.
std::string MoonSummaryText(const ChartState& chart);
// "Chart of Seattle Predictions { 1994 }": the place and the prediction year.
std::string ChartHeaderText(const ChartInputs& inputs);
// "am Mon Jan 03 pm" for the local date of clock.
std::string DayCaptionText(std::int64_t clock);

// ---- Activity curve ----

enum class ChartResult { kLeave, kRedraw };
ChartResult ComputeAndDrawChart(ChartState& chart);
// One whole drawing up to the key loop: frame, sweep, scales, smoothing, curve and prompt.
void DrawWholeChart(ChartState& chart);
// The level the curve starts each day from: the moon's phase and the daylight beyond ten hours.
float DailyBaseLevel(const ChartState& chart, int dayIndex);
void SmoothActivityCurve(ChartState& chart);
// The smoothing, blinking the busy indicator only with showBusy.
void SmoothCurve(ChartState& chart, bool showBusy);
// The sweep over columns 1-638 with the end-of-sweep scales (no curve plot, no key loop).
void SweepChartColumns(ChartState& chart);
void SweepColumns(ChartState& chart, bool draw);

// ---- Scales, marks and plots ----

// Forgets the band texts and lit columns of the last drawing.
void ClearBandTexts(ChartState& chart);
void DrawLegends(ChartState& chart);
void MarkTideFlow(ChartState& chart, int x, int v);
void MarkHighLowWater(ChartState& chart, int x);
void DrawTidePoint(ChartState& chart, int x, int v);
int TideScreenY(ChartState& chart, int v);
void DrawHourMark(ChartState& chart, int x, int hour, int dayIndex);
void MarkMoonUp(ChartState& chart, int x);
void DrawMoonTimes(ChartState& chart, int riseColumn, int riseDay, int setColumn, int setDay);
void DrawMoonWords(ChartState& chart, int riseColumn, int riseDay, int setColumn, int setDay);
void MarkSunUp(ChartState& chart, int x);
void DrawSunTexts(ChartState& chart, int riseColumn, int setColumn, int dayIndex);
void DrawScales(ChartState& chart);
void PlotActivityCurve(ChartState& chart);

// ---- Interaction ----

ChartResult ChartKeyLoop(ChartState& chart);
void MoveCursor(ChartState& chart, int delta);

}  // namespace marshwick
