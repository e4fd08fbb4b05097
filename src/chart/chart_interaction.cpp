// The chart's key loop: the cursor and its time readout, printing, the display toggle, and
// leaving.
#include <vector>

#include "chart/chart.h"
#include "chart/chart_private.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

// The cursor's columns, inside the frame (whose columns are 0 and kChartColumns - 1); Ctrl
// with an arrow moves it a leap of ten columns.
constexpr int kFirstCursorColumn = 1;
constexpr int kLastCursorColumn = kChartColumns - 2;
constexpr int kCursorLeap = 10;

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

enum class PrintOutcome { kPrinted, kFailed, kLeave };

// The print step. A fault found by the status test is blinked in the status line and P
// retries; any other key leaves. A print that fails after that gives its reason in failure.
PrintOutcome PrintStep(ChartState& chart, std::string& failure) {
  ChartPrinter* printer = chart.printer;
  if (printer == nullptr) return PrintOutcome::kPrinted;
  for (;;) {
    const std::optional<std::string> fault = printer->StatusMessage();
    if (!fault) {
      printer->SetDocumentTitle(ChartDocumentTitle(chart.inputs));
      if (printer->Print(chart.ScreenLastColumn, chart.ScreenLastRow, chart.inputs.year) != 0) {
        return PrintOutcome::kPrinted;
      }
      failure = printer->FailureMessage();
      return PrintOutcome::kFailed;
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
    if (!IsPrintKey(code)) return PrintOutcome::kLeave;
  }
}

// A short note over the chart's top line (the title above the frame), which the next key
// takes away again, leaving the chart as it was.
class TopLineNote {
 public:
  void Show(ChartState& chart, const std::string& text) {
    Hide();
    chart_ = &chart;
    rows_ = chart.DisplayMode == 0 ? 8 : 10;  // the frame's top edge
    columns_ = chart.ScreenLastColumn + 1;
    saved_.resize(static_cast<std::size_t>(rows_ * columns_));
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < columns_; ++x) saved_[Index(x, y)] = G().GetPixel(x, y);
    }
    Write(text, platform::gfx::kLightRed);
  }
  void Hide() {
    if (chart_ == nullptr) return;
    // The title is written again as the frame writes it, and its pixels made exactly those
    // the line had.
    Write(ChartHeaderText(chart_->inputs), platform::gfx::kWhite);
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < columns_; ++x) G().PutPixel(x, y, saved_[Index(x, y)]);
    }
    saved_.clear();
    chart_ = nullptr;
  }

 private:
  static constexpr std::size_t kLongest = 78;  // characters that fit the line

  void Write(const std::string& text, int colour) {
    G().SetWriteMode(platform::gfx::kCopyPut);
    G().Bar(0, 0, chart_->ScreenLastColumn, rows_ - 1);
    G().SetColour(colour);
    G().SetTextJustify(platform::gfx::kCentreText, platform::gfx::kTopText);
    SetLabelStyle(*chart_);
    G().OutTextXY(chart_->ScreenLastColumn / 2, 0, text.substr(0, kLongest));
    // The key loop draws the cursor in white with XOR.
    G().SetWriteMode(platform::gfx::kXorPut);
    G().SetColour(platform::gfx::kWhite);
  }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * columns_ + x); }

  ChartState* chart_ = nullptr;
  std::vector<int> saved_;
  int rows_ = 0;
  int columns_ = 0;
};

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
  TopLineNote note;
  for (;;) {
    PollChart(chart);
    MouseEventRecord& event = MouseEventReference() != nullptr ? *MouseEventReference() : none;
    if (event.condition == platform::mouse_event::kMoved) {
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
    note.Hide();  // the next key takes a failed print's note away, and does what it does
    const int code = pc.keyboard.ReadByte();
    if (code == 0) {
      switch (WaitForKeyByte(chart)) {
        case platform::key::kLeft:
          if (chart.cursorColumn > kFirstCursorColumn) MoveCursor(chart, -1);
          break;
        case platform::key::kRight:
          if (chart.cursorColumn < kLastCursorColumn) MoveCursor(chart, 1);
          break;
        case platform::key::kCtrlLeft:
          if (chart.cursorColumn > kFirstCursorColumn + kCursorLeap) {
            MoveCursor(chart, -kCursorLeap);
          }
          break;
        case platform::key::kCtrlRight:
          if (chart.cursorColumn < kLastCursorColumn - kCursorLeap) MoveCursor(chart, kCursorLeap);
          break;
        default:
          return ChartResult::kLeave;
      }
    } else if (IsPrintKey(code)) {
      std::string failure;
      const PrintOutcome outcome = PrintStep(chart, failure);
      if (outcome == PrintOutcome::kLeave) return ChartResult::kLeave;
      if (outcome == PrintOutcome::kFailed) note.Show(chart, "Print failed: " + failure);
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
