// The chart's key loop: the cursor and its time readout, printing, the display toggle, and
// leaving.
#include "chart/chart_private.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

// The next key byte, waiting for it; a break request abandons the chart.
int WaitForKeyByte(ChartState& chart) {
  auto& pc = platform::Pc();
  while (!pc.keyboard.KeyWaiting()) {
    pc.WaitForInput();
    PollChart(chart);
  }
  return pc.keyboard.ReadByte();
}

bool IsPrintKey(int code) {
  return code == 'P' || code == 'p';
}

// The print step; returns false when the chart is to be left.
bool PrintStep(ChartState& chart) {
  ChartPrinter* printer = chart.printer;
  if (printer == nullptr) return true;
  for (;;) {
    std::optional<std::string> fault = printer->StatusMessage();
    if (!fault) {
      if (printer->Print(chart.ScreenLastColumn, chart.ScreenLastRow) != 0) return true;
      // The output could not be opened or written (a port with no device behind it, say):
      // reported like a fault found by the status test, so that the user can retry.
      fault = printer->FailureMessage();
    }
    for (int i = 0; i < 5; ++i) {
      ShowStatus(chart, " ");
      platform::Pc().Delay(200);
      ShowStatus(chart, *fault);
      platform::Pc().Delay(500);
    }
    ShowStatus(chart, "Please correct and try again.");
    platform::Pc().Delay(2000);
    ShowStatus(chart, StoredChartPrompt());
    int code = WaitForKeyByte(chart);
    if (code == 0) code = WaitForKeyByte(chart);
    if (!IsPrintKey(code)) return false;
  }
}

}  // namespace

void MoveCursor(ChartState& chart, int delta) {
  const ChartLayoutRow& layout = chart.Layout();
  G().SetWriteMode(platform::gfx::kXorPut);
  G().SetColour(platform::gfx::kWhite);
  G().Line(chart.cursorColumn, layout.curveBaseY, chart.cursorColumn, layout.tideMarkBottom);
  chart.cursorColumn += delta;
  G().Line(chart.cursorColumn, layout.curveBaseY, chart.cursorColumn, layout.tideMarkBottom);
  ClearReadout();
  if (chart.cursorColumn > 0 && chart.cursorColumn < chart.ScreenLastColumn - 1) {
    ShowReadout(chart.ColumnTimeLabels[chart.cursorColumn]);
  }
}

ChartResult ChartKeyLoop(ChartState& chart) {
  auto& pc = platform::Pc();
  chart.cursorColumn = chart.ScreenLastColumn - 1;
  G().SetWriteMode(platform::gfx::kXorPut);
  G().SetColour(platform::gfx::kWhite);
  int dx = 0;
  int dy = 0;
  pc.mouse.ReadMotionCounters(dx, dy);
  MouseEventRecord none;
  for (;;) {
    PollChart(chart);
    MouseEventRecord& event = MouseEventReference() != nullptr ? *MouseEventReference() : none;
    if (event.condition == 1) {
      pc.mouse.ReadMotionCounters(dx, dy);
      MoveCursor(chart, dx);
      event.condition = 0;
      continue;
    }
    if (event.condition > 1) return ChartResult::kLeave;
    if (!pc.keyboard.KeyWaiting()) {
      pc.WaitForInput();
      continue;
    }
    const int code = pc.keyboard.ReadByte();
    if (code == 0) {
      switch (WaitForKeyByte(chart)) {
        case platform::key::kLeft:
          if (chart.cursorColumn > 1) MoveCursor(chart, -1);
          break;
        case platform::key::kRight:
          if (chart.cursorColumn < 638) MoveCursor(chart, 1);
          break;
        case platform::key::kCtrlLeft:
          if (chart.cursorColumn > 11) MoveCursor(chart, -10);
          break;
        case platform::key::kCtrlRight:
          if (chart.cursorColumn < 628) MoveCursor(chart, 10);
          break;
        default:
          return ChartResult::kLeave;
      }
    } else if (IsPrintKey(code)) {
      if (!PrintStep(chart)) return ChartResult::kLeave;
    } else if (code == 'T' || code == 't') {
      chart.DisplayState = ToggledView(chart.DisplayState);
      G().ClearDevice();
      chart.ReuseAstronomy = true;
      G().SetWriteMode(platform::gfx::kCopyPut);
      return ChartResult::kRedraw;
    } else {
      return ChartResult::kLeave;
    }
  }
}

}  // namespace marshwick
