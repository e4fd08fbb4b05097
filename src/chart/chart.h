// The prediction chart: graphics setup and display modes, the frame and status texts, the
// column sweep with the activity curve, the scales, marks and plots, and the key loop.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_state.h"

namespace marshwick {

// ---- Graphics setup and display modes ----

// The main menu's "Graphically display the predictions". The arguments are not used: the
// chart reads PredictionDate and Site.
void ShowPredictionChart(int month, int day);
void OpenChartGraphics();
// Sets a text style; a style that cannot be set ends the program with the graphics error.
void SetTextStyleChecked(int font, int direction, int size);
// 0 for 200 lines, 1 for 350, 2 for 480, from the last row index.
int DisplayModeForLastRow(int lastRow);
void ChooseDisplayMode();
void SetInitialDisplayState();
// The label style: small font at user scale 1/1 x 3/4 on 200 lines, the 8 x 8 font otherwise.
void SetLabelStyle();
// A poll point: shows changes, takes input, and abandons the chart on a break request.
void PollChart();
// Abandons the chart: resets the busy indicator, closes graphics, removes the break handler and
// throws ChartAbandoned back to the main loop.
[[noreturn]] void ChartBreakHandler();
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
extern std::array<std::string, 4> DayCaption;

void DrawChartFrame();
void ShowStatus(std::string_view text);
void ToggleBusyIndicator();
// Whether the astronomy blinks the busy indicator while it searches: while the interactive
// chart runs, not for the batch commands.
extern bool BlinkDuringAstronomy;
bool BusyIndicatorShown();
void ResetBusyIndicator();
void ClearReadout();
void ShowReadout(std::string_view text);
void DrawMoonSummary();
// The summary line of the moon for the chosen date and the next day.
std::string MoonSummaryText();
// "Chart of Seattle Predictions { 1994 }": the place and the prediction year.
std::string ChartHeaderText();
// "am Mon Jan 03 pm" for the local date of clock.
std::string DayCaptionText(std::int64_t clock);

// ---- Activity curve ----

enum class ChartResult { kLeave, kRedraw };
extern std::array<std::string, kChartColumns> ColumnTimeLabels;
ChartResult ComputeAndDrawChart();
// One whole drawing up to the key loop: frame, sweep, scales, smoothing, curve and prompt.
void DrawWholeChart();
// Draws the chart for the current Site and PredictionDate without interaction, in the given
// display state (the chart's initial state when none is given); graphics stays open, so that
// the framebuffer and ActivityCurve can be read. Returns false with a message when the state
// does not suit the place.
bool DrawChartForBatch(int state, std::string& error);
void CloseChartGraphics();
float DailyBaseLevel(int dayIndex);
void SmoothActivityCurve();
// The sweep set-up and the sweep over columns 1-638 with the end-of-sweep scales (no curve
// plot, no key loop): what the batch commands compute.
void SweepChartColumns();

// ---- Scales, marks and plots ----

void DrawLegends();
void MarkTideFlow(int x, int v);
void MarkHighLowWater(int x);
void DrawTidePoint(int x, int v);
int TideScreenY(int v);
void DrawHourMark(int x, int hour, int dayIndex);
void MarkMoonUp(int x);
void DrawMoonTimes(int riseColumn, int riseDay, int setColumn, int setDay);
void DrawMoonWords(int riseColumn, int riseDay, int setColumn, int setDay);
void MarkSunUp(int x);
void DrawSunTexts(int riseColumn, int setColumn, int dayIndex);
void DrawScales();
void PlotActivityCurve();

// ---- Interaction ----

// What the print step asks of the printing system; unset, P does nothing.
struct ChartPrinter {
  std::function<std::optional<std::string>()> getPrinterStatusMessage;
  std::function<int()> printChart;
  // The fault shown when printChart fails ("I/O ERROR" when empty).
  std::function<std::string()> printFailureMessage = nullptr;
};
void SetChartPrinter(ChartPrinter printer);
ChartResult ChartKeyLoop();
void MoveCursor(int delta);
int CursorColumn();

}  // namespace marshwick
