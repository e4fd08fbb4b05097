// The frame step of every chart drawing, the status line, the busy indicator and the cursor
// readout, and the moon summary.
#include <cstdio>
#include <string>

#include "astronomy/astronomy_days.h"
#include "chart/chart_clock.h"
#include "chart/chart_private.h"
#include "chart/tide.h"
#include "date/local_clock.h"
#include "locations/place_database.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

platform::Graphics& G() {
  return platform::Pc().graphics;
}

// The size 58 is the prompt's 57 characters and its terminator, so a prompt of another length
// needs both sizes changed. The terminator is stored as kScrambleOffset itself, which is where
// decoding stops.
constexpr std::array<unsigned char, 58> Scramble(const char (&text)[58]) {
  std::array<unsigned char, 58> stored{};
  for (std::size_t i = 0; i < 58; ++i) {
    stored[i] = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) + kScrambleOffset);
  }
  return stored;
}

constexpr int kReadoutLeft = 573, kReadoutTop = 18, kReadoutRight = 637, kReadoutBottom = 25;
// The middle of the readout box, (573 + 637) / 2 = 605, because the readout is drawn as centred
// text.
constexpr int kReadoutX = 605;

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// The prompt is kept scrambled, like the original's texts.
const std::array<unsigned char, 58> ChartPrompt =
    Scramble("Arrows move cursor, P prints, T toggles, other keys leave");

std::string ChartPromptText() {
  std::string text;
  for (unsigned char c : ChartPrompt) {
    const int plain = c - kScrambleOffset;
    if (plain == 0) break;
    text += static_cast<char>(plain);
  }
  return text;
}

// Hands over all 58 bytes still scrambled, the terminator included; ShowStatus does the decoding.
std::string StoredChartPrompt() {
  return std::string(reinterpret_cast<const char*>(ChartPrompt.data()), ChartPrompt.size());
}

std::string ScrambleText(std::string_view text) {
  std::string stored;
  for (char c : text) stored += static_cast<char>(static_cast<unsigned char>(c) + kScrambleOffset);
  // The scrambled form of a zero byte, which ends the text for ShowStatus's decoding loop.
  stored += static_cast<char>(kScrambleOffset);
  return stored;
}

std::string ChartHeaderText(const ChartInputs& inputs) {
  char header[96];
  std::snprintf(header, sizeof header, "Chart of %s Predictions { %d }",
                PlaceDisplayName(inputs.site.placeName).c_str(), inputs.year);
  return header;
}

std::string ChartDocumentTitle(const ChartInputs& inputs) {
  static const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  char date[48];
  std::snprintf(date, sizeof date, ", %d %s %d", inputs.date.day,
                kMonthNames[inputs.date.month % 12], inputs.year);
  // The place name is converted from CP437 for the document title, while ChartHeaderText passes it
  // on unconverted for drawing on the screen.
  return platform::Cp437ToUtf8(PlaceDisplayName(inputs.site.placeName)) + date;
}

std::string DayCaptionText(std::int64_t clock) {
  const LocalClockReading t = ReadLocalClock(clock);
  char date[64];
  std::snprintf(date, sizeof date, "%s %s %02d %02d:%02d:%02d %4d\n", kWeekdays[t.weekday % 7],
                kMonths[(t.month - 1) % 12], t.day, t.hour, t.minute, t.second, t.year);
  char caption[32];
  // The precision in %10.10s keeps just the weekday, month and day and cuts off the time and year:
  // "Sun Jan 05 00:00:00 ..." becomes "am Sun Jan 05 pm".
  std::snprintf(caption, sizeof caption, "am %10.10s pm", date);
  return caption;
}

void DrawChartFrame(ChartState& chart) {
  ChartFrame(chart, true);
}

// Prepares the scale, the start clock, the day tables and the tide for the column sweep. With draw
// false the same values are computed but the frame, status texts and moon summary are left out, so
// work that later steps rely on must stay outside the draw branches.
void ChartFrame(ChartState& chart, bool draw) {
  using namespace platform::gfx;
  ChooseDisplayMode(chart);
  const ChartLayoutRow& layout = chart.Layout();
  const ChartInputs& inputs = chart.inputs;
  // A tide view of a place without a station falls through to the 0 to 100 scale and leaves
  // localMSL as it was.
  if (chart.DisplayState == ChartView::kTide && inputs.site.tideStation != nullptr) {
    chart.localMSL = TideLocalMSL(*inputs.site.tideStation);
    chart.scaleTop = TideScaleTop(*inputs.site.tideStation, inputs.site.tideHeightRatio);
  } else {
    chart.scaleTop = 100.0F;
  }
  // Must follow the choice of scaleTop: a scaleHeight of 200 over a scaleTop of 100 gives 2 pixels
  // per unit, and DrawScales places its labels with this factor.
  chart.pixelsPerUnit = static_cast<float>(layout.scaleHeight) / chart.scaleTop;
  chart.ActivityCurve.fill(0.0F);
  const std::int64_t start = ChartStartClock(inputs.year, inputs.date.month, inputs.date.day);
  chart.ChartClock = start;

  if (draw) {
    platform::Pc().Delay(500);
    const std::string header = ChartHeaderText(inputs);
    G().SetWriteMode(kCopyPut);
    G().SetColour(kWhite);
    G().SetTextJustify(kCentreText, kTopText);
    SetLabelStyle(chart);
    G().OutTextXY(chart.ScreenLastColumn / 2, 0, header);

    G().SetFillStyle(kEmptyFill, kBlack);
    G().SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
    G().Rectangle(0, chart.DisplayMode == 0 ? 8 : 10, chart.ScreenLastColumn, chart.ScreenLastRow);

    // start + 8 hours is standard midnight of the chosen date, and a day later that of the next.
    // Under daylight saving these read 1:00, still on the same date. DrawHourMark picks an entry
    // with dayIndex & 3, so the array needs its empty first and last entries.
    chart.DayCaption = {"", DayCaptionText(start + 8 * 3600),
                        DayCaptionText(start + 8 * 3600 + 86400), ""};

    SetTextStyleChecked(kTriplexFont, kHorizontalDirection, layout.titleFontSize);
    if (chart.DisplayMode == 0) G().SetUserCharSize(1, 1, 1, 4);
    G().OutTextXY(chart.ScreenLastColumn / 2, chart.DisplayMode == 0 ? 9 : 16,
                  "Marshwick Prediction");
    G().Line(1, layout.bottomRuleY, chart.ScreenLastColumn - 1, layout.bottomRuleY);
    SetLabelStyle(chart);

    ShowStatus(chart, "Performing Astronomy Calculations ...");
  }
  // ChartKeyLoop sets ReuseAstronomy when T switches the view. Place and date are then unchanged,
  // so the day tables already in chart still hold and the slow step is skipped.
  if (!chart.ReuseAstronomy) {
    AstronomyContext astronomy;
    astronomy.dayMemo = chart.astronomyMemo;
    if (chart.blinkDuringAstronomy && draw)
      astronomy.progressHook = [&chart] { ToggleBusyIndicator(chart); };
    // The chart's day tables, from the chosen place and date.
    AstronomyDays days;
    ComputeAstronomyDays(astronomy, inputs.site, inputs.date, inputs.year, start, days);
    chart.DayEvents = days.events;
    chart.MoonIllumination = days.illumination;
    chart.MoonNearness = days.nearness;
  }
  // Reads MoonIllumination and MoonNearness, so it has to come after the day tables are filled or
  // kept.
  if (draw) DrawMoonSummary(chart);
  if (chart.DisplayState == ChartView::kTide) {
    if (draw) ShowStatus(chart, "Calculating Oceanographics and Plotting ...");
    PrepareTide(inputs, chart.tide);
  } else if (draw) {
    ShowStatus(chart, "Calculating Predictions ...");
  }
  if (draw) {
    G().SetColour(kYellow);
    G().Line(1, layout.tideMarkBottom, chart.ScreenLastColumn - 1, layout.tideMarkBottom);
  }
}

// Shows plain or scrambled text in the status line. It leaves the write mode at kCopyPut and the
// colour at light red, so a caller that draws with XOR must set both again, as MoveCursor does.
void ShowStatus(ChartState& chart, std::string_view text) {
  PollChart(chart);
  std::string shown(text);
  // A first byte above 'z' marks the text as scrambled, so plain text must not begin with such a
  // byte. Decoding ends at the stored terminator or after 80 characters.
  if (!text.empty() && static_cast<unsigned char>(text[0]) > 'z') {
    shown.clear();
    for (std::size_t i = 0; i < text.size() && shown.size() < 80; ++i) {
      const int plain = static_cast<unsigned char>(text[i]) - kScrambleOffset;
      if (plain == 0) break;
      shown += static_cast<char>(plain);
    }
  }
  const ChartLayoutRow& layout = chart.Layout();
  G().SetWriteMode(platform::gfx::kCopyPut);
  // Wipes the previous message, which is why PrintStep can blink a fault by showing a single
  // space. The bar stays one column inside each side of the frame.
  G().Bar(1, layout.statusTop, chart.ScreenLastColumn - 1, layout.statusBottom);
  G().SetColour(platform::gfx::kLightRed);
  G().OutTextXY(chart.ScreenLastColumn / 2, layout.statusTop, shown);
}

void ClearReadout() {
  G().Bar(kReadoutLeft, kReadoutTop, kReadoutRight, kReadoutBottom);
}

// Draws in whatever colour, write mode and justification are current; callers clear the box first,
// or know it to be empty.
void ShowReadout(std::string_view text) {
  G().OutTextXY(kReadoutX, kReadoutTop, text);
}

// Each call flips the indicator, so repeated calls from the astronomy progress hook make "Working"
// blink.
void ToggleBusyIndicator(ChartState& chart) {
  PollChart(chart);
  G().SetColour(platform::gfx::kWhite);
  if (chart.busyShown) {
    ClearReadout();
    chart.busyShown = false;
  } else {
    ShowReadout("Working");
    chart.busyShown = true;
  }
}

// Resets the flag alone and leaves the pixels, so the next toggle draws the word instead of
// clearing the box.
void ResetBusyIndicator(ChartState& chart) {
  chart.busyShown = false;
}

// Days 1 and 2 are each compared with the day before and after, so entries 0 to 3 must be filled.
// The comparisons are strict: two equal neighbouring days give neither FULL nor NEW. Illuminations
// of 97, 99, 98 and 95 give "FULL and 99%" for day 1 and a bare "98%" for day 2.
std::string MoonSummaryText(const ChartState& chart) {
  const auto& MoonIllumination = chart.MoonIllumination;
  const auto& MoonNearness = chart.MoonNearness;
  std::string prefix[3];
  for (int k = 1; k <= 2; ++k) {
    const float i = MoonIllumination[k];
    if (i > MoonIllumination[k - 1] && i > MoonIllumination[k + 1]) {
      prefix[k] = "FULL and ";
    } else if (i < MoonIllumination[k - 1] && i < MoonIllumination[k + 1]) {
      prefix[k] = "NEW and ";
    }
    // Nearness is judged apart from illumination and appended, so a day can read "FULL and nearest
    // and ".
    const float n = MoonNearness[k];
    if (n > MoonNearness[k - 1] && n > MoonNearness[k + 1]) {
      prefix[k] += "nearest and ";
    } else if (n < MoonNearness[k - 1] && n < MoonNearness[k + 1]) {
      prefix[k] += "farthest and ";
    }
  }
  char text[128];
  // The casts drop the fraction, so 99.7 shows as 99. \xB3 is the CP437 vertical bar, and the
  // space after it ends the hex escape.
  std::snprintf(text, sizeof text,
                "Moon is %s%2d%% illuminated   \xB3   Moon is %s%2d%% illuminated",
                prefix[1].c_str(), static_cast<int>(MoonIllumination[1]), prefix[2].c_str(),
                static_cast<int>(MoonIllumination[2]));
  return text;
}

void DrawMoonSummary(ChartState& chart) {
  using namespace platform::gfx;
  const std::string text = MoonSummaryText(chart);
  G().SetColour(kLightMagenta);
  if (chart.DisplayMode == 0) G().SetUserCharSize(3, 2, 3, 4);
  G().SetTextJustify(kCentreText, kTopText);
  G().OutTextXY(chart.ScreenLastColumn / 2, chart.Layout().moonSummaryY, text);
  // Puts the width back to 1/1 after the 3/2 used for the summary, so that later text in this mode
  // isn't widened.
  if (chart.DisplayMode == 0) G().SetUserCharSize(1, 1, 3, 4);
}

}  // namespace marshwick
