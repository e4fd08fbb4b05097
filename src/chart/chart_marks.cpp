// What the chart draws during and after the column sweep: legends, tide plot and marks, hour
// marks and midnight lines, the moon and sun bands with their times, the scales, and the
// activity curve.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "astronomy/clock_text.h"
#include "chart/chart_private.h"
#include "chart/species_ranking.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

using namespace platform::gfx;

platform::Graphics& G() {
  return platform::Pc().graphics;
}

void ShortTick(ChartState& chart, int x) {
  G().Line(x, chart.Layout().tickTop, x, chart.Layout().shortTickBottom);
}
void LongTick(ChartState& chart, int x) {
  G().Line(x, chart.Layout().tickTop, x, chart.Layout().longTickBottom);
}

// How far a centred text at x must move to lie wholly inside the frame's sides; 0 when it
// does already, and when none of it falls on the screen (it shows nothing either way).
int InwardShift(const ChartState& chart, int x, std::string_view text) {
  const int width = G().TextWidth(text);
  const int left = x - width / 2;
  const int end = left + width;  // one past the text's last column
  if (end <= 0 || left > chart.ScreenLastColumn) return 0;
  if (left < 1) return 1 - left;
  if (end > chart.ScreenLastColumn - 1) return chart.ScreenLastColumn - 1 - end;
  return 0;
}

// One event's texts: its time on the band (empty when it is not shown) and its word beside
// the band. A time that would be cut moves inward and takes its word along, so that the two
// keep their places beside each other; a word that would still be cut moves inward alone.
struct EventTexts {
  int timeX = 0;
  std::string time;
  int wordX = 0;
  std::string_view word;  // empty when it is left out

  EventTexts(const ChartState& chart, int timeAt, std::string timeText, int wordAt,
             std::string_view wordText)
      : time(std::move(timeText)), word(wordText) {
    const int timeShift = time.empty() ? 0 : InwardShift(chart, timeAt, time);
    timeMoved = timeShift != 0;
    timeX = timeAt + timeShift;
    wordX = wordAt + timeShift;
    wordX += InwardShift(chart, wordX, word);
  }
  // Draws the time in black. A time moved inward may stand partly beside its band, where
  // black would not show: the band's colour is laid under it first, so it reads whole.
  void DrawTime(int y, int bandTop, int bandBottom, int bandColour) const {
    if (time.empty()) return;
    if (timeMoved) {
      G().SetColour(bandColour);
      const int left = timeX - G().TextWidth(time) / 2;
      for (int x = left; x < left + G().TextWidth(time); ++x) G().Line(x, bandTop, x, bandBottom);
    }
    G().SetColour(kBlack);
    G().OutTextXY(timeX, y, time);
  }
  // Moves the time aside; the band's colour is then laid under it.
  void ShiftTime(int dx) {
    timeX += dx;
    timeMoved = timeMoved || dx != 0;
  }
  // Draws the word, unless it is left out.
  void DrawWord(int y) const {
    if (!word.empty()) G().OutTextXY(wordX, y, word);
  }

 private:
  bool timeMoved = false;
};

struct MoonTexts {
  EventTexts rise, set;
};

MoonTexts PlaceMoonTexts(const ChartState& chart, int riseColumn, int riseDay, int setColumn,
                         int setDay) {
  return {{chart, riseColumn + 22,
           setColumn > 80 ? FormatClockTime(chart.DayEvents[riseDay].moonrise) : std::string(),
           riseColumn - 22, "Rise"},
          {chart, setColumn - 24,
           riseColumn < 560 ? FormatClockTime(chart.DayEvents[setDay].moonset) : std::string(),
           setColumn + 16, "Set"}};
}

// The columns a centred text covers.
BandText SpanOf(int x, std::string_view text) {
  const int width = G().TextWidth(text);
  BandText span;
  span.left = x - width / 2;
  span.right = span.left + width;
  return span;
}

bool Overlaps(const BandText& a, const BandText& b) {
  return a.left < b.right && b.left < a.right;
}

bool OverlapsAny(const BandText& span, const std::vector<BandText>& drawn) {
  for (const BandText& other : drawn) {
    if (Overlaps(span, other)) return true;
  }
  return false;
}

bool InsideFrame(const ChartState& chart, const BandText& span) {
  return span.left >= 1 && span.right <= chart.ScreenLastColumn - 1;
}

// Whether a span lies wholly beside the band, where a word in the band's colour shows.
bool BesideBand(const ChartState& chart, int row, const BandText& span) {
  for (int x = span.left; x < span.right; ++x) {
    if (chart.bandLit[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]) return false;
  }
  return true;
}

// Where a word can stand on its row without touching a text drawn there or one of the
// event's times: its own place if it is free; otherwise the word shortened to its first
// letter, as near its place as a free gap beside the band allows; otherwise nowhere (left
// out).
void FitWord(const ChartState& chart, int row, EventTexts& texts,
             const std::vector<BandText>& obstacles) {
  if (texts.word.empty()) return;
  const BandText own = SpanOf(texts.wordX, texts.word);
  if (!OverlapsAny(own, obstacles)) return;
  const std::string_view letter = texts.word.substr(0, 1);
  constexpr int kReach = 24;  // pixels the letter may move from the word's place
  for (int step = 0; step <= 2 * kReach; ++step) {
    const int x = texts.wordX + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
    const BandText span = SpanOf(x, letter);
    // A gap of a few pixels, so that the letter does not read as part of a time.
    constexpr int kGap = 3;
    BandText apart = span;
    apart.left -= kGap;
    apart.right += kGap;
    if (InsideFrame(chart, span) && !OverlapsAny(apart, obstacles) &&
        BesideBand(chart, row, span)) {
      texts.word = letter;
      texts.wordX = x;
      return;
    }
  }
  texts.word = {};
}

// Covers a word drawn earlier with what lies under it: the band where it is lit, black
// elsewhere.
void EraseWord(const ChartState& chart, int row, const BandText& word, int textY, int bandTop,
               int bandBottom, int bandColour) {
  const int textBottom = textY + G().TextHeight("H") - 1;
  for (int x = std::max(word.left, 0); x < word.right && x < kChartColumns; ++x) {
    G().SetColour(kBlack);
    G().Line(x, std::min(textY, bandTop), x, std::max(textBottom, bandBottom));
    if (chart.bandLit[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]) {
      G().SetColour(bandColour);
      G().Line(x, bandTop, x, bandBottom);
    }
  }
}

// Records the event's times on the row. A time takes the place of an earlier word it would
// cover: the word is erased and fitted again, shortened or left out.
void RecordTimes(ChartState& chart, int row, const std::array<EventTexts*, 2>& events, int textY,
                 int bandTop, int bandBottom, int bandColour) {
  std::vector<BandText>& drawn = chart.bandTexts[static_cast<std::size_t>(row)];
  std::vector<BandText> times;
  for (EventTexts* e : events) {
    if (e->time.empty()) continue;
    // A time that would touch another time (the rise and set times of a short stretch at
    // the screen's edge) moves aside, away from it and into the frame.
    BandText span = SpanOf(e->timeX, e->time);
    constexpr int kGap = 2;
    for (const std::vector<BandText>* others : {&drawn, &times}) {
      for (const BandText& other : *others) {
        if (other.word || !Overlaps(span, other)) continue;
        const bool right = span.left + span.right >= other.left + other.right;
        int dx = right ? other.right + kGap - span.left : other.left - kGap - span.right;
        if (span.left + dx < 1 || span.right + dx > chart.ScreenLastColumn - 1) {
          dx = right ? other.left - kGap - span.right : other.right + kGap - span.left;
        }
        e->ShiftTime(dx);
        span = SpanOf(e->timeX, e->time);
      }
    }
    times.push_back(span);
  }
  std::vector<BandText> displaced;
  for (auto it = drawn.begin(); it != drawn.end();) {
    if (it->word && OverlapsAny(*it, times)) {
      displaced.push_back(*it);
      it = drawn.erase(it);
    } else {
      ++it;
    }
  }
  drawn.insert(drawn.end(), times.begin(), times.end());
  for (const BandText& word : displaced) {
    EraseWord(chart, row, word, textY, bandTop, bandBottom, bandColour);
    EventTexts again(chart, 0, std::string(), word.x, word.text);
    again.wordX = word.x;
    FitWord(chart, row, again, drawn);
    if (again.word.empty()) continue;
    G().SetColour(bandColour);  // the words are drawn in their band's colour
    G().OutTextXY(again.wordX, textY, again.word);
    BandText span = SpanOf(again.wordX, again.word);
    span.word = true;
    span.x = again.wordX;
    span.text = std::string(again.word);
    drawn.push_back(span);
  }
}

// Fits the event's words to the row and records them.
void FitAndRecordWords(ChartState& chart, int row, const std::array<EventTexts*, 2>& events) {
  std::vector<BandText>& drawn = chart.bandTexts[static_cast<std::size_t>(row)];
  for (EventTexts* e : events) {
    FitWord(chart, row, *e, drawn);
    if (e->word.empty()) continue;
    BandText span = SpanOf(e->wordX, e->word);
    span.word = true;
    span.x = e->wordX;
    span.text = std::string(e->word);
    drawn.push_back(span);
  }
}

int LowerBy200LineOffset(ChartState& chart, int y) {
  return chart.DisplayMode == 0 ? y + 5 : y;
}

}  // namespace

void ClearBandTexts(ChartState& chart) {
  for (auto& texts : chart.bandTexts) texts.clear();
  for (auto& lit : chart.bandLit) lit.fill(false);
}

void DrawLegends(ChartState& chart) {
  const ChartLayoutRow& layout = chart.Layout();
  ClearBandTexts(chart);
  // The sun's legends stand on its band's row.
  for (const int x : {54, 586}) chart.bandTexts[1].push_back(SpanOf(x, "SUN"));
  G().SetColour(kYellow);
  G().OutTextXY(58, layout.moonLegendY, "MOON");
  G().OutTextXY(582, layout.moonLegendY, "MOON");
  G().SetColour(kLightRed);
  G().OutTextXY(54, layout.sunTextY, "SUN");
  G().OutTextXY(586, layout.sunTextY, "SUN");
}

int TideScreenY(ChartState& chart, int v) {
  return LowerBy200LineOffset(chart, v * chart.ScreenLastRow / 480 + chart.Layout().zeroLineY);
}

void MarkTideFlow(ChartState& chart, int x, int v) {
  G().SetColour(kLightBlue);
  G().Line(x, TideScreenY(chart, v), x, chart.Layout().curveBaseY);
}

void MarkHighLowWater(ChartState& chart, int x) {
  G().SetColour(kWhite);
  G().Line(x - 1, chart.Layout().tideMarkTop, x - 1, chart.Layout().tideMarkBottom);
}

void DrawTidePoint(ChartState& chart, int x, int v) {
  G().PutPixel(x, TideScreenY(chart, v), kLightBlue);
}

void DrawHourMark(ChartState& chart, int x, int hour, int dayIndex) {
  const ChartLayoutRow& layout = chart.Layout();
  G().SetWriteMode(kCopyPut);
  G().SetColour(kYellow);
  if (hour == 0) {
    if (chart.DisplayMode == 0) {
      SetTextStyleChecked(kSmallFont, kHorizontalDirection, kUserCharSize);
      G().SetUserCharSize(2, 1, 3, 4);
    } else {
      SetTextStyleChecked(kSansSerifFont, kHorizontalDirection, 1);
    }
    G().SetTextJustify(kLeftText, kTopText);
    G().OutTextXY(x + 35, layout.statusBottom, chart.DayCaption[dayIndex & 3]);
    if (chart.DisplayMode == 0) G().SetUserCharSize(1, 1, 3, 4);
    if (x > 50) {
      G().SetLineStyle(kSolidLine, 0xFFFF, kThickWidth);
      G().Line(x, layout.daySeparatorTop, x, layout.curveBaseY);
      G().SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
    }
    G().SetTextJustify(kCentreText, kTopText);
    SetLabelStyle(chart);
    G().OutTextXY(x, layout.longTickBottom, "M");
    ShortTick(chart, x);
  } else if (hour == 12) {
    G().OutTextXY(x, layout.longTickBottom, "N");
    ShortTick(chart, x);
  } else if (hour == 8 || hour == 20) {
    G().OutTextXY(x, layout.hourDigitY, "8");
    LongTick(chart, x);
  } else if (hour == 4 || hour == 16) {
    G().OutTextXY(x, layout.hourDigitY, "4");
    LongTick(chart, x);
  } else {
    ShortTick(chart, x);
  }
  G().SetWriteMode(kXorPut);
  G().SetTextJustify(kCentreText, kTopText);
  SetLabelStyle(chart);
}

void MarkMoonUp(ChartState& chart, int x) {
  chart.bandLit[0][static_cast<std::size_t>(x)] = true;
  G().SetColour(kYellow);
  G().Line(x, chart.Layout().moonBandTop, x, chart.Layout().moonBandBottom);
}

void DrawMoonTimes(ChartState& chart, int riseColumn, int riseDay, int setColumn, int setDay) {
  MoonTexts m = PlaceMoonTexts(chart, riseColumn, riseDay, setColumn, setDay);
  const ChartLayoutRow& layout = chart.Layout();
  G().SetWriteMode(kCopyPut);
  RecordTimes(chart, 0, {&m.rise, &m.set}, layout.moonTextY, layout.moonBandTop,
              layout.moonBandBottom, kYellow);
  m.rise.DrawTime(layout.moonTextY, layout.moonBandTop, layout.moonBandBottom, kYellow);
  m.set.DrawTime(layout.moonTextY, layout.moonBandTop, layout.moonBandBottom, kYellow);
}

void DrawMoonWords(ChartState& chart, int riseColumn, int riseDay, int setColumn, int setDay) {
  MoonTexts m = PlaceMoonTexts(chart, riseColumn, riseDay, setColumn, setDay);
  const ChartLayoutRow& layout = chart.Layout();
  const int y = layout.moonTextY;
  // Words that would touch another text are shortened or left out; the times, drawn and
  // recorded already, stay where they are.
  FitAndRecordWords(chart, 0, {&m.rise, &m.set});
  G().SetWriteMode(kCopyPut);
  G().SetColour(kYellow);
  m.rise.DrawWord(y);
  m.set.DrawWord(y);
  G().SetWriteMode(kXorPut);
}

void MarkSunUp(ChartState& chart, int x) {
  chart.bandLit[1][static_cast<std::size_t>(x)] = true;
  G().SetColour(kLightRed);
  G().Line(x, chart.Layout().sunBandTop, x, chart.Layout().sunBandBottom);
}

void DrawSunTexts(ChartState& chart, int riseColumn, int setColumn, int dayIndex) {
  const int y = chart.Layout().sunTextY;
  EventTexts rise(chart, riseColumn + 16, FormatClockTime(chart.DayEvents[dayIndex].sunrise),
                  riseColumn - 26, "Rise");
  EventTexts set(chart, setColumn - 24, FormatClockTime(chart.DayEvents[dayIndex].sunset),
                 setColumn + 16, "Set");
  const ChartLayoutRow& layout = chart.Layout();
  const auto drawTimes = [&] {
    rise.DrawTime(y, layout.sunBandTop, layout.sunBandBottom, kLightRed);
    set.DrawTime(y, layout.sunBandTop, layout.sunBandBottom, kLightRed);
  };
  G().SetWriteMode(kCopyPut);
  RecordTimes(chart, 1, {&rise, &set}, y, layout.sunBandTop, layout.sunBandBottom, kLightRed);
  FitAndRecordWords(chart, 1, {&rise, &set});
  drawTimes();
  G().SetColour(kLightRed);
  rise.DrawWord(y);
  set.DrawWord(y);
  G().SetWriteMode(kXorPut);
}

void DrawScales(ChartState& chart) {
  const ChartLayoutRow& layout = chart.Layout();
  G().SetColour(kLightGreen);
  SetLabelStyle(chart);
  G().SetTextJustify(kLeftText, kTopText);
  const bool tide = chart.DisplayState == ChartView::kTide;
  G().OutTextXY(4, layout.axisTitleY, tide ? "Height (ft)" : "Best");
  float p = chart.scaleTop;
  for (int i = 0; i < 8; ++i) {
    // Products of single-precision values are evaluated in double, as the PC's coprocessor
    // did; that decides the row where a label falls on a pixel boundary.
    const int y = static_cast<int>(
        static_cast<double>(p) * static_cast<double>(chart.pixelsPerUnit) + layout.zeroLineY);
    char label[32];
    if (tide) {
      std::snprintf(label, sizeof label, "%+2.1f", static_cast<double>(p));
    } else {
      std::snprintf(
          label, sizeof label, "%2.1f",
          static_cast<double>(chart.scaleTop - static_cast<float>(i) * chart.scaleTop / 8.0F));
    }
    if (!(tide && i == 4)) G().OutTextXY(3, y, label);
    p -= chart.scaleTop / 4.0F;
  }
  if (tide) {
    G().SetColour(kLightCyan);
    const int z = LowerBy200LineOffset(chart, layout.zeroLineY);
    const int x0 = chart.DisplayMode == 0 ? 27 : 8;
    G().Line(2, z, chart.ScreenLastColumn - 1, z);
    G().OutTextXY(x0, z + 2, "Ocean MSL");
    G().SetLineStyle(kDashedLine, 0xFFFF, kNormalWidth);
    const int ym =
        LowerBy200LineOffset(chart, static_cast<int>(static_cast<double>(chart.localMSL) *
                                                     static_cast<double>(chart.pixelsPerUnit) *
                                                     chart.inputs.site.tideHeightRatio / 100.0) +
                                        layout.zeroLineY);
    G().OutTextXY(x0, ym - 10, "Local MSL");
    G().Line(2, ym, chart.ScreenLastColumn - 1, ym);
    G().SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
  }
  if (ShowsRanking(chart.DisplayState)) RankSpecies(chart);
  G().SetTextJustify(kCentreText, kTopText);
}

void PlotActivityCurve(ChartState& chart) {
  const int base = chart.Layout().curveBaseY;
  G().SetColour(kWhite);
  G().SetWriteMode(chart.DisplayState == ChartView::kTide ? kXorPut : kCopyPut);
  G().MoveTo(1, base);
  for (int x = 1; x <= chart.ScreenLastColumn - 1; ++x) {
    const int y = base - static_cast<int>(chart.ActivityCurve[x]);
    const int remembered = G().GetPixel(x, y);
    G().LineTo(x, y);
    G().PutPixel(x, y, remembered);
  }
}

}  // namespace marshwick
