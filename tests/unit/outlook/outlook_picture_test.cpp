#include "outlook/outlook_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/graphics.h"

namespace marshwick::outlook {
namespace {

// A February that starts on a Saturday, with one best period on the 1st and none on the 2nd.
MonthOutlook SmallMonth() {
  MonthOutlook month;
  month.place = "Test place";
  month.year = 1994;
  month.month = 2;
  for (int d = 1; d <= 28; ++d) {
    DayOutlook day;
    day.year = 1994;
    day.month = 2;
    day.day = d;
    day.weekday = (5 + d) % 7;  // the 1st a Saturday
    day.rating = d == 1 ? 90 : 40;
    day.ratingValue = day.rating;
    if (d == 1) {
      BestPeriod period;
      period.start = {6 * 60};
      period.end = {8 * 60};
      day.periods.push_back(period);
    }
    month.days.push_back(day);
  }
  return month;
}

int Pixel(const platform::Graphics& g, int x, int y) {
  return g.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.Width()) +
                    static_cast<std::size_t>(x)];
}

TEST(OutlookPicture, BandsOverTheHoursRatingBarsAndWeekends) {
  const MonthOutlook month = SmallMonth();
  platform::Graphics g;
  std::string error;
  ASSERT_TRUE(DrawOutlookPicture(month, g, error)) << error;
  ASSERT_EQ(g.Width(), 640);
  ASSERT_EQ(g.Height(), 480);

  const auto centre = [](int i) { return (DayColumnLeft(i, 28) + DayColumnRight(i, 28)) / 2; };
  // The band of the 1st covers 06:00 to 08:00 in the colour of its rating, and no more.
  const int bandColour = RatingColour(90);
  EXPECT_EQ(Pixel(g, centre(0), HourY({7 * 60})), bandColour);
  EXPECT_EQ(Pixel(g, centre(0), HourY({6 * 60}) + 1), bandColour);
  EXPECT_NE(Pixel(g, centre(0), HourY({8 * 60}) + 2), bandColour);
  EXPECT_NE(Pixel(g, centre(0), HourY({5 * 60})), bandColour);
  // The 2nd (Sunday) and the 3rd (Monday) have no band: weekend blue, weekday black.
  const int y = HourY({7 * 60}) + 2;
  EXPECT_EQ(Pixel(g, centre(1), y), 1);
  EXPECT_EQ(Pixel(g, centre(2), y), 0);
  EXPECT_EQ(Pixel(g, centre(7), y), 1);  // the next Saturday

  // Rating bars: 90 reaches higher than 40.
  const PictureLayout& l = kPictureLayout;
  const int top90 = l.barsBottom - 90 * l.barsHeight / 100 + 1;
  const int top40 = l.barsBottom - 40 * l.barsHeight / 100 + 1;
  EXPECT_EQ(Pixel(g, centre(0), top90), bandColour);
  EXPECT_EQ(Pixel(g, centre(2), top40), RatingColour(40));
  EXPECT_NE(Pixel(g, centre(2), top40 - 2), RatingColour(40));

  // Every column is inside the screen and the columns do not overlap.
  EXPECT_GE(DayColumnLeft(0, 31), 0);
  EXPECT_LE(DayColumnRight(30, 31), 639);
  for (int i = 1; i < 31; ++i) EXPECT_EQ(DayColumnLeft(i, 31), DayColumnRight(i - 1, 31) + 1);
}

TEST(OutlookPicture, ShootingLightPhasesAndTheLegend) {
  MonthOutlook month = SmallMonth();
  DayOutlook& third = month.days[2];
  third.shootingLightStart = 4.5;
  third.shootingLightEnd = 20.5;
  month.moonPhases.push_back({MoonPhase::fullMoon, 0, 5, 12.0, 8});
  month.moonPhases.push_back({MoonPhase::newMoon, 0, 20, 12.0, 8});
  platform::Graphics g;
  std::string error;
  ASSERT_TRUE(DrawOutlookPicture(month, g, error)) << error;

  // The shooting light of the 3rd runs from 04:30 to 20:30 along the column's left side.
  const int strip = DayColumnLeft(2, 28) + 2;
  const int cyan = 3;
  EXPECT_EQ(Pixel(g, strip, HourY({5 * 60})), cyan);
  EXPECT_EQ(Pixel(g, strip, HourY({20 * 60})), cyan);
  EXPECT_NE(Pixel(g, strip, HourY({4 * 60})), cyan);
  EXPECT_NE(Pixel(g, strip, HourY({21 * 60})), cyan);
  // The 4th has none.
  EXPECT_NE(Pixel(g, DayColumnLeft(3, 28) + 2, HourY({12 * 60})), cyan);

  // The full Moon of the 5th is a white disc at 12:00, the new Moon of the 20th a white ring.
  const auto centre = [](int i) {
    return (DayColumnLeft(i, 28) + DayColumnRight(i, 28) + 1) / 2 + 1;
  };
  const int noon = HourY({12 * 60});
  EXPECT_EQ(Pixel(g, centre(4), noon), 15);
  EXPECT_EQ(Pixel(g, centre(19), noon), 0);
  EXPECT_EQ(Pixel(g, centre(19) + 4, noon), 15);

  // The legend above the days shows every colour the picture uses for a meaning.
  std::set<int> legend;
  for (int y = 12; y < 32; ++y) {
    for (int x = 0; x < 640; ++x) legend.insert(Pixel(g, x, y));
  }
  for (const int colour : {RatingColour(90), RatingColour(60), RatingColour(10), 1, cyan}) {
    EXPECT_TRUE(legend.count(colour)) << colour;
  }
}

}  // namespace
}  // namespace marshwick::outlook
