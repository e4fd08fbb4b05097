#include "printing/printer_selection_dialogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/printer_tables.h"
#include "date/prediction_date.h"
#include "printing/port_names.h"
#include "printing/printer_selection.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

constexpr int kPageSize = 22;
constexpr int kLastPage = (kPrinterCount - 1) / kPageSize;  // 5
constexpr int kPageColumnStep = 9;
constexpr int kLowestArrowRow = 23;
constexpr int kLeftArrowOffset = 11;
constexpr int kRightArrowOffset = 18;
constexpr std::uint8_t kLeftArrow = 27;
constexpr std::uint8_t kRightArrow = 26;
constexpr int kArrowLit = 0xEE;
constexpr int kArrowDim = 0x6F;

// The frame characters around the titles are the border's joints (0xB4 and 0xC3).
constexpr char kPageTitle[] = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
constexpr char kPageFooter[] = "   More   ";
constexpr char kPortTitle[] =
    "\xB4"
    "Connect to"
    "\xC3";
constexpr char kPortFooter[] =
    "\xB4"
    "ESC Aborts"
    "\xC3";
constexpr int kPortRow = 4;
constexpr char kQueueItem[] = "Printer queue";
constexpr int kPortColumn = 23;

// Shared by all pages of one run: each page reads the page number when it opens, and the
// done flag set by an Escape or a completed choice ends every open page.
struct PrinterMenuState {
  int page = 0;
  bool done = false;
};
PrinterMenuState menuState;

void DrawArrow(int row, int column, std::uint8_t arrow, bool lit) {
  SetCursorPos(row, column);
  PutCell(arrow, lit ? kArrowLit : kArrowDim);
}

// Item i drawn as a plain item, so that the page left behind shows no highlight.
void DrawPlainItem(int slot, int i) {
  const PickList& list = PickListRecord(slot);
  if (i < 0 || i >= list.itemCount) return;
  WindowGoto(list.window, i, 0);
  PutString(list.itemTexts[static_cast<std::size_t>(i)], PickListColours.normal);
}

}  // namespace

std::string PrintFileName(int month, int day) {
  char name[24];
  std::snprintf(name, sizeof name, "F%02d%02d.DAT", month + 1, day);
  return name;
}

void ChoosePrinter(const PredictionDateRecord& date) {
  menuState.page = 0;
  ShowPrinterPage(date);
}

void ShowPrinterPage(const PredictionDateRecord& date) {
  const int p = menuState.page;
  const int first = kPageSize * p;
  const int count = std::min(kPageSize, kPrinterCount - first);
  const int column = kPageColumnStep * p;
  const std::vector<std::string> names(PrinterCatalogue.begin() + first,
                                       PrinterCatalogue.begin() + first + count);

  PickListHandle list(CreatePickList(0, column, kPageTitle, names, kSingleBox));
  if (!list.Valid()) {
    // No room for this page: back to the page before, as with Left.
    if (p > 0) menuState.page = p - 1;
    return;
  }
  WindowFooter(PickListRecord(list.Slot()).window, kPageFooter, Placement::kCentred);
  // The bottom border: row 23 for a full page, 15 for the last one.
  const int arrowRow = std::min(kLowestArrowRow, kPrinterCount + 1 - first);
  DrawArrow(arrowRow, column + kLeftArrowOffset, kLeftArrow, p > 0);
  DrawArrow(arrowRow, column + kRightArrowOffset, kRightArrow, p < kLastPage);

  menuState.done = false;
  int highlight = 0;
  while (!menuState.done) {
    LimitMouseToList(0, column, count, names);
    const int result = RunPickList(list.Slot(), PickFromWithSideways(highlight));
    // The list leaves the cursor on the row of the item it ended on; item i is on row i + 1.
    int row = 0;
    int cursorColumn = 0;
    GetCursorPos(row, cursorColumn);
    highlight = std::clamp(row - 1, 0, count - 1);

    if (result == kPickListEscape) {
      menuState.done = true;
    } else if (result == kPickListRight) {
      if (p < kLastPage) {
        ++menuState.page;
        DrawPlainItem(list.Slot(), highlight);
        ShowPrinterPage(date);  // comes back done, or after Left to run this page again
      }
    } else if (result == kPickListLeft) {
      if (p > 0) {
        menuState.page = p - 1;
        break;
      }
    } else if (result >= 0) {
      menuState.done = ChoosePort(first + result, date) != 0;
    }
  }
}

int ChoosePort(int printer, const PredictionDateRecord& date) {
  // After the described ports, the system's print queue.
  const std::vector<std::string> ports = {
      "LPT1",     "LPT2", "LPT3", "-", "COM1",
      "COM2",     "COM3", "COM4", "-", PrintFileName(date.month, date.day),
      kQueueItem,
  };
  PickListHandle list(CreatePickList(kPortRow, kPortColumn, kPortTitle, ports, kSingleBox));
  if (!list.Valid()) return 0;
  WindowFooter(PickListRecord(list.Slot()).window, kPortFooter, Placement::kCentred);
  LimitMouseToList(kPortRow, kPortColumn, static_cast<int>(ports.size()), ports);
  const int result = RunPickList(list.Slot(), PickFrom(0));
  if (result >= 0) {
    PrinterSelection.printerNumber = static_cast<std::int16_t>(printer);
    PrinterSelection.portName = ports[static_cast<std::size_t>(result)] == kQueueItem
                                    ? std::string(kQueuePortName)
                                    : ports[static_cast<std::size_t>(result)];
  }
  return result + 1;
}

}  // namespace marshwick
