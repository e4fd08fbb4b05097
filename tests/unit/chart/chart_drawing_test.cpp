#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "chart/chart_clock.h"
#include "chart/chart_private.h"
#include "locations/place_database.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_ending.h"
#include "support/chart_fixture.h"
#include "support/default_zone.h"
#include "support/scripted_front_end.h"

namespace marshwick {
namespace {

using platform::GraphicsAdapter;
namespace gfx = platform::gfx;

using ChartGraphics = testing::ChartTest;
using ChartDrawing = testing::ChartTest;
using ChartBreak = testing::ChartTest;

int Pixel(int x, int y) {
  return platform::Pc().graphics.GetPixel(x, y);
}

// Chooses a place and a date and opens the chart's graphics on an adapter.
void OpenChartFor(ChartState& chart, int region, int area, int place, int month, int day,
                  GraphicsAdapter adapter = GraphicsAdapter::kVga) {
  platform::Pc().graphics.SetAdapter(adapter);
  chart.inputs = testing::ChartOf(region, area, place, month, day);
  chart.ReuseAstronomy = false;
  OpenChartGraphics(chart);
}

TEST(DisplayMode, ComesFromTheLastRowIndex) {
  struct Case {
    int lastRow, mode;
  };
  for (const Case c : {Case{199, 0}, Case{349, 1}, Case{350, 1}, Case{351, 2}, Case{479, 2}}) {
    EXPECT_EQ(DisplayModeForLastRow(c.lastRow), c.mode) << c.lastRow;
  }
}

TEST_F(ChartGraphics, TheInitialStateFollowsTheKindOfPlace) {
  struct Case {
    int region, area, place, state;
  };
  const Case cases[] = {{0, 0, 0, 0}, {7, 4, 6, 3}};
  for (const Case& c : cases) {
    testing::ScriptedFrontEnd fe;
    OpenChartFor(chart, c.region, c.area, c.place, 5, 21);
    EXPECT_EQ(static_cast<int>(chart.DisplayState), c.state);
    EXPECT_TRUE(platform::Pc().video.GraphicsMode());
    CloseChartGraphics();
    EXPECT_FALSE(platform::Pc().video.GraphicsMode());
  }
}

TEST_F(ChartDrawing, TheBandsTheirRowsAndTheCurveBaseline) {
  testing::ScriptedFrontEnd fe;
  std::string error;
  OpenChartFor(chart, 0, 0, 0, 5, 21);
  CloseChartGraphics();
  ASSERT_TRUE(DrawChartForBatch(chart, chart.inputs, 1, error))
      << error;  // no ranking drawn over the curve
  const ChartLayoutRow& layout = chart.Layout();
  // At noon of the chosen date (column 81 + 120 - 10 on the daylight-saving clock) the Sun is up.
  const int noon = 71 + 120;
  for (int y = layout.sunBandTop; y <= layout.sunBandBottom; ++y) {
    EXPECT_EQ(Pixel(noon, y), gfx::kLightRed) << y;
  }
  EXPECT_NE(Pixel(noon, layout.sunBandTop - 1), gfx::kLightRed);
  // The curve starts and ends on its baseline.
  EXPECT_EQ(Pixel(1, layout.curveBaseY), gfx::kWhite);
  EXPECT_EQ(chart.ActivityCurve[638], 0.0F);
  // Somewhere the moon band is drawn in yellow between its rows.
  int moonColumns = 0;
  for (int x = 1; x < 638; ++x) moonColumns += Pixel(x, layout.moonBandTop + 2) == gfx::kYellow;
  EXPECT_GT(moonColumns, 100);
  CloseChartGraphics();
}

TEST_F(ChartDrawing, TheCurveInXorModeInvertsWhatItCrossesOnce) {
  testing::ScriptedFrontEnd fe;
  OpenChartFor(chart, 7, 4, 6, 5, 21);
  ChooseDisplayMode(chart);
  auto& g = platform::Pc().graphics;
  g.ClearDevice();
  chart.DisplayState = ChartView::kTide;
  const int base = chart.Layout().curveBaseY;
  chart.ActivityCurve.fill(10.0F);
  chart.ActivityCurve[1] = 0.0F;
  const int y = base - 10;
  for (int x = 100; x <= 110; ++x) g.PutPixel(x, y, gfx::kLightBlue);
  PlotActivityCurve(chart);
  EXPECT_EQ(Pixel(105, y), gfx::kLightBlue ^ gfx::kWhite);
  EXPECT_EQ(Pixel(200, y), gfx::kWhite);
  EXPECT_EQ(Pixel(638, y), 0);  // the last point is left as it was
  // In COPY mode the curve paints over what it crosses.
  g.ClearDevice();
  for (int x = 100; x <= 110; ++x) g.PutPixel(x, y, gfx::kLightBlue);
  chart.DisplayState = ChartView::kFreshwaterRanking;
  PlotActivityCurve(chart);
  EXPECT_EQ(Pixel(105, y), gfx::kWhite);
  CloseChartGraphics();
}

TEST_F(ChartDrawing, CgaShowsEveryColourAsTheForeground) {
  testing::ScriptedFrontEnd fe;
  std::string error;
  OpenChartFor(chart, 7, 4, 6, 5, 21, GraphicsAdapter::kCga);
  CloseChartGraphics();
  ASSERT_TRUE(DrawChartForBatch(chart, chart.inputs, -1, error)) << error;
  EXPECT_EQ(chart.DisplayMode, 0);
  EXPECT_EQ(chart.ScreenLastRow, 199);
  for (std::uint8_t p : platform::Pc().graphics.Pixels()) ASSERT_LE(p, 1);
  CloseChartGraphics();
}

TEST_F(ChartDrawing, ABatchStateMustSuitThePlace) {
  testing::ScriptedFrontEnd fe;
  std::string error;
  OpenChartFor(chart, 0, 0, 0, 5, 21);
  CloseChartGraphics();
  EXPECT_FALSE(DrawChartForBatch(chart, chart.inputs, 3, error));
  EXPECT_NE(error.find("inland"), std::string::npos);
  EXPECT_FALSE(platform::Pc().graphics.IsOpen());
}

// The ink of a band's text rows, column by column: one bit per row, set for a lit pixel of
// a word on the black background or a black pixel of a time on the band.
std::vector<int> InkColumns(const ChartState& chart, bool onBand, int top) {
  std::vector<int> columns(static_cast<std::size_t>(chart.ScreenLastColumn + 1));
  for (int x = 0; x <= chart.ScreenLastColumn; ++x) {
    for (int y = top; y < top + 12; ++y) {
      if ((Pixel(x, y) == 0) == onBand) columns[static_cast<std::size_t>(x)] |= 1 << (y - top);
    }
  }
  return columns;
}

// The columns from the first to the last with ink.
std::vector<int> Inked(const std::vector<int>& columns) {
  auto first = columns.begin();
  while (first != columns.end() && *first == 0) ++first;
  auto last = columns.end();
  while (last != first && *(last - 1) == 0) --last;
  return {first, last};
}

// A band text that would be cut at the screen's edge is moved inward whole: "20:21" never
// shows as "0:21", " 7:18" never as " 7", and a "Rise" beside a band that begins near the
// left edge leaves the frame's first column alone.
TEST_F(ChartDrawing, BandTextsNearTheEdgesStayWhole) {
  struct Case {
    const char* name;
    bool moon;         // moon or sun texts
    bool onBand;       // a black time on the band, or a coloured word
    int edge, middle;  // the stretch's start or end near the edge, and mid-screen
  };
  const Case cases[] = {
      {"a moonset time near the left edge", true, true, 20, 320},
      {"a sunrise time near the right edge", false, true, 630, 320},
      {"a moonrise word near the left edge", true, false, 14, 320},
      {"a moonset word near the right edge", true, false, 630, 320},
      {"a sunrise word near the left edge", false, false, 40, 320},
  };
  for (GraphicsAdapter adapter : {GraphicsAdapter::kVga, GraphicsAdapter::kCga}) {
    for (const Case& c : cases) {
      std::vector<int> ink[2];
      for (int i = 0; i < 2; ++i) {
        testing::ScriptedFrontEnd fe;
        OpenChartFor(chart, 0, 0, 0, 5, 21, adapter);
        ChooseDisplayMode(chart);
        platform::Graphics& g = platform::Pc().graphics;
        g.SetTextJustify(gfx::kCentreText, gfx::kTopText);
        SetLabelStyle(chart);
        const ChartLayoutRow& layout = chart.Layout();
        const int at = i == 0 ? c.edge : c.middle;
        chart.DayEvents[1] = {7.3, 20.35, 7.3, 20.35};  // 7:18 and 20:21
        const int top = c.moon ? layout.moonTextY : layout.sunTextY;
        if (c.onBand) {
          // The band under the times, across the whole screen.
          g.SetColour(gfx::kYellow);
          g.Bar(0, top - 2, chart.ScreenLastColumn, top + 12);
        }
        // Each case shows one event's texts; the other event lies far beyond the screen.
        constexpr int kFar = 2000;
        const bool left = c.edge < 320;
        if (c.moon && c.onBand) {
          DrawMoonTimes(chart, -kFar, 1, at, 1);
        } else if (c.moon) {
          DrawMoonWords(chart, left ? at : -kFar, 1, left ? kFar : at, 1);
        } else {
          DrawSunTexts(chart, at, kFar, 1);
        }
        ink[i] = InkColumns(chart, c.onBand, top);
        // Nothing on the frame's columns.
        EXPECT_EQ(ink[i].front(), 0) << c.name;
        EXPECT_EQ(ink[i].back(), 0) << c.name;
        if (!c.onBand) {
          // A word's time is drawn over it where they meet: compare its outer side only.
          ink[i] = Inked(ink[i]);
          const std::size_t keep = std::min<std::size_t>(ink[i].size(), 8);
          ink[i] = left ? std::vector<int>(ink[i].begin(), ink[i].begin() + keep)
                        : std::vector<int>(ink[i].end() - keep, ink[i].end());
        } else {
          ink[i] = Inked(ink[i]);
        }
        CloseChartGraphics();
      }
      EXPECT_FALSE(ink[1].empty()) << c.name;
      EXPECT_EQ(ink[0], ink[1]) << c.name << " on adapter " << static_cast<int>(adapter);
    }
  }
}

// No two texts of a band overlap, and none is cut at the frame: the crowded charts where a
// moved moonset's word met the next moonrise's ("17:28 SeRise", 2 September at Neah Bay),
// and where a word moved inward lay under its time ("Ri", 21 June at Toke Point), on every
// adapter. A word is shortened or left out where it has no room; the times all stay.
TEST_F(ChartDrawing, NoTwoTextsOfABandOverlap) {
  struct Case {
    int region, area, place, month, day;
  };
  const Case cases[] = {
      {7, 7, 6, 8, 2},    // Neah Bay, 2 September
      {7, 8, 6, 5, 21},   // Toke Point, 21 June
      {0, 1, 16, 9, 30},  // the clocks go back
      {0, 1, 16, 3, 3},   // they go forward
  };
  for (GraphicsAdapter adapter :
       {GraphicsAdapter::kVga, GraphicsAdapter::kEga, GraphicsAdapter::kCga}) {
    for (const Case& c : cases) {
      const std::string name = std::to_string(c.region) + "," + std::to_string(c.area) + "," +
                               std::to_string(c.place) + " " + std::to_string(c.month + 1) + "-" +
                               std::to_string(c.day) + " adapter " +
                               std::to_string(static_cast<int>(adapter));
      testing::ScriptedFrontEnd fe;
      std::string error;
      OpenChartFor(chart, c.region, c.area, c.place, c.month, c.day, adapter);
      CloseChartGraphics();
      ASSERT_TRUE(DrawChartForBatch(chart, chart.inputs, -1, error)) << error;
      std::size_t times = 0;
      for (const std::vector<BandText>& row : chart.bandTexts) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          times += row[i].word ? 0 : 1;
          if (row[i].right > 0 && row[i].left <= chart.ScreenLastColumn) {
            EXPECT_GE(row[i].left, 1) << name << " " << row[i].text;
            EXPECT_LE(row[i].right, chart.ScreenLastColumn) << name << " " << row[i].text;
          }
          for (std::size_t j = i + 1; j < row.size(); ++j) {
            EXPECT_FALSE(row[i].left < row[j].right && row[j].left < row[i].right)
                << name << ": [" << row[i].left << "," << row[i].right << ") " << row[i].text
                << " and [" << row[j].left << "," << row[j].right << ") " << row[j].text;
          }
        }
      }
      EXPECT_GE(times, 6U) << name;  // the sun's four times and the moon's
      CloseChartGraphics();
    }
  }
}

// A time moved inward stands partly beside its narrow band: the band's colour is laid under
// the whole text, so that no digit is black on black ("20:21" read as "20:2" on 9 June). A
// time that stays where it was gets nothing laid under it.
TEST_F(ChartDrawing, TimesMovedInwardHaveTheirBandUnderThem) {
  struct Case {
    const char* name;
    bool moon;
    int at;      // the stretch's end (moon) or start (sun)
    bool moved;  // the time must move inward
  };
  const Case cases[] = {
      {"a moonset time near the left edge", true, 20, true},
      {"a moonset time mid-screen", true, 320, false},
      {"a sunrise time near the right edge", false, 630, true},
  };
  for (const Case& c : cases) {
    testing::ScriptedFrontEnd fe;
    OpenChartFor(chart, 0, 0, 0, 5, 21, GraphicsAdapter::kVga);
    ChooseDisplayMode(chart);
    platform::Graphics& g = platform::Pc().graphics;
    g.SetTextJustify(gfx::kCentreText, gfx::kTopText);
    SetLabelStyle(chart);
    const ChartLayoutRow& layout = chart.Layout();
    chart.DayEvents[1] = {7.3, 20.35, 7.3, 20.35};  // 7:18 and 20:21
    constexpr int kFar = 2000;
    if (c.moon) {
      DrawMoonTimes(chart, -kFar, 1, c.at, 1);
    } else {
      DrawSunTexts(chart, c.at, kFar, 1);
    }
    const int top = c.moon ? layout.moonTextY : layout.sunTextY;
    const int bandTop = c.moon ? layout.moonBandTop : layout.sunBandTop;
    const std::vector<int> ink = InkColumns(chart, false, top);
    int first = 0;
    while (first <= chart.ScreenLastColumn && ink[static_cast<std::size_t>(first)] == 0) ++first;
    if (c.moved) {
      ASSERT_LE(first, chart.ScreenLastColumn) << c.name;
      // From the band's colour on, the text's columns carry it at the band's top row.
      int coloured = 0;
      for (int x = 0; x <= chart.ScreenLastColumn; ++x) coloured += Pixel(x, bandTop) != 0;
      EXPECT_GE(coloured, g.TextWidth(c.moon ? "20:21" : " 7:18") - 1) << c.name;
    } else {
      EXPECT_GT(first, chart.ScreenLastColumn) << c.name << ": nothing is laid under it";
    }
    CloseChartGraphics();
  }
}

TEST(ChartFrame, MoonSummaryAndCaptions) {
  const auto state = std::make_unique<ChartState>();
  ChartState& chart = *state;
  chart.MoonIllumination = {40.0F, 45.9F, 57.2F, 60.0F};
  chart.MoonNearness = {0.5F, 0.5F, 0.5F, 0.5F};
  EXPECT_EQ(MoonSummaryText(chart), "Moon is 45% illuminated   \xB3   Moon is 57% illuminated");
  chart.MoonIllumination = {90.0F, 97.4F, 95.0F, 90.0F};
  chart.MoonNearness = {0.2F, 0.1F, 0.3F, 0.2F};
  EXPECT_EQ(MoonSummaryText(chart),
            "Moon is FULL and farthest and 97% illuminated   \xB3   "
            "Moon is nearest and 95% illuminated");
  chart.MoonIllumination = {5.0F, 1.0F, 1.0F, 5.0F};  // equal neighbours: neither NEW day
  EXPECT_EQ(MoonSummaryText(chart).find("NEW"), std::string::npos);
  testing::DefaultZone zone;
  EXPECT_EQ(DayCaptionText(ChartStartClock(PREDICTION_YEAR, 0, 3) + 8 * 3600), "am Mon Jan 03 pm");
}

TEST(ChartFrame, TheHeaderAndCaptionsShowTheChosenYear) {
  struct Case {
    int year, month, day;
    const char* header;
    const char* caption;
  };
  const Case cases[] = {
      {1994, 0, 3, "Chart of Seattle Predictions { 1994 }", "am Mon Jan 03 pm"},
      {2026, 0, 3, "Chart of Seattle Predictions { 2026 }", "am Sat Jan 03 pm"},
      {2024, 1, 29, "Chart of Seattle Predictions { 2024 }", "am Thu Feb 29 pm"},
      {2099, 11, 31, "Chart of Seattle Predictions { 2099 }", "am Thu Dec 31 pm"},
      {1901, 0, 1, "Chart of Seattle Predictions { 1901 }", "am Tue Jan 01 pm"},
  };
  ChartInputs inputs;
  inputs.site.placeName = "Seattle";
  for (const Case& c : cases) {
    inputs.year = c.year;
    EXPECT_EQ(ChartHeaderText(inputs), c.header);
    EXPECT_EQ(DayCaptionText(ChartStartClock(c.year, c.month, c.day) + 8 * 3600), c.caption)
        << c.year;
  }
}

TEST(ChartFrame, ThePromptIsStoredScrambled) {
  EXPECT_EQ(ChartPromptText().size(), 57u);
  EXPECT_GT(ChartPrompt[0], 'z');
  EXPECT_EQ(ChartPrompt[57], kScrambleOffset);
  EXPECT_EQ(ScrambleText(ChartPromptText()), StoredChartPrompt());
}

// The key loop, on a drawn chart.
// A printer whose answers the test gives.
struct FakePrinter final : ChartPrinter {
  std::function<std::optional<std::string>()> status;
  std::function<int()> print;
  FakePrinter(std::function<std::optional<std::string>()> s, std::function<int()> p)
      : status(std::move(s)), print(std::move(p)) {}
  std::optional<std::string> StatusMessage() override { return status(); }
  int Print(int, int, int chartYear) override {
    year = chartYear;
    return print();
  }
  int year = 0;  // of the last print
};

class KeyLoopTest : public testing::ChartTest {
 protected:
  void SetUp() override {
    std::string error;
    OpenChartFor(chart, 0, 0, 0, 5, 21);
    CloseChartGraphics();
    ASSERT_TRUE(DrawChartForBatch(chart, chart.inputs, -1, error)) << error;
  }
  void TearDown() override { CloseChartGraphics(); }
  testing::ScriptedFrontEnd fe;
};

TEST_F(KeyLoopTest, ArrowsMoveTheCursorWithinTheChart) {
  namespace key = platform::key;
  fe.Extended(key::kLeft)
      .Look([&] { EXPECT_EQ(chart.cursorColumn, 637); })
      .Extended(key::kCtrlLeft)
      .Look([&] { EXPECT_EQ(chart.cursorColumn, 627); })
      .Extended(key::kRight)
      .Extended(key::kCtrlRight)  // 628: no jump
      .Look([&] { EXPECT_EQ(chart.cursorColumn, 628); })
      .Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
}

TEST_F(KeyLoopTest, TheEdgesStopTheKeysButNotTheMouse) {
  namespace key = platform::key;
  fe.Extended(key::kRight)  // at 638: nothing
      .Look([&] { EXPECT_EQ(chart.cursorColumn, 638); })
      .Mouse(5, 0)
      .Look([&] { EXPECT_EQ(chart.cursorColumn, 643); })
      .Mouse(-650, 0)
      .Look([&] { EXPECT_EQ(chart.cursorColumn, -7); })
      .Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
}

TEST_F(KeyLoopTest, LeavingKeysAndTheToggle) {
  struct Case {
    std::function<void(testing::ScriptedFrontEnd&)> keys;
    ChartResult result;
    int state;
  };
  const Case cases[] = {
      {[](testing::ScriptedFrontEnd& f) { f.Extended(platform::key::kF1); }, ChartResult::kLeave,
       0},
      {[](testing::ScriptedFrontEnd& f) { f.Key('x'); }, ChartResult::kLeave, 0},
      {[](testing::ScriptedFrontEnd& f) { f.Click(platform::MouseButton::kLeft); },
       ChartResult::kLeave, 0},
      {[](testing::ScriptedFrontEnd& f) { f.Key('t'); }, ChartResult::kRedraw, 1},
      {[](testing::ScriptedFrontEnd& f) { f.Key('p').Key(27); }, ChartResult::kLeave, 0},
  };
  for (const Case& c : cases) {
    chart.DisplayState = ChartView::kFreshwaterRanking;
    chart.ReuseAstronomy = false;
    MouseEvent.condition = 0;  // the menu clears a button release before the next chart
    c.keys(fe);
    EXPECT_EQ(ChartKeyLoop(chart), c.result);
    EXPECT_EQ(static_cast<int>(chart.DisplayState), c.state);
    EXPECT_EQ(chart.ReuseAstronomy, c.result == ChartResult::kRedraw);
  }
}

TEST_F(KeyLoopTest, APrinterFaultIsShownAndPRetries) {
  int checks = 0;
  int prints = 0;
  FakePrinter printer{[&]() -> std::optional<std::string> {
                        return ++checks == 1 ? std::optional<std::string>("Printer is not on line.")
                                             : std::nullopt;
                      },
                      [&] { return ++prints; }};
  chart.printer = &printer;
  // P, a fault, then the Down arrow (second code 80, the code of P) retries and prints.
  fe.Key('p').Extended(platform::key::kDown).Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(prints, 1);
}

// The print is told the chart's year, of which a print file names a day.
TEST_F(KeyLoopTest, ThePrintIsOfTheChartsYear) {
  FakePrinter printer{[]() -> std::optional<std::string> { return std::nullopt; },
                      [] { return 1; }};
  chart.printer = &printer;
  chart.inputs.year = 2024;
  fe.Key('p').Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
  EXPECT_EQ(printer.year, 2024);
}

TEST_F(KeyLoopTest, AFailedPrintIsReportedAndPRetries) {
  int prints = 0;
  FakePrinter printer{[]() -> std::optional<std::string> { return std::nullopt; },
                      [&] { return ++prints == 1 ? 0 : 1; }};
  chart.printer = &printer;
  fe.Key('p').Key('p').Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
  EXPECT_EQ(prints, 2);
}

// A print that fails says why in the chart's top line, in place of the title, until the next
// key, which then does what it does; the chart is as it was.
TEST_F(KeyLoopTest, AFailedPrintSaysWhyInTheTopLineUntilTheNextKey) {
  struct ReasonedPrinter final : ChartPrinter {
    std::optional<std::string> StatusMessage() override { return std::nullopt; }
    int Print(int, int, int) override { return 0; }
    std::string FailureMessage() override { return "LPT1 is not connected"; }
    void SetDocumentTitle(std::string text) override { title = std::move(text); }
    std::string title;
  } printer;
  chart.printer = &printer;
  const auto topLine = [] {
    std::vector<int> pixels;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 640; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  const auto below = [] {
    std::vector<int> pixels;
    for (int y = 10; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  const std::vector<int> title = topLine();
  const std::vector<int> chartBelow = below();
  fe.Key('p')
      .Look([&] {
        const std::vector<int> note = topLine();
        EXPECT_NE(note, title);
        EXPECT_NE(std::count(note.begin(), note.end(), gfx::kLightRed), 0);
        EXPECT_EQ(std::count(note.begin(), note.end(), gfx::kWhite), 0) << "the title is gone";
        EXPECT_EQ(below(), chartBelow);
        EXPECT_EQ(printer.title, "Ankeny, 21 June 1994");
      })
      .Extended(platform::key::kLeft)
      .Look([&] {
        EXPECT_EQ(topLine(), title);
        EXPECT_EQ(chart.cursorColumn, 637) << "the key moved the cursor too";
      })
      .Key(27);
  EXPECT_EQ(ChartKeyLoop(chart), ChartResult::kLeave);
}

// The interactive chart's astronomy search blinks the busy indicator, and each blink is a
// poll point: a break there abandons the chart before the day table is filled. The batch
// chart does not blink.
TEST_F(ChartBreak, ABreakDuringTheAstronomyAbandonsTheChart) {
  class BreakingFrontEnd : public platform::FrontEnd {
   public:
    void Pump(bool wait) override {
      if (++polls == 3) platform::Pc().RequestBreak();
      if (wait) platform::Pc().RequestShutdown();
    }
    void Sleep(int) override {}
    int polls = 0;
  };
  platform::ResetPc();
  const ChartInputs june = testing::ChartOf(0, 0, 0, 5, 21);
  chart.DayEvents.fill(DayEventTimes{1.0, 2.0, 3.0, 4.0});
  {
    BreakingFrontEnd fe;
    platform::Pc().Attach(&fe);
    bool abandoned = false;
    try {
      ShowPredictionChart(chart, june);
    } catch (const ChartAbandoned& a) {
      abandoned = a.value == 1;
    }
    platform::Pc().Attach(nullptr);
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(fe.polls, 3);
    EXPECT_EQ(chart.DayEvents[1].sunrise, 1.0) << "the table was filled before the break";
    EXPECT_FALSE(chart.busyShown);
    EXPECT_FALSE(chart.blinkDuringAstronomy);
  }

  // The batch chart polls only at its status texts and columns.
  const auto batchPolls = [&] {
    platform::ResetPc();
    BreakingFrontEnd batch;
    platform::Pc().Attach(&batch);
    std::string error;
    EXPECT_TRUE(DrawChartForBatch(chart, june, -1, error)) << error;
    CloseChartGraphics();
    platform::Pc().Attach(nullptr);
    return batch.polls;
  };
  const int quiet = batchPolls();
  EXPECT_NE(chart.DayEvents[1].sunrise, 1.0);
  chart.blinkDuringAstronomy = true;
  const int blinking = batchPolls();
  chart.blinkDuringAstronomy = false;
  // Two polls per refinement step, at least one step for each of 16 events.
  EXPECT_GE(blinking - quiet, 2 * 16);
}

TEST_F(ChartBreak, ABreakDuringTheSweepAbandonsTheChart) {
  // A front end that asks for a break at the 300th poll, in the middle of the sweep.
  class BreakingFrontEnd : public platform::FrontEnd {
   public:
    void Pump(bool wait) override {
      if (++polls == 300) platform::Pc().RequestBreak();
      if (wait) platform::Pc().RequestShutdown();
    }
    void Sleep(int) override {}
    int polls = 0;
  };
  platform::ResetPc();
  BreakingFrontEnd fe;
  platform::Pc().Attach(&fe);
  bool abandoned = false;
  try {
    ShowPredictionChart(chart, testing::ChartOf(0, 0, 0, 5, 21));
  } catch (const ChartAbandoned& a) {
    abandoned = a.value == 1;
  }
  EXPECT_TRUE(abandoned);
  EXPECT_GE(fe.polls, 300);
  EXPECT_FALSE(platform::Pc().graphics.IsOpen());
  EXPECT_FALSE(platform::Pc().video.GraphicsMode());
  EXPECT_FALSE(chart.busyShown);
  EXPECT_FALSE(platform::Pc().BreakPending());
  // Outside the chart a break ends the program in order instead.
  platform::Pc().RequestBreak();
  EXPECT_TRUE(platform::Pc().ShutdownRequested());
  platform::Pc().Attach(nullptr);
}

}  // namespace
}  // namespace marshwick
