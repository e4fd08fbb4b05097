#include "date/local_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdint>

#include "support/default_zone.h"

namespace marshwick {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kPacific = 8 * 3600;

std::int64_t DayCount(int y, unsigned m, unsigned d) {
  const std::chrono::sys_days date = std::chrono::year{y} / m / d;
  return date.time_since_epoch().count();
}

// The C library's daylight-saving flag for a calendar time under the zone in force.
bool TzdataDst(std::int64_t utc) {
  const time_t t = static_cast<time_t>(utc);
  tm local{};
  return localtime_r(&t, &local) != nullptr && local.tm_isdst > 0;
}

// The time-zone database's history of America/Los_Angeles is the reference: every day of
// 1900 to 2100 at 16:00 standard time (the astronomy's test instant), and every minute of
// the days on which the flag changes (the chart's clock at the switch itself).
TEST(DaylightSaving, AgreesWithTheTimeZoneDatabaseForEveryYear) {
  const testing::DefaultZone zone("America/Los_Angeles");
  const std::int64_t first = DayCount(1900, 1, 1);
  const std::int64_t last = DayCount(2101, 1, 1);
  int switches = 0;
  bool before = false;
  for (std::int64_t day = first; day < last; ++day) {
    const std::int64_t instant = day * kDay + 16 * 3600;  // local standard time
    const bool ours = DaylightSavingInForce(instant);
    ASSERT_EQ(ours, TzdataDst(instant + kPacific))
        << "day " << day << " (" << ReadLocalClock(instant + kPacific).year << ")";
    if (day > first && ours != before) {
      ++switches;
      for (std::int64_t t = instant - kDay; t < instant; t += 60) {
        ASSERT_EQ(DaylightSavingInForce(t), TzdataDst(t + kPacific)) << "at " << t;
      }
    }
    before = ours;
  }
  // 1918-1919, the war years, 1948, 1950-1966 and every year from 1967: two a year.
  EXPECT_EQ(switches, 2 * (2 + 1 + 1 + 17 + 2100 - 1967 + 1));
}

// The clock keeps its time from an instant up to the one DaylightSavingSteadyUntil gives,
// and where that is a change of the clock it changes there: minute by minute over two years
// of each era's changes, the war's three years and 1948's change at 2:01 included.
TEST(DaylightSaving, SteadyUntilTheNextChange) {
  for (const int year : {1918, 1942, 1944, 1945, 1948, 1949, 1974, 1994, 2006, 2026, 2099}) {
    std::int64_t t = DayCount(year, 1, 1) * kDay - 3600;
    const std::int64_t end = DayCount(year + 2, 1, 1) * kDay;
    int changes = 0;
    while (t < end) {
      const std::int64_t until = DaylightSavingSteadyUntil(t);
      ASSERT_GT(until, t) << year;
      const bool state = DaylightSavingInForce(t);
      for (std::int64_t u = t; u < until; u += 60) {
        ASSERT_EQ(DaylightSavingInForce(u), state) << year << " at " << u << " until " << until;
      }
      ASSERT_EQ(DaylightSavingInForce(until - 1), state) << year;
      changes += DaylightSavingInForce(until) != state;
      t = until;
    }
    EXPECT_GT(changes, 0) << year;
  }
}

TEST(DaylightSaving, TheRuleOfEachEra) {
  struct Case {
    int year;
    unsigned startMonth, startDay, endMonth, endDay;  // first and last days with saving at 16:00
  };
  const Case cases[] = {
      {1918, 3, 31, 10, 26}, {1955, 4, 24, 9, 24},  {1966, 4, 24, 10, 29}, {1974, 1, 6, 10, 26},
      {1975, 2, 23, 10, 25}, {1986, 4, 27, 10, 25}, {1987, 4, 5, 10, 24},  {1994, 4, 3, 10, 29},
      {2006, 4, 2, 10, 28},  {2007, 3, 11, 11, 3},  {2026, 3, 8, 10, 31},  {2099, 3, 8, 10, 31},
  };
  for (const Case& c : cases) {
    const auto at = [](int y, unsigned m, unsigned d) {
      return DayCount(y, m, d) * kDay + 16 * 3600;
    };
    EXPECT_FALSE(DaylightSavingInForce(at(c.year, c.startMonth, c.startDay) - kDay)) << c.year;
    EXPECT_TRUE(DaylightSavingInForce(at(c.year, c.startMonth, c.startDay))) << c.year;
    EXPECT_TRUE(DaylightSavingInForce(at(c.year, c.endMonth, c.endDay))) << c.year;
    EXPECT_FALSE(DaylightSavingInForce(at(c.year, c.endMonth, c.endDay) + kDay)) << c.year;
  }
  for (const int year : {1901, 1917, 1920, 1941, 1946, 1947, 1949}) {
    EXPECT_FALSE(DaylightSavingInForce(DayCount(year, 7, 1) * kDay + 16 * 3600)) << year;
  }
}

TEST(LocalClock, ReadsThePacificClockWhateverTheMachineZone) {
  struct Case {
    int y;
    unsigned m, d;
    int utcHour;  // of that date
    int hour, minute, weekday;
    bool dst;
  };
  const Case cases[] = {
      {2026, 3, 8, 9, 1, 0, 0, false},      // 1:00 PST, before the switch
      {2026, 3, 8, 10, 3, 0, 0, true},      // 2:00 PST is 3:00 PDT
      {2026, 11, 1, 8, 1, 0, 0, true},      // 1:00 PDT
      {2026, 11, 1, 9, 1, 0, 0, false},     // and an hour later 1:00 PST again
      {1994, 6, 21, 12, 5, 0, 2, true},     // a Tuesday in summer
      {2099, 12, 31, 23, 15, 0, 4, false},  // past 2038
      {1901, 1, 1, 8, 0, 0, 2, false},      // before 1902
  };
  for (const char* tz : {"UTC", "Europe/London", "Asia/Tokyo"}) {
    const testing::DefaultZone zone(tz);
    for (const Case& c : cases) {
      const LocalClockReading r = ReadLocalClock(DayCount(c.y, c.m, c.d) * kDay + c.utcHour * 3600);
      EXPECT_EQ(r.hour, c.hour) << tz << " " << c.y << "-" << c.m << "-" << c.d;
      EXPECT_EQ(r.minute, c.minute);
      EXPECT_EQ(r.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
      EXPECT_EQ(r.daylightSaving, c.dst) << c.y << "-" << c.m << "-" << c.d;
    }
  }
}

}  // namespace
}  // namespace marshwick
