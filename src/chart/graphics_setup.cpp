// Opening and closing graphics mode for the chart, the fatal error path, the break request
// and the display modes.
#include <string>

#include "chart/chart_private.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_ending.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

// Keeps the break handler installed and the astronomy blinking the busy indicator for the
// chart's lifetime, and graphics closed on every way out of it.
class ChartSession {
 public:
  explicit ChartSession(ChartState& chart) : chart_(chart) {
    platform::Pc().InstallBreakHandler();
    chart.blinkDuringAstronomy = true;
  }
  // Runs on a normal leave and while an exception unwinds. ChartBreakHandler and GraphicsFatal may
  // already have closed graphics, hence the test.
  ~ChartSession() {
    chart_.blinkDuringAstronomy = false;
    if (G().IsOpen()) G().Close();
    platform::Pc().RemoveBreakHandler();
  }
  ChartSession(const ChartSession&) = delete;
  ChartSession& operator=(const ChartSession&) = delete;

 private:
  ChartState& chart_;
};

// Asks for the end of the program; whoever runs it writes the profile, puts the screen back
// and prints the message.
[[noreturn]] void EndProgram(int status, const std::string& message) {
  throw ProgramEnding{status, message};
}

}  // namespace

int DisplayModeForLastRow(int lastRow) {
  // The last row is one less than the line count: 479 gives 2, 349 fails the first test and gives
  // 1, and 199 gives 0.
  if (lastRow > 350) return 2;
  if (lastRow > 200) return 1;
  return 0;
}

void ChooseDisplayMode(ChartState& chart) {
  chart.DisplayMode = DisplayModeForLastRow(chart.ScreenLastRow);
}

void SetInitialDisplayState(ChartState& chart) {
  // T flips only the lowest bit, so this start fixes the pair of views: 3 and 2 for a coastal
  // place, 0 and 1 for an inland one.
  chart.DisplayState = chart.inputs.Coastal() ? ChartView::kTide : ChartView::kFreshwaterRanking;
}

void GraphicsFatal(int resultCode) {
  if (G().IsOpen()) G().Close();
  EndProgram(1, " Graphics System Error: " + platform::Graphics::ErrorMessage(resultCode) + "\n");
}

// The caller sets chart.inputs first, because the initial view depends on whether the place is
// coastal.
void OpenChartGraphics(ChartState& chart) {
  using namespace platform::gfx;
  // The first failed registration skips the rest and ends the program with status 1 and no
  // message, before graphics is opened.
  if (G().RegisterDriver(kEgaVgaDriver) < 0 || G().RegisterDriver(kCgaDriver) < 0 ||
      G().RegisterFont(kTriplexFont) < 0 || G().RegisterFont(kSansSerifFont) < 0 ||
      G().RegisterFont(kSmallFont) < 0) {
    EndProgram(1, "");
  }
  G().Open();
  const int result = G().Result();
  if (result != kOk) GraphicsFatal(result);
  G().ClearDevice();
  chart.ScreenTextHeight = G().TextHeight("H");
  chart.ScreenLastColumn = G().MaxX();
  chart.ScreenLastRow = G().MaxY();
  ClearBandTexts(chart);
  SetInitialDisplayState(chart);
}

void SetTextStyleChecked(int font, int direction, int size) {
  // This read discards a result left by an earlier call, so that the check below judges the new
  // style alone.
  G().Result();
  G().SetTextStyle(font, direction, size);
  const int result = G().Result();
  if (result != platform::gfx::kOk) GraphicsFatal(result);
}

void SetLabelStyle(ChartState& chart) {
  using namespace platform::gfx;
  if (chart.DisplayMode == 0) {
    SetTextStyleChecked(kSmallFont, kHorizontalDirection, kUserCharSize);
    G().SetUserCharSize(1, 1, 3, 4);
  } else {
    SetTextStyleChecked(kDefaultFont, kHorizontalDirection, 1);
  }
}

void PollChart(ChartState& chart) {
  platform::Pc().Poll();
  // On a break this does not return: ChartAbandoned unwinds through the drawing code that polled.
  if (platform::Pc().BreakPending()) ChartBreakHandler(chart);
}

void ChartBreakHandler(ChartState& chart) {
  // Comes before the close, while the indicator's screen is still there.
  ResetBusyIndicator(chart);
  if (G().IsOpen()) G().Close();
  platform::Pc().RemoveBreakHandler();
  throw ChartAbandoned{1};
}

// Without a ChartSession, a successful drawing leaves graphics open for the caller, who ends it
// with CloseChartGraphics.
bool DrawChartForBatch(ChartState& chart, const ChartInputs& inputs, int state,
                       std::string& error) {
  chart.inputs = inputs;
  chart.ReuseAstronomy = false;
  OpenChartGraphics(chart);
  // A negative state keeps the view chosen at opening. State 1 for a coastal place is refused,
  // closing graphics and setting error, while 2 passes.
  if (state >= 0) {
    const bool coastal = chart.inputs.Coastal();
    if (state > 3 || (coastal && state < 2) || (!coastal && state > 1)) {
      CloseChartGraphics();
      error = coastal ? "a coastal place has display states 2 and 3"
                      : "an inland place has display states 0 and 1";
      return false;
    }
    chart.DisplayState = static_cast<ChartView>(state);
  }
  DrawWholeChart(chart);
  return true;
}

void CloseChartGraphics() {
  if (G().IsOpen()) G().Close();
}

void ShowPredictionChart(ChartState& chart, const ChartInputs& inputs) {
  chart.inputs = inputs;
  // Built before graphics opens, so that a failure in opening still removes the break handler.
  ChartSession session(chart);
  // The day tables may belong to another place or date, so the first drawing computes them afresh.
  chart.ReuseAstronomy = false;
  OpenChartGraphics(chart);
  while (ComputeAndDrawChart(chart) == ChartResult::kRedraw) {
  }
}

}  // namespace marshwick
