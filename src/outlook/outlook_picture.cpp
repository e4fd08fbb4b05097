#include "outlook/outlook_picture.h"

#include <cstdio>

#include "date/date_selection.h"
#include "platform/png_file.h"

namespace marshwick::outlook {

namespace {

using namespace platform::gfx;

constexpr int kDarkGrey = 8;
constexpr int kLightGrey = 7;
constexpr int kBlue = 1;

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

}  // namespace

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
  g.OutTextXY(320, 4, title);
  g.SetColour(kLightGreen);
  g.OutTextXY(320, 16, "rating above each day, best periods over the hours, weekends in blue");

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
    // Best periods as bands over their hours.
    g.SetFillStyle(kSolidFill, RatingColour(day.rating));
    for (const BestPeriod& period : day.periods) {
      // A period that runs into the repeated hour ends at a reading before its start: its
      // band keeps the period's length.
      ClockMinutes end = period.end;
      if (end.minutes <= period.start.minutes) {
        end.minutes = std::min(period.start.minutes + PeriodMinutes(period), 24 * 60);
      }
      g.Bar(x0 + 2, HourY(period.start), x1 - 2, std::max(HourY(period.start), HourY(end) - 1));
    }
    // Sunrise and sunset as short white marks at the column's sides.
    g.SetColour(kWhite);
    for (const EventTime& event : {day.sunrise, day.sunset}) {
      if (!event.found) continue;
      const int y = HourY({static_cast<int>(event.hours * 60.0 + 0.5)});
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
