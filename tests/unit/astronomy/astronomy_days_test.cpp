#include "astronomy/astronomy_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "date/prediction_date.h"

namespace marshwick {
namespace {

// Runs each test without TZ, so the default daylight-saving rule applies, and puts TZ back.
class AstronomyDaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    unsetenv("TZ");
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

  static CurrentSite Place(std::int16_t latitude, std::int16_t longitude, std::int16_t zone) {
    CurrentSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    site.timeZone = zone;
    return site;
  }

  static AstronomyDays Compute(const CurrentSite& site, std::int16_t month, std::int16_t day,
                               int year = PREDICTION_YEAR) {
    PredictionDateRecord date;
    date.month = month;
    date.day = day;
    AstronomyDays days;
    ComputeAstronomyDays(site, date, year, ChartStartTime(year, month, day, site.timeZone), days);
    return days;
  }

  const CurrentSite seattle_ = Place(4736, 12220, 8);

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(AstronomyDaysTest, ChartStartsAt1600StandardTimeTheDayBefore) {
  EXPECT_EQ(ChartStartTime(PREDICTION_YEAR, 5, 21, 8), 772156800);  // 1994-06-21 00:00 UTC
  EXPECT_EQ(ChartStartTime(PREDICTION_YEAR, 0, 1, 8), 757382400);   // 1994-01-01 00:00 UTC
  EXPECT_EQ(ChartStartTime(PREDICTION_YEAR, 0, 1, 0), 757382400 - 8 * 3600);
  EXPECT_EQ(ChartStartTime(PREDICTION_YEAR, 2, 1, 8),
            ChartStartTime(PREDICTION_YEAR, 1, 28, 8) + 86400);
  EXPECT_EQ(ChartStartTime(PREDICTION_YEAR, 0, 1, -9), 757382400 - 17 * 3600);
}

struct ZoneCase {
  std::int16_t month;
  std::int16_t day;
  int zones[ASTRONOMY_DAY_COUNT];
};

TEST_F(AstronomyDaysTest, DaylightSavingSwitchDays) {
  const ZoneCase cases[] = {
      {5, 21, {7, 7, 7, 7}},   // June 21
      {3, 3, {8, 7, 7, 7}},    // April 3: daylight saving starts
      {3, 2, {8, 8, 7, 7}},    //
      {9, 30, {7, 8, 8, 8}},   // October 30: it ends
      {9, 29, {7, 7, 8, 8}},   //
      {0, 27, {8, 8, 8, 8}},   // January 27
      {11, 31, {8, 8, 8, 8}},  // December 31: the chart runs into 1995
  };
  for (const ZoneCase& c : cases) {
    const std::int64_t start = ChartStartTime(PREDICTION_YEAR, c.month, c.day, 8);
    for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
      EXPECT_EQ(DayZone(8, start, i), c.zones[i]) << c.month + 1 << "-" << c.day << " day " << i;
    }
  }
}

TEST_F(AstronomyDaysTest, DaylightSavingIgnoresTz) {
  for (const char* tz : {"UTC0", "UTC", "Europe/London", "PST8PDT"}) {
    setenv("TZ", tz, 1);
    tzset();
    const std::int64_t june = ChartStartTime(PREDICTION_YEAR, 5, 21, 8);
    const std::int64_t april =
        ChartStartTime(PREDICTION_YEAR, 2, 31, 8);  // Europe/London changes on 27 March
    for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
      EXPECT_EQ(DayZone(8, june, i), 7) << tz;
      EXPECT_EQ(DayZone(8, april, i), 8) << tz;
    }
  }
}

TEST_F(AstronomyDaysTest, SwitchDayShiftsTheClockByAnHour) {
  const AstronomyDays april = Compute(seattle_, 3, 3);
  const double shift = april.events[1].sunrise - april.events[0].sunrise;
  // One hour later on the clock, less the two minutes the sunrise gains in a day.
  EXPECT_GT(shift, 0.9);
  EXPECT_LT(shift, 1.0);

  const AstronomyDays october = Compute(seattle_, 9, 30);
  const double back = october.events[1].sunrise - october.events[0].sunrise;
  EXPECT_GT(back, -1.0);
  EXPECT_LT(back, -0.9);
}

// The rule of the chosen year: in 2026 daylight saving runs from March 8 to November 1.
TEST_F(AstronomyDaysTest, TheSwitchDaysFollowTheChosenYear) {
  struct Case {
    int year;
    std::int16_t month, day;
    int zones[ASTRONOMY_DAY_COUNT];
    double clockShift;  // of day 1's sunrise against day 0's, in hours, about
  };
  const Case cases[] = {
      {2026, 2, 8, {8, 7, 7, 7}, 1.0},    // March 8, 2026: saving starts
      {2026, 10, 1, {7, 8, 8, 8}, -1.0},  // November 1, 2026: it ends
      {2026, 3, 3, {7, 7, 7, 7}, 0.0},    // April 3 was a switch day in 1994 only
      {2026, 9, 30, {7, 7, 7, 8}, 0.0},   // and so was October 30
      {1994, 3, 3, {8, 7, 7, 7}, 1.0},   {1974, 0, 6, {8, 7, 7, 7}, 1.0},  // January 6, 1974
      {2099, 2, 8, {8, 7, 7, 7}, 1.0},  // the second Sunday in March 2099
  };
  for (const Case& c : cases) {
    const int year = c.year;
    const std::int64_t start = ChartStartTime(year, c.month, c.day, 8);
    for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
      EXPECT_EQ(DayZone(8, start, i), c.zones[i]) << c.year << "-" << c.month + 1 << "-" << c.day;
    }
    const AstronomyDays days = Compute(seattle_, c.month, c.day, year);
    // The sunrise moves by less than three minutes a day, plus the clock's hour.
    EXPECT_NEAR(days.events[1].sunrise - days.events[0].sunrise, c.clockShift, 0.05)
        << c.year << "-" << c.month + 1 << "-" << c.day;
  }
}

// On the nights the clocks change, each event is told once, on the date of its own instant,
// at the clock reading of that instant: standard time before the change, daylight time after
// it in spring and the reverse in autumn. The times are the Seattle events of those nights.
TEST_F(AstronomyDaysTest, EventsOfTheSwitchNightsReadOnTheClockOfTheirInstant) {
  struct Case {
    int year;
    std::int16_t month, day;  // the switch date, day 1 of its chart
    int dayIndex;
    double DayEventTimes::*event;
    double hours;  // -1: not on that date
    CurrentSite site = Place(4736, 12220, 8);
  };
  const Case cases[] = {
      // Chehalis Village: a moonrise 9 seconds before the change is told as 3:00, as the
      // clock reads at that minute, not as 2:00, which it skips.
      {1994, 3, 3, 1, &DayEventTimes::moonrise, 3.0, Place(4648, 12310, 8)},
      // 2026 March 8: the moonrise at 07:21 UTC is 23:21 of March 7, and not 0:21 of March 8.
      {2026, 2, 8, 0, &DayEventTimes::moonrise, 23 + 21 / 60.0},
      {2026, 2, 8, 1, &DayEventTimes::moonrise, -1},
      // Moonrises before the change, which read in the skipped hour 2:00-3:00.
      {1994, 3, 3, 1, &DayEventTimes::moonrise, 1 + 59 / 60.0},
      {2007, 2, 11, 1, &DayEventTimes::moonrise, 1 + 50 / 60.0},
      // After the change, on daylight time.
      {1994, 3, 3, 1, &DayEventTimes::moonset, 12 + 36 / 60.0},
      // 2027 November 7: a moonset at 08:03 UTC, still 1:03 daylight time.
      {2027, 10, 7, 1, &DayEventTimes::moonset, 1 + 3 / 60.0},
      // 2037 November 1: a moonrise at 0:10 daylight time belongs to the date.
      {2037, 10, 1, 1, &DayEventTimes::moonrise, 10 / 60.0},
      {2037, 10, 1, 0, &DayEventTimes::moonrise, -1},
      // After the autumn change, on standard time.
      {2027, 10, 7, 1, &DayEventTimes::sunrise, 7 + 3 / 60.0},
  };
  for (const Case& c : cases) {
    const int year = c.year;
    const AstronomyDays days = Compute(c.site, c.month, c.day, year);
    const DayEventTimes& events = days.events[static_cast<std::size_t>(c.dayIndex)];
    const double value = events.*c.event;
    const bool rise = c.event == &DayEventTimes::moonrise || c.event == &DayEventTimes::sunrise;
    if (c.hours < 0) {
      EXPECT_EQ(value, rise ? 0.0 : 24.0) << c.year << "-" << c.month + 1 << "-" << c.day;
    } else {
      EXPECT_NEAR(value, c.hours, 0.5 / 60.0) << c.year << "-" << c.month + 1 << "-" << c.day;
    }
  }
}

// Each such event says which clock it reads on: the old time before the change.
TEST_F(AstronomyDaysTest, EventsBeforeTheChangeSayTheyReadOnTheOldTime) {
  struct Case {
    int year;
    std::int16_t month, day;
    int DayEventTimes::*shift;
    int expected;
  };
  const Case cases[] = {
      {2007, 2, 11, &DayEventTimes::moonriseZoneShift, 1},  // 1:50 standard time
      {2007, 2, 11, &DayEventTimes::moonsetZoneShift, 0},   // 10:28 daylight time
      {2027, 10, 7, &DayEventTimes::moonsetZoneShift, -1},  // 1:03 daylight time
      {2027, 10, 7, &DayEventTimes::sunriseZoneShift, 0},   // 7:03 standard time
      {1994, 5, 21, &DayEventTimes::moonriseZoneShift, 0},  // no change that day
  };
  for (const Case& c : cases) {
    const int year = c.year;
    const AstronomyDays days = Compute(seattle_, c.month, c.day, year);
    EXPECT_EQ(days.events[1].*c.shift, c.expected) << c.year << "-" << c.month + 1 << "-" << c.day;
  }
}

// Every other date keeps the result of a search in its one zone.
TEST_F(AstronomyDaysTest, DatesWithoutAChangeOfTheClockAreOneSearch) {
  const int year = 2026;
  for (const std::int16_t day : {std::int16_t{7}, std::int16_t{10}}) {
    const AstronomyDays days = Compute(seattle_, 2, day, year);
    const std::int64_t start = ChartStartTime(year, 2, day, 8);
    for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
      const DateClock clock =
          DateClockOf(8, DateDayCount(year, 2, day, i - 1), DayZone(8, start, i));
      if (clock.Switches()) continue;
      AstronomyContext context;
      const AstronomyDay one =
          ComputeAstronomyDay(context, ObserverFromStored(4736, 12220),
                              FirstTableInstant(year, 2, day) + i, clock.dayZone);
      EXPECT_EQ(days.events[static_cast<std::size_t>(i)].moonrise, one.events.moonrise) << i;
      EXPECT_EQ(days.events[static_cast<std::size_t>(i)].sunset, one.events.sunset) << i;
      EXPECT_EQ(days.nearness[static_cast<std::size_t>(i)], one.nearness) << i;
    }
  }
}

TEST_F(AstronomyDaysTest, SwitchDatesOpenAndCloseOnTheirOwnClock) {
  struct Case {
    int year;
    std::int16_t month, day;
    int opening, dayZone, closing;
  };
  const Case cases[] = {
      {2026, 2, 8, 8, 7, 7},  {2026, 10, 1, 7, 8, 8}, {2026, 2, 9, 7, 7, 7},
      {2026, 10, 2, 8, 8, 8}, {1994, 3, 3, 8, 7, 7},  {1994, 9, 30, 7, 8, 8},
      {1948, 2, 14, 8, 7, 7}, {1949, 0, 1, 7, 8, 8},  // 1948 kept daylight time into 1949
  };
  for (const Case& c : cases) {
    const int year = c.year;
    const DateClock clock = DateClockOf(8, DateDayCount(year, c.month, c.day, 0),
                                        ChosenDateZone(8, year, c.month, c.day));
    EXPECT_EQ(clock.openingZone, c.opening) << c.year << "-" << c.month + 1 << "-" << c.day;
    EXPECT_EQ(clock.dayZone, c.dayZone) << c.year << "-" << c.month + 1 << "-" << c.day;
    EXPECT_EQ(clock.closingZone, c.closing) << c.year << "-" << c.month + 1 << "-" << c.day;
  }
}

TEST_F(AstronomyDaysTest, TheChosenYearsAstronomy) {
  // Seattle, 2026 June 21 (daylight saving): the Sun rises at 5:11 and sets at 21:11 by an
  // independent ephemeris; the method is within a minute or two of it.
  const int year = 2026;
  const AstronomyDays june = Compute(seattle_, 5, 21, year);
  EXPECT_NEAR(june.events[1].sunrise, 5.0 + 11.0 / 60.0, 2.0 / 60.0);
  EXPECT_NEAR(june.events[1].sunset, 21.0 + 11.0 / 60.0, 2.0 / 60.0);
  // 2026 January 3 is a full Moon.
  const AstronomyDays full = Compute(seattle_, 0, 3, year);
  EXPECT_GT(full.illumination[1], full.illumination[0]);
  EXPECT_GT(full.illumination[1], full.illumination[2]);
}

TEST_F(AstronomyDaysTest, SeattleJune21) {
  const AstronomyDays days = Compute(seattle_, 5, 21);
  const DayEventTimes& chosen = days.events[1];
  EXPECT_NEAR(chosen.sunrise, 5.0 + 12.0 / 60.0, 0.5 / 60.0);
  EXPECT_NEAR(chosen.sunset, 21.0 + 11.0 / 60.0, 0.5 / 60.0);
  EXPECT_NEAR(chosen.moonrise, 19.0 + 27.0 / 60.0, 0.5 / 60.0);
  EXPECT_NEAR(chosen.moonset, 3.0 + 39.0 / 60.0, 0.5 / 60.0);
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    EXPECT_GT(days.events[i].sunrise, 5.0) << i;
    EXPECT_LT(days.events[i].sunrise, 5.3) << i;
    EXPECT_GT(days.events[i].sunset, 21.0) << i;
    EXPECT_LT(days.events[i].sunset, 21.3) << i;
    EXPECT_GE(days.illumination[i], 0.0f);
    EXPECT_LE(days.illumination[i], 100.0f);
  }
  // A waxing Moon near full: the illumination grows through the four days.
  EXPECT_LT(days.illumination[0], days.illumination[1]);
  EXPECT_LT(days.illumination[2], days.illumination[3]);
}

TEST_F(AstronomyDaysTest, EventsNotFoundTakeTheDayEnds) {
  // January 4: the Moon's rise is not found; January 18: its set is not found.
  const AstronomyDays fourth = Compute(seattle_, 0, 4);
  EXPECT_EQ(fourth.events[1].moonrise, 0.0);
  EXPECT_NEAR(fourth.events[1].moonset, 11.0 + 13.0 / 60.0, 0.5 / 60.0);
  const AstronomyDays eighteenth = Compute(seattle_, 0, 18);
  EXPECT_NEAR(eighteenth.events[1].moonrise, 10.0 + 29.0 / 60.0, 0.5 / 60.0);
  EXPECT_EQ(eighteenth.events[1].moonset, 24.0);
}

TEST_F(AstronomyDaysTest, FullMoonOfJanuary27IsTheBrightestOfItsDays) {
  const AstronomyDays days = Compute(seattle_, 0, 27);
  EXPECT_GT(days.illumination[1], days.illumination[0]);
  EXPECT_GT(days.illumination[1], days.illumination[2]);
  EXPECT_GT(days.illumination[1], 95.0f);
}

TEST_F(AstronomyDaysTest, IlluminationIsTheElongationInPercent) {
  AstronomyContext context;
  // New Moon 1994 January 11, 23:10 UT; first quarter January 19, 20:27 UT.
  EXPECT_LT(MoonIlluminationAt(context, DayNumberFromDate(1, 11.0 + 23.2 / 24.0, 1994)), 3.0f);
  EXPECT_NEAR(MoonIlluminationAt(context, DayNumberFromDate(1, 19.0 + 20.45 / 24.0, 1994)), 50.0f,
              1.0f);
  EXPECT_GT(MoonIlluminationAt(context, DayNumberFromDate(1, 27.0 + 13.4 / 24.0, 1994)), 97.0f);
}

TEST_F(AstronomyDaysTest, LongitudeMinutesCountWestward) {
  const AstronomyDays east = Compute(Place(4736, 12200, 8), 2, 10);
  const AstronomyDays west = Compute(Place(4736, 12259, 8), 2, 10);
  // 59 minutes of arc are 3.93 minutes of time.
  for (int i = 0; i < ASTRONOMY_DAY_COUNT; ++i) {
    EXPECT_NEAR((west.events[i].sunrise - east.events[i].sunrise) * 60.0, 3.93, 0.1) << i;
    EXPECT_NEAR((west.events[i].sunset - east.events[i].sunset) * 60.0, 3.93, 0.1) << i;
  }
}

TEST_F(AstronomyDaysTest, EveryDateOf1994HasEventsWithinTheDay) {
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int moonriseMissing = 0;
  int moonsetMissing = 0;
  float nearest = -10.0f;
  float farthest = 10.0f;
  for (std::int16_t month = 0; month < 12; ++month) {
    for (std::int16_t day = 1; day <= lengths[month]; ++day) {
      const AstronomyDays days = Compute(seattle_, month, day);
      const DayEventTimes& e = days.events[1];
      EXPECT_GT(e.sunrise, 4.0);
      EXPECT_LT(e.sunrise, 8.5);
      EXPECT_GT(e.sunset, 16.0);
      EXPECT_LT(e.sunset, 21.5);
      EXPECT_GE(e.moonrise, 0.0);
      EXPECT_LE(e.moonrise, 24.0);
      EXPECT_GE(e.moonset, 0.0);
      EXPECT_LE(e.moonset, 24.0);
      if (e.moonrise == 0.0) ++moonriseMissing;
      if (e.moonset == 24.0) ++moonsetMissing;
      nearest = std::max(nearest, days.nearness[1]);
      farthest = std::min(farthest, days.nearness[1]);
    }
  }
  // About once a month each.
  EXPECT_GE(moonriseMissing, 10);
  EXPECT_LE(moonriseMissing, 16);
  EXPECT_GE(moonsetMissing, 10);
  EXPECT_LE(moonsetMissing, 16);
  // The nearness index runs from about 0 at apogee to about 1 at perigee.
  EXPECT_GT(nearest, 0.9f);
  EXPECT_LT(nearest, 1.1f);
  EXPECT_GT(farthest, -0.1f);
  EXPECT_LT(farthest, 0.1f);
}

}  // namespace
}  // namespace marshwick
