// The chart's key loop: the cursor and its time readout, printing, the display toggle, and
// leaving.
#include "chart/chart.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "shell/text_screen.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

ChartPrinter& Printer() {
  static ChartPrinter printer;
  return printer;
}

int cursorColumn = 638;

// The next key byte, waiting for it; a break request abandons the chart.
int WaitForKeyByte() {
  auto& pc = platform::Pc();
  while (!pc.keyboard.KeyWaiting()) {
    pc.WaitForInput();
    PollChart();
  }
  return pc.keyboard.ReadByte();
}

bool IsPrintKey(int code) {
  return code == 'P' || code == 'p';
}

// The print step; returns false when the chart is to be left.
bool PrintStep() {
  ChartPrinter& printer = Printer();
  if (!printer.getPrinterStatusMessage || !printer.printChart) return true;
  for (;;) {
    std::optional<std::string> fault = printer.getPrinterStatusMessage();
    if (!fault) {
      if (printer.printChart() != 0) return true;
      // The output could not be opened or written (a port with no device behind it, say):
      // reported like a fault found by the status test, so that the user can retry.
      fault = printer.printFailureMessage ? printer.printFailureMessage() : "I/O ERROR";
    }
    for (int i = 0; i < 5; ++i) {
      ShowStatus(" ");
      platform::Pc().Delay(200);
      ShowStatus(*fault);
      platform::Pc().Delay(500);
    }
    ShowStatus("Please correct and try again.");
    platform::Pc().Delay(2000);
    ShowStatus(StoredChartPrompt());
    int code = WaitForKeyByte();
    if (code == 0) code = WaitForKeyByte();
    if (!IsPrintKey(code)) return false;
  }
}

}  // namespace

void SetChartPrinter(ChartPrinter printer) {
  Printer() = std::move(printer);
}

int CursorColumn() {
  return cursorColumn;
}

void MoveCursor(int delta) {
  const ChartLayoutRow& layout = Layout();
  G().SetWriteMode(platform::gfx::kXorPut);
  G().SetColour(platform::gfx::kWhite);
  G().Line(cursorColumn, layout.curveBaseY, cursorColumn, layout.tideMarkBottom);
  cursorColumn += delta;
  G().Line(cursorColumn, layout.curveBaseY, cursorColumn, layout.tideMarkBottom);
  ClearReadout();
  if (cursorColumn > 0 && cursorColumn < ScreenLastColumn - 1) {
    ShowReadout(ColumnTimeLabels[cursorColumn]);
  }
}

ChartResult ChartKeyLoop() {
  auto& pc = platform::Pc();
  cursorColumn = ScreenLastColumn - 1;
  G().SetWriteMode(platform::gfx::kXorPut);
  G().SetColour(platform::gfx::kWhite);
  int dx = 0;
  int dy = 0;
  pc.mouse.ReadMotionCounters(dx, dy);
  MouseEventRecord none;
  for (;;) {
    PollChart();
    MouseEventRecord& event = MouseEventReference() != nullptr ? *MouseEventReference() : none;
    if (event.condition == 1) {
      pc.mouse.ReadMotionCounters(dx, dy);
      MoveCursor(dx);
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
      switch (WaitForKeyByte()) {
        case platform::key::kLeft:
          if (cursorColumn > 1) MoveCursor(-1);
          break;
        case platform::key::kRight:
          if (cursorColumn < 638) MoveCursor(1);
          break;
        case platform::key::kCtrlLeft:
          if (cursorColumn > 11) MoveCursor(-10);
          break;
        case platform::key::kCtrlRight:
          if (cursorColumn < 628) MoveCursor(10);
          break;
        default:
          return ChartResult::kLeave;
      }
    } else if (IsPrintKey(code)) {
      if (!PrintStep()) return ChartResult::kLeave;
    } else if (code == 'T' || code == 't') {
      DisplayState ^= 1;
      G().ClearDevice();
      ReuseAstronomy = true;
      G().SetWriteMode(platform::gfx::kCopyPut);
      return ChartResult::kRedraw;
    } else {
      return ChartResult::kLeave;
    }
  }
}

}  // namespace marshwick
