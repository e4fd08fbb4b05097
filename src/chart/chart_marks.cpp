// What the chart draws during and after the column sweep: legends, tide plot and marks, hour
// marks and midnight lines, the moon and sun bands with their times, the scales, and the
// activity curve.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "astronomy/astronomy_days.h"
#include "chart/chart.h"
#include "chart/clock_text.h"
#include "chart/species_ranking.h"
#include "locations/site.h"
#include "platform/graphics.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

using namespace platform::gfx;

platform::Graphics& G() {
  return platform::Pc().graphics;
}

void ShortTick(int x) {
  G().Line(x, Layout().tickTop, x, Layout().shortTickBottom);
}
void LongTick(int x) {
  G().Line(x, Layout().tickTop, x, Layout().longTickBottom);
}

// How far a centred text at x must move to lie wholly inside the frame's sides; 0 when it
// does already, and when none of it falls on the screen (it shows nothing either way).
int InwardShift(int x, std::string_view text) {
  const int width = G().TextWidth(text);
  const int left = x - width / 2;
  const int end = left + width;  // one past the text's last column
  if (end <= 0 || left > ScreenLastColumn) return 0;
  if (left < 1) return 1 - left;
  if (end > ScreenLastColumn - 1) return ScreenLastColumn - 1 - end;
  return 0;
}

// One event's texts: its time on the band (empty when it is not shown) and its word beside
// the band. A time that would be cut moves inward and takes its word along, so that the two
// keep their places beside each other; a word that would still be cut moves inward alone.
struct EventTexts {
  int timeX = 0;
  std::string time;
  int wordX = 0;
  std::string_view word;

  EventTexts(int timeAt, std::string timeText, int wordAt, std::string_view wordText)
      : time(std::move(timeText)), word(wordText) {
    const int timeShift = time.empty() ? 0 : InwardShift(timeAt, time);
    timeX = timeAt + timeShift;
    wordX = wordAt + timeShift;
    wordX += InwardShift(wordX, word);
    wordMoved = wordX != wordAt + timeShift;
  }
  void DrawTime(int y) const {
    if (!time.empty()) G().OutTextXY(timeX, y, time);
  }
  // Draws the word; true when it had to move on its own (it may then lie over a time).
  bool DrawWord(int y) const {
    G().OutTextXY(wordX, y, word);
    return wordMoved;
  }

 private:
  bool wordMoved = false;
};

struct MoonTexts {
  EventTexts rise, set;
};

MoonTexts PlaceMoonTexts(int riseColumn, int riseDay, int setColumn, int setDay) {
  return {{riseColumn + 22,
           setColumn > 80 ? FormatClockTime(DayEvents[riseDay].moonrise) : std::string(),
           riseColumn - 22, "Rise"},
          {setColumn - 24,
           riseColumn < 560 ? FormatClockTime(DayEvents[setDay].moonset) : std::string(),
           setColumn + 16, "Set"}};
}

int LowerBy200LineOffset(int y) {
  return DisplayMode == 0 ? y + 5 : y;
}

}  // namespace

void DrawLegends() {
  const ChartLayoutRow& layout = Layout();
  G().SetColour(kYellow);
  G().OutTextXY(58, layout.moonLegendY, "MOON");
  G().OutTextXY(582, layout.moonLegendY, "MOON");
  G().SetColour(kLightRed);
  G().OutTextXY(54, layout.sunTextY, "SUN");
  G().OutTextXY(586, layout.sunTextY, "SUN");
}

int TideScreenY(int v) {
  return LowerBy200LineOffset(v * ScreenLastRow / 480 + Layout().zeroLineY);
}

void MarkTideFlow(int x, int v) {
  G().SetColour(kLightBlue);
  G().Line(x, TideScreenY(v), x, Layout().curveBaseY);
}

void MarkHighLowWater(int x) {
  G().SetColour(kWhite);
  G().Line(x - 1, Layout().tideMarkTop, x - 1, Layout().tideMarkBottom);
}

void DrawTidePoint(int x, int v) {
  G().PutPixel(x, TideScreenY(v), kLightBlue);
}

void DrawHourMark(int x, int hour, int dayIndex) {
  const ChartLayoutRow& layout = Layout();
  G().SetWriteMode(kCopyPut);
  G().SetColour(kYellow);
  if (hour == 0) {
    if (DisplayMode == 0) {
      SetTextStyleChecked(kSmallFont, kHorizontalDirection, kUserCharSize);
      G().SetUserCharSize(2, 1, 3, 4);
    } else {
      SetTextStyleChecked(kSansSerifFont, kHorizontalDirection, 1);
    }
    G().SetTextJustify(kLeftText, kTopText);
    G().OutTextXY(x + 35, layout.statusBottom, DayCaption[dayIndex & 3]);
    if (DisplayMode == 0) G().SetUserCharSize(1, 1, 3, 4);
    if (x > 50) {
      G().SetLineStyle(kSolidLine, 0xFFFF, kThickWidth);
      G().Line(x, layout.daySeparatorTop, x, layout.curveBaseY);
      G().SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
    }
    G().SetTextJustify(kCentreText, kTopText);
    SetLabelStyle();
    G().OutTextXY(x, layout.longTickBottom, "M");
    ShortTick(x);
  } else if (hour == 12) {
    G().OutTextXY(x, layout.longTickBottom, "N");
    ShortTick(x);
  } else if (hour == 8 || hour == 20) {
    G().OutTextXY(x, layout.hourDigitY, "8");
    LongTick(x);
  } else if (hour == 4 || hour == 16) {
    G().OutTextXY(x, layout.hourDigitY, "4");
    LongTick(x);
  } else {
    ShortTick(x);
  }
  G().SetWriteMode(kXorPut);
  G().SetTextJustify(kCentreText, kTopText);
  SetLabelStyle();
}

void MarkMoonUp(int x) {
  G().SetColour(kYellow);
  G().Line(x, Layout().moonBandTop, x, Layout().moonBandBottom);
}

void DrawMoonTimes(int riseColumn, int riseDay, int setColumn, int setDay) {
  const MoonTexts m = PlaceMoonTexts(riseColumn, riseDay, setColumn, setDay);
  const int y = Layout().moonTextY;
  G().SetColour(kBlack);
  G().SetWriteMode(kCopyPut);
  m.rise.DrawTime(y);
  m.set.DrawTime(y);
}

void DrawMoonWords(int riseColumn, int riseDay, int setColumn, int setDay) {
  const MoonTexts m = PlaceMoonTexts(riseColumn, riseDay, setColumn, setDay);
  const int y = Layout().moonTextY;
  G().SetWriteMode(kCopyPut);
  G().SetColour(kYellow);
  bool moved = m.rise.DrawWord(y);
  moved = m.set.DrawWord(y) || moved;
  // A word moved inward on its own may lie over the band's times: they are drawn again on
  // top, so that no value is spoilt.
  if (moved) DrawMoonTimes(riseColumn, riseDay, setColumn, setDay);
  G().SetWriteMode(kXorPut);
}

void MarkSunUp(int x) {
  G().SetColour(kLightRed);
  G().Line(x, Layout().sunBandTop, x, Layout().sunBandBottom);
}

void DrawSunTexts(int riseColumn, int setColumn, int dayIndex) {
  const int y = Layout().sunTextY;
  const EventTexts rise(riseColumn + 16, FormatClockTime(DayEvents[dayIndex].sunrise),
                        riseColumn - 26, "Rise");
  const EventTexts set(setColumn - 24, FormatClockTime(DayEvents[dayIndex].sunset), setColumn + 16,
                       "Set");
  G().SetWriteMode(kCopyPut);
  G().SetColour(kBlack);
  rise.DrawTime(y);
  set.DrawTime(y);
  G().SetColour(kLightRed);
  bool moved = rise.DrawWord(y);
  moved = set.DrawWord(y) || moved;
  // As for the moon: the times stay whole over a word moved inward.
  if (moved) {
    G().SetColour(kBlack);
    rise.DrawTime(y);
    set.DrawTime(y);
  }
  G().SetWriteMode(kXorPut);
}

void DrawScales() {
  const ChartLayoutRow& layout = Layout();
  G().SetColour(kLightGreen);
  SetLabelStyle();
  G().SetTextJustify(kLeftText, kTopText);
  const bool tide = DisplayState == 3;
  G().OutTextXY(4, layout.axisTitleY, tide ? "Height (ft)" : "Best");
  float p = scaleTop;
  for (int i = 0; i < 8; ++i) {
    // Products of single-precision values are evaluated in double, as the PC's coprocessor
    // did; that decides the row where a label falls on a pixel boundary.
    const int y = static_cast<int>(static_cast<double>(p) * static_cast<double>(pixelsPerUnit) +
                                   layout.zeroLineY);
    char label[32];
    if (tide) {
      std::snprintf(label, sizeof label, "%+2.1f", static_cast<double>(p));
    } else {
      std::snprintf(label, sizeof label, "%2.1f",
                    static_cast<double>(scaleTop - static_cast<float>(i) * scaleTop / 8.0F));
    }
    if (!(tide && i == 4)) G().OutTextXY(3, y, label);
    p -= scaleTop / 4.0F;
  }
  if (tide) {
    G().SetColour(kLightCyan);
    const int z = LowerBy200LineOffset(layout.zeroLineY);
    const int x0 = DisplayMode == 0 ? 27 : 8;
    G().Line(2, z, ScreenLastColumn - 1, z);
    G().OutTextXY(x0, z + 2, "Ocean MSL");
    G().SetLineStyle(kDashedLine, 0xFFFF, kNormalWidth);
    const int ym = LowerBy200LineOffset(
        static_cast<int>(static_cast<double>(localMSL) * static_cast<double>(pixelsPerUnit) *
                         Site.tideHeightRatio / 100.0) +
        layout.zeroLineY);
    G().OutTextXY(x0, ym - 10, "Local MSL");
    G().Line(2, ym, ScreenLastColumn - 1, ym);
    G().SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);
  }
  if (DisplayState == 0 || DisplayState == 2) RankSpecies();
  G().SetTextJustify(kCentreText, kTopText);
}

void PlotActivityCurve() {
  const int base = Layout().curveBaseY;
  G().SetColour(kWhite);
  G().SetWriteMode(DisplayState == 3 ? kXorPut : kCopyPut);
  G().MoveTo(1, base);
  for (int x = 1; x <= ScreenLastColumn - 1; ++x) {
    const int y = base - static_cast<int>(ActivityCurve[x]);
    const int remembered = G().GetPixel(x, y);
    G().LineTo(x, y);
    G().PutPixel(x, y, remembered);
  }
}

}  // namespace marshwick
