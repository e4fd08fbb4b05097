#include "outlook/outlook_picture.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "date/date_selection.h"
#include "platform/png_file.h"

namespace marshwick::outlook {

namespace {

using namespace platform::gfx;

constexpr int kDarkGrey = 8;
constexpr int kLightGrey = 7;
constexpr int kBlue = 1;
constexpr int kCyan = 3;
// Radius of a phase disc, pixels.
constexpr int kPhaseRadius = 4;

bool IsWeekend(int weekday) {
  return weekday == 0 || weekday == 6;
}

// The small stroked font at the largest user scale at which text fits width pixels.
void FitSmallText(platform::Graphics& g, const std::string& text, int width) {
  g.SetTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
  for (int tenths = 12; tenths >= 4; --tenths) {
    g.SetUserCharSize(tenths, 10, tenths, 10);
    if (g.TextWidth(text) <= width) return;
  }
}

void DefaultText(platform::Graphics& g) {
  g.SetTextStyle(kDefaultFont, kHorizontalDirection, 1);
}

int ClockY(double hours) {
  return HourY({static_cast<int>(hours * 60.0 + 0.5)});
}

// A key of the legend: what it looks like and what it means.
enum class KeyShape { kNone, kSwatch, kTick, kPhase };
struct LegendKey {
  KeyShape shape = KeyShape::kSwatch;
  int colour = kWhite;
  MoonPhase phase = MoonPhase::fullMoon;
  const char* text = "";
};

constexpr int kKeyWidth = 11;  // the key's own pixels and the gap before its text
constexpr int kKeyGap = 14;    // after a key's text

void DrawLegendLine(platform::Graphics& g, int y, std::initializer_list<LegendKey> keys) {
  DefaultText(g);
  int width = 0;
  for (const LegendKey& key : keys) {
    width += (key.shape == KeyShape::kNone ? 0 : kKeyWidth) + g.TextWidth(key.text) + kKeyGap;
  }
  int x = 320 - width / 2;
  g.SetTextJustify(kLeftText, kTopText);
  for (const LegendKey& key : keys) {
    switch (key.shape) {
      case KeyShape::kNone:
        break;
      case KeyShape::kSwatch:
        g.SetFillStyle(kSolidFill, key.colour);
        g.Bar(x, y, x + 7, y + 7);
        break;
      case KeyShape::kTick:
        g.SetColour(key.colour);
        g.Line(x, y + 3, x + 7, y + 3);
        break;
      case KeyShape::kPhase:
        DrawPhaseMark(g, x + 4, y + 3, key.phase);
        break;
    }
    if (key.shape != KeyShape::kNone) x += kKeyWidth;
    g.SetColour(kLightGrey);
    g.OutTextXY(x, y, key.text);
    x += g.TextWidth(key.text) + kKeyGap;
  }
}

}  // namespace

void DrawPhaseMark(platform::Graphics& g, int x, int y, MoonPhase phase) {
  // A disc with a white rim: the lit part white, the dark part black. Seen from the north,
  // the first quarter is lit on the right and the last quarter on the left.
  const int r = kPhaseRadius;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const int distance = dx * dx + dy * dy;
      if (distance > r * r + 1) continue;
      bool lit = distance >= (r - 1) * (r - 1) + 1;
      if (phase == MoonPhase::fullMoon) lit = true;
      if (phase == MoonPhase::firstQuarter && dx >= 0) lit = true;
      if (phase == MoonPhase::lastQuarter && dx <= 0) lit = true;
      g.PutPixel(x + dx, y + dy, lit ? kWhite : kBlack);
    }
  }
}

int DayColumnLeft(int i, int days) {
  const PictureLayout& l = kPictureLayout;
  return l.left + (l.right - l.left + 1) * i / days;
}

int DayColumnRight(int i, int days) {
  return DayColumnLeft(i + 1, days) - 1;
}

int HourY(ClockMinutes time) {
  return kPictureLayout.hoursTop + time.minutes * kPictureLayout.pixelsPerHour / 60;
}

int RatingColour(int rating) {
  if (rating >= 75) return kLightGreen;
  if (rating >= 50) return kYellow;
  return kLightRed;
}

bool DrawOutlookPicture(const MonthOutlook& outlook, platform::Graphics& g, std::string& error) {
  g.SetAdapter(platform::GraphicsAdapter::kVga);
  if (g.RegisterDriver(kEgaVgaDriver) < 0 || g.RegisterFont(kSmallFont) < 0) {
    error = "the graphics driver or font cannot be registered";
    return false;
  }
  g.Open();
  const int result = g.Result();
  if (result != kOk) {
    error = "graphics: " + platform::Graphics::ErrorMessage(result);
    return false;
  }
  g.ClearDevice();
  const PictureLayout& l = kPictureLayout;
  const int days = static_cast<int>(outlook.days.size());
  const int hoursBottom = HourY({24 * 60});

  // Heading.
  char title[160];
  std::snprintf(title, sizeof title, "Outlook for %s, %s %d", outlook.place.c_str(),
                MonthNames[static_cast<std::size_t>(outlook.month - 1)], outlook.year);
  DefaultText(g);
  g.SetWriteMode(kCopyPut);
  g.SetTextJustify(kCentreText, kTopText);
  g.SetColour(kWhite);
  g.OutTextXY(320, 3, title);
  DrawLegendLine(g, 14,
                 {{KeyShape::kNone, kWhite, MoonPhase::fullMoon, "Best periods and rating:"},
                  {KeyShape::kSwatch, RatingColour(75), MoonPhase::fullMoon, "75-100"},
                  {KeyShape::kSwatch, RatingColour(50), MoonPhase::fullMoon, "50-74"},
                  {KeyShape::kSwatch, RatingColour(0), MoonPhase::fullMoon, "under 50"},
                  {KeyShape::kSwatch, kBlue, MoonPhase::fullMoon, "weekend"}});
  DrawLegendLine(g, 23,
                 {{KeyShape::kSwatch, kCyan, MoonPhase::fullMoon, "shooting light"},
                  {KeyShape::kTick, kWhite, MoonPhase::fullMoon, "sunrise/sunset"},
                  {KeyShape::kPhase, kWhite, MoonPhase::newMoon, "new"},
                  {KeyShape::kPhase, kWhite, MoonPhase::firstQuarter, "1st quarter"},
                  {KeyShape::kPhase, kWhite, MoonPhase::fullMoon, "full"},
                  {KeyShape::kPhase, kWhite, MoonPhase::lastQuarter, "last quarter"}});

  // Weekend columns, day numbers, weekday letters and ratings.
  for (int i = 0; i < days; ++i) {
    const DayOutlook& day = outlook.days[static_cast<std::size_t>(i)];
    const int x0 = DayColumnLeft(i, days);
    const int x1 = DayColumnRight(i, days);
    const int centre = (x0 + x1 + 1) / 2;
    const bool weekend = IsWeekend(day.weekday);
    if (weekend) {
      g.SetFillStyle(kSolidFill, kBlue);
      g.Bar(x0, 32, x1, hoursBottom);
    }
    DefaultText(g);
    g.SetTextJustify(kCentreText, kTopText);
    g.SetColour(weekend ? kLightRed : kWhite);
    g.OutTextXY(centre, 34, std::to_string(day.day));
    g.OutTextXY(centre, 44, std::string(1, WeekdayName(day.weekday)[0]));
    const std::string rating = std::to_string(day.rating);
    FitSmallText(g, rating, x1 - x0 - 1);
    g.SetColour(RatingColour(day.rating));
    g.OutTextXY(centre, 56, rating);
  }

  // The hours: a line every three hours, labelled on the left.
  DefaultText(g);
  g.SetTextJustify(kRightText, kTopText);
  for (int hour = 0; hour <= 24; hour += 3) {
    const int y = HourY({hour * 60});
    g.SetColour(kDarkGrey);
    g.SetLineStyle(hour % 12 == 0 ? kSolidLine : kDottedLine, 0xFFFF, kNormalWidth);
    g.Line(l.left, y, l.right, y);
    char label[8];
    std::snprintf(label, sizeof label, "%02d", hour);
    g.SetColour(kLightGrey);
    g.OutTextXY(l.left - 4, y - 3, label);
  }
  g.SetLineStyle(kSolidLine, 0xFFFF, kNormalWidth);

  for (int i = 0; i < days; ++i) {
    const DayOutlook& day = outlook.days[static_cast<std::size_t>(i)];
    const int x0 = DayColumnLeft(i, days);
    const int x1 = DayColumnRight(i, days);
    // Shooting light as a narrow band along the column's left side.
    if (day.shootingLightStart && day.shootingLightEnd) {
      g.SetFillStyle(kSolidFill, kCyan);
      g.Bar(x0 + 2, std::max(ClockY(*day.shootingLightStart), l.hoursTop), x0 + 3,
            std::min(ClockY(*day.shootingLightEnd), hoursBottom));
    }
    // Best periods as bands over their hours, beside it.
    g.SetFillStyle(kSolidFill, RatingColour(day.rating));
    for (const BestPeriod& period : day.periods) {
      // A period that runs into the repeated hour ends at a reading before its start: its
      // band keeps the period's length.
      ClockMinutes end = period.end;
      if (end.minutes <= period.start.minutes) {
        end.minutes = std::min(period.start.minutes + PeriodMinutes(period), 24 * 60);
      }
      g.Bar(x0 + kBandLeft, HourY(period.start), x1 - 2,
            std::max(HourY(period.start), HourY(end) - 1));
    }
    // Sunrise and sunset as short white marks at the column's sides.
    g.SetColour(kWhite);
    for (const EventTime& event : {day.sunrise, day.sunset}) {
      if (!event.found) continue;
      const int y = ClockY(event.hours);
      g.Line(x0, y, x0 + 1, y);
      g.Line(x1 - 1, y, x1, y);
    }
    // The rating as a bar under the hours.
    const int height = day.rating * l.barsHeight / 100;
    if (height > 0) {
      g.SetFillStyle(kSolidFill, RatingColour(day.rating));
      g.Bar(x0 + 2, l.barsBottom - height + 1, x1 - 2, l.barsBottom);
    }
    // Column borders.
    g.SetColour(kDarkGrey);
    if (i > 0) g.Line(x0, 32, x0, l.barsBottom);
  }
  // The principal phases at their hour, over the best periods.
  for (const PhaseInstant& phase : outlook.moonPhases) {
    const int i = phase.day - 1;
    if (i < 0 || i >= days) continue;
    DrawPhaseMark(g, (DayColumnLeft(i, days) + DayColumnRight(i, days) + 1) / 2 + 1,
                  ClockY(phase.hours), phase.phase);
  }
  g.SetColour(kWhite);
  g.Rectangle(l.left, 32, l.right, l.barsBottom);
  g.Line(l.left, hoursBottom + 3, l.right, hoursBottom + 3);
  g.Close();
  return true;
}

bool WriteOutlookPng(const MonthOutlook& outlook, const std::string& path, std::string& error) {
  platform::Graphics graphics;
  return DrawOutlookPicture(outlook, graphics, error) && platform::WritePng(graphics, path, error);
}

}  // namespace marshwick::outlook
