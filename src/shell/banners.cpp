/*
 * Composes the main screen's one-line texts from the place, the date and the printer selection,
 * and draws each in its own double-framed box. The text functions only build strings; the drawing
 * functions pass them to DrawBanner, which clears a band of three rows and centres the box in it.
 * A redraw therefore replaces the old banner whatever its length. The information screen stands
 * apart, in a window that stays until a key is read.
 */
#include "shell/banners.h"

#include <cstdio>

#include "data/printer_tables.h"
#include "date/date_selection.h"
#include "locations/place_database.h"
#include "platform/machine.h"
#include "printing/printer_selection.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

// In PC text attributes the high digit is the background and the low digit the text colour. The
// main loop clears the screen with 0x1E too; with another value here the cleared bands would show
// as stripes.
constexpr int kMainAttribute = 0x1E;
constexpr int kBannerTextAttribute = 0x6F;
constexpr int kLabelAttribute = 0x1F;

// ShowInformation prints the entries one after another and adds no line breaks, so an entry that
// others follow needs its own newline.
const char* const kInformation[] = {
    "                   Welcome to Marshwick Prediction\n",
    " program finds and graphically displays astronomic data needed to predict\n",
    " optimum wildlife activity times. Location, month and day can be changed.\n",
    "       See the accompanying READ.ME file for more operating details.\n",
    " Areas under the lower curve indicate predicted game activity. Higher is\n",
    " better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,\n",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB.\n",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,\n",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the\n",
    " graphics display, will format the display for the printer and send it to\n",
    " the selected output. A 'T' toggles the display. Each state has a version.\n",
    "                           Good Luck Fishin' !",
};

void WriteAt(int row, int column, std::string_view text, int attribute) {
  SetCursorPos(row, column);
  PutString(text, attribute);
}

}  // namespace

void DrawBanner(std::string_view text, int row) {
  const int n = static_cast<int>(text.size());
  // Columns 1 to 78 only, so that the main screen's frame in columns 0 and 79 survives.
  for (int r = row - 1; r <= row + 1; ++r) {
    SetCursorPos(r, 1);
    PutCellRepeat(' ', kMainAttribute, 78);
  }
  SetTextAttr(kMainAttribute);
  // With 20 characters the text takes columns 30 to 49 and the box edges 29 and 50; with 21, 29 to
  // 49 between 28 and 50. Up to 76 characters keep the box inside the screen's frame.
  const int k = (80 - n) / 2;
  DrawBox(row - 1, k - 1, row + 1, (n + 80) / 2, kDoubleAcrossBox);
  WriteAt(row, k, text, kBannerTextAttribute);
}

std::string PlaceDateBannerText(const CurrentSite& site, const PredictionDateState& date) {
  char text[128];
  std::snprintf(text, sizeof text, " \x10 Predictions for %s on %s %d, %d \x11 ",
                PlaceDisplayName(site.placeName).c_str(), MonthNames[date.PredictionDate.month],
                date.PredictionDate.day, date.year);
  return text;
}

std::string AreaBannerText(const CurrentSite& site) {
  return " " + site.areaName + ", " + std::string(STATE_NAME) + " ";
}

std::string LocationBannerText(const CurrentSite& site) {
  char text[96];
  // Coordinates are packed as degrees times 100 plus minutes: 4507 prints as 45 degrees and 07
  // minutes.
  std::snprintf(text, sizeof text, " Located %d\xF8%02d' N, %d\xF8%02d' W; Time Zone %d ",
                site.latitude / 100, site.latitude % 100, site.longitude / 100,
                site.longitude % 100, site.timeZone);
  return text;
}

std::string WindowTitleText(const CurrentSite& site, const PredictionDateState& date) {
  char text[128];
  std::snprintf(text, sizeof text, "Marshwick: %s, %s %d, %d",
                PlaceDisplayName(site.placeName).c_str(), MonthNames[date.PredictionDate.month],
                date.PredictionDate.day, date.year);
  return text;
}

void DrawPlaceDateBanners(const CurrentSite& site, const PredictionDateState& date) {
  platform::Pc().SetTitle(WindowTitleText(site, date));
  DrawBanner(PlaceDateBannerText(site, date), 2);
  DrawBanner(AreaBannerText(site), 5);
  DrawBanner(LocationBannerText(site), 22);
  // The labels come after the banner on row 22, whose clearing of rows 21 to 23 would wipe them.
  WriteAt(22, 2, "Version:", kMainAttribute);
  WriteAt(22, 70, "Release:", kMainAttribute);
  WriteAt(23, 2, STATE_NAME, kLabelAttribute);
  WriteAt(23, 72, "'H'", kLabelAttribute);
}

void DrawPrinterBanner() {
  const int number = PrinterSelection.printerNumber;
  // Returning here leaves rows 18 to 20 as they were.
  if (number < 0 || number >= kPrinterCount) return;
  std::string printer(PrinterCatalogue[static_cast<std::size_t>(number)]);
  const std::string& port = PrinterSelection.portName;
  while (!printer.empty() && printer.back() == ' ') printer.pop_back();
  DrawBanner(" \x10 Printer output styled for " + printer + " \xAF " + port + " \x11 ", 19);
}

void ShowInformation() {
  SetTextAttr(kLabelAttribute);
  const int window = OpenWindow(1, 1, 23, 78, kSingleBox);
  if (window < 0) return;
  for (const char* line : kInformation) WindowPrint(window, line);
  WindowFooter(window, "<<< Strike a key when ready to proceed >>>", Placement::kCentred);
  ReadKey(false);
  CloseWindow(window);
}

}  // namespace marshwick
