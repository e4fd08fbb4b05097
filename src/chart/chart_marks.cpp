// What the chart draws during and after the column sweep: legends, tide plot and marks, hour
// marks and midnight lines, the moon and sun bands with their times, the scales, and the
// activity curve.
#include <cstdio>
#include <string>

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

// Text steps draw in COPY mode and return to the sweep's XOR mode.
void TextInColour(int colour, int x, int y, std::string_view text) {
  G().SetWriteMode(kCopyPut);
  G().SetColour(colour);
  G().OutTextXY(x, y, text);
}

void ShortTick(int x) {
  G().Line(x, Layout().tickTop, x, Layout().shortTickBottom);
}
void LongTick(int x) {
  G().Line(x, Layout().tickTop, x, Layout().longTickBottom);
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
  const ChartLayoutRow& layout = Layout();
  G().SetColour(kBlack);
  G().SetWriteMode(kCopyPut);
  if (setColumn > 80) {
    G().OutTextXY(riseColumn + 22, layout.moonTextY, FormatClockTime(DayEvents[riseDay].moonrise));
  }
  if (riseColumn < 560) {
    G().OutTextXY(setColumn - 24, layout.moonTextY, FormatClockTime(DayEvents[setDay].moonset));
  }
}

void DrawMoonWords(int riseColumn, int setColumn) {
  const ChartLayoutRow& layout = Layout();
  TextInColour(kYellow, riseColumn - 22, layout.moonTextY, "Rise");
  G().OutTextXY(setColumn + 16, layout.moonTextY, "Set");
  G().SetWriteMode(kXorPut);
}

void MarkSunUp(int x) {
  G().SetColour(kLightRed);
  G().Line(x, Layout().sunBandTop, x, Layout().sunBandBottom);
}

void DrawSunTexts(int riseColumn, int setColumn, int dayIndex) {
  const ChartLayoutRow& layout = Layout();
  TextInColour(kBlack, riseColumn + 16, layout.sunTextY,
               FormatClockTime(DayEvents[dayIndex].sunrise));
  G().OutTextXY(setColumn - 24, layout.sunTextY, FormatClockTime(DayEvents[dayIndex].sunset));
  G().SetColour(kLightRed);
  G().OutTextXY(riseColumn - 26, layout.sunTextY, "Rise");
  G().OutTextXY(setColumn + 16, layout.sunTextY, "Set");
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
