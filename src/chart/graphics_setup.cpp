// Opening and closing graphics mode for the chart, the fatal error path, the break request
// and the display modes.
#include <string>

#include "chart/chart.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "shell/chart_return.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

// Keeps the break handler installed and the astronomy blinking the busy indicator for the
// chart's lifetime, and graphics closed on every way out of it.
class ChartSession {
 public:
  ChartSession() {
    platform::Pc().InstallBreakHandler();
    BlinkDuringAstronomy = true;
  }
  ~ChartSession() {
    BlinkDuringAstronomy = false;
    if (G().IsOpen()) G().Close();
    platform::Pc().RemoveBreakHandler();
  }
  ChartSession(const ChartSession&) = delete;
  ChartSession& operator=(const ChartSession&) = delete;
};

// Asks for the end of the program; whoever runs it writes the profile, puts the screen back
// and prints the message.
[[noreturn]] void EndProgram(int status, const std::string& message) {
  throw ProgramEnding{status, message};
}

}  // namespace

int DisplayModeForLastRow(int lastRow) {
  if (lastRow > 350) return 2;
  if (lastRow > 200) return 1;
  return 0;
}

void ChooseDisplayMode() {
  DisplayMode = DisplayModeForLastRow(ScreenLastRow);
}

void SetInitialDisplayState() {
  DisplayState = IsCoastalSite() ? 3 : 0;
}

void GraphicsFatal(int resultCode) {
  if (G().IsOpen()) G().Close();
  EndProgram(1, " Graphics System Error: " + platform::Graphics::ErrorMessage(resultCode) + "\n");
}

void OpenChartGraphics() {
  using namespace platform::gfx;
  if (G().RegisterDriver(kEgaVgaDriver) < 0 || G().RegisterDriver(kCgaDriver) < 0 ||
      G().RegisterFont(kTriplexFont) < 0 || G().RegisterFont(kSansSerifFont) < 0 ||
      G().RegisterFont(kSmallFont) < 0) {
    EndProgram(1, "");
  }
  G().Open();
  const int result = G().Result();
  if (result != kOk) GraphicsFatal(result);
  G().ClearDevice();
  ScreenTextHeight = G().TextHeight("H");
  ScreenLastColumn = G().MaxX();
  ScreenLastRow = G().MaxY();
  SetInitialDisplayState();
}

void SetTextStyleChecked(int font, int direction, int size) {
  G().Result();
  G().SetTextStyle(font, direction, size);
  const int result = G().Result();
  if (result != platform::gfx::kOk) GraphicsFatal(result);
}

void SetLabelStyle() {
  using namespace platform::gfx;
  if (DisplayMode == 0) {
    SetTextStyleChecked(kSmallFont, kHorizontalDirection, kUserCharSize);
    G().SetUserCharSize(1, 1, 3, 4);
  } else {
    SetTextStyleChecked(kDefaultFont, kHorizontalDirection, 1);
  }
}

void PollChart() {
  platform::Pc().Poll();
  if (platform::Pc().BreakPending()) ChartBreakHandler();
}

void ChartBreakHandler() {
  ResetBusyIndicator();
  if (G().IsOpen()) G().Close();
  platform::Pc().RemoveBreakHandler();
  throw ChartAbandoned{1};
}

bool DrawChartForBatch(int state, std::string& error) {
  ReuseAstronomy = false;
  OpenChartGraphics();
  if (state >= 0) {
    const bool coastal = IsCoastalSite();
    if (state > 3 || (coastal && state < 2) || (!coastal && state > 1)) {
      CloseChartGraphics();
      error = coastal ? "a coastal place has display states 2 and 3"
                      : "an inland place has display states 0 and 1";
      return false;
    }
    DisplayState = state;
  }
  DrawWholeChart();
  return true;
}

void CloseChartGraphics() {
  if (G().IsOpen()) G().Close();
}

void ShowPredictionChart(int /*month*/, int /*day*/) {
  ChartSession session;
  ReuseAstronomy = false;
  OpenChartGraphics();
  while (ComputeAndDrawChart() == ChartResult::kRedraw) {
  }
}

}  // namespace marshwick
