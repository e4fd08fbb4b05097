#include "date/date_selection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/machine.h"
#include "support/scripted_front_end.h"
#include "ui/pick_list.h"

namespace marshwick {
namespace {

using testing::ScriptedFrontEnd;

// A fresh date of year on month (0-11) and day, as the calendar shows it.
PredictionDateState DateOn(int year, int month, int day, bool yearChange = false) {
  PredictionDateState date;
  date.year = year;
  date.yearChangeAllowed = yearChange;
  date.PredictionDate.month = static_cast<std::int16_t>(month);
  date.PredictionDate.day = static_cast<std::int16_t>(day);
  date.PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(year, month));
  return date;
}

TEST(DateTables, LeapYearsAndMonthStarts) {
  struct Case {
    int year, leap;
  };
  for (const Case c : {Case{1994, 0}, Case{1996, 1}, Case{1900, 0}, Case{2000, 1}, Case{2100, 0}}) {
    EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
  }
  struct Weekday {
    int month, weekday;
  };
  for (const Weekday w : {Weekday{0, 6}, Weekday{1, 2}, Weekday{4, 0}, Weekday{11, 4}}) {
    EXPECT_EQ(FirstWeekdayOf(PREDICTION_YEAR, w.month), w.weekday) << w.month;
  }
  EXPECT_EQ(DaysInMonth(PREDICTION_YEAR, 1), 28);
  int total = 0;
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(DaysBeforeMonth[m], total) << m;
    total += DaysInMonth(PREDICTION_YEAR, m);
  }
  EXPECT_EQ(total, 365);
}

TEST(SetDateToToday, TakesTheLocalMonthAndDayLimitedToTheMonth) {
  struct Case {
    int year, month, day;
    int expectedMonth, expectedDay, firstWeekday;
  };
  const Case cases[] = {
      {2024, 2, 29, 1, 28, 2},  // a leap day becomes February 28
      {2026, 12, 22, 11, 22, 4},
      {1994, 1, 1, 0, 1, 6},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    platform::Pc().clock.SetVirtual(
        platform::Clock::FromMachineLocal(c.year, c.month, c.day, 12, 0));
    PredictionDateState date;
    SetDateToToday(date);
    const PredictionDateRecord& chosen = date.PredictionDate;
    EXPECT_EQ(chosen.month, c.expectedMonth) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(chosen.day, c.expectedDay);
    EXPECT_EQ(chosen.firstWeekday, c.firstWeekday);
  }
}

TEST(CalendarMove, WalksDaysAndWeeksAcrossMonthAndYearEnds) {
  struct Case {
    int month, day, direction;
    int toMonth, toDay;
  };
  const Case cases[] = {
      {0, 1, 4, 0, 1},      // January 1, one day back
      {0, 1, 1, 0, 1},      // January 1, one week back
      {11, 31, 2, 11, 31},  // December 31, one day on
      {11, 26, 3, 11, 31},  // December 26, one week on
      {11, 24, 3, 11, 31},  // December 24, one week on: still limited to the 31st
      {0, 28, 3, 1, 4},     // January 28, one week on
      {2, 3, 1, 1, 24},     // March 3, one week back
      {2, 1, 4, 1, 28},     // March 1, one day back
      {1, 28, 2, 2, 1},     // February 28, one day on
      {5, 10, 3, 5, 17},   {5, 10, 1, 5, 3}, {5, 10, 0, 5, 10},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    PredictionDateState date = DateOn(PREDICTION_YEAR, c.month, c.day);
    CalendarMove(date, c.direction);
    const PredictionDateRecord& to = date.PredictionDate;
    EXPECT_EQ(to.month, c.toMonth) << c.month << "/" << c.day << " dir " << c.direction;
    EXPECT_EQ(to.day, c.toDay) << c.month << "/" << c.day << " dir " << c.direction;
    EXPECT_EQ(to.firstWeekday, FirstWeekdayOf(PREDICTION_YEAR, to.month));
  }
}

// The dialogue from June 21: the month menu comes up on June at once, then the keys go to the
// day field. Enter must accept a day that the calendar showed as chosen.
TEST(SelectDate, EnterAcceptsTheDayShownInTheCalendar) {
  constexpr int kDown = 80;
  struct Case {
    const char* name;
    std::vector<int> keys;  // negative: an extended code
    int month, day;
    int tones;
  };
  const Case cases[] = {
      {"Enter at once", {13}, 5, 21, 0},
      {"walked two weeks on", {-kDown, -kDown, 13}, 6, 5, 0},
      {"a stray key after the walk", {-kDown, -kDown, 'x', 13}, 6, 5, 1},
      {"a stray extended key after the walk", {-kDown, -kDown, -59, 13}, 6, 5, 1},
      {"a digit typed and taken back", {-kDown, -kDown, '1', 8, 13}, 6, 5, 0},
      {"a Backspace with nothing typed", {-kDown, -kDown, 8, 13}, 6, 5, 0},
      {"a day typed after the walk", {-kDown, '9', 13}, 5, 9, 0},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    SetPickListColours(0x70, 0x6E, 0x4E);
    PredictionDateState date = DateOn(PREDICTION_YEAR, 5, 21);
    for (int key : c.keys) {
      if (key < 0) {
        fe.Extended(-key);
      } else {
        fe.Key(key);
      }
    }
    SelectDate(date, {});
    EXPECT_EQ(date.PredictionDate.month, c.month) << c.name;
    EXPECT_EQ(date.PredictionDate.day, c.day) << c.name;
    EXPECT_EQ(fe.tones, c.tones) << c.name;
  }
}

// The week lines stay inside the calendar window: its right border at column 71 is whole on
// every row, whichever month is drawn.
TEST(SelectDate, TheWeekLinesLeaveTheRightBorder) {
  for (int month : {0, 1, 4, 5}) {
    ScriptedFrontEnd fe;
    SetPickListColours(0x70, 0x6E, 0x4E);
    PredictionDateState date = DateOn(PREDICTION_YEAR, month, 1);
    std::string border;
    fe.Look([&border] {
      for (int row = 12; row <= 19; ++row) border += testing::ScreenRow(row, 71, 1);
    });
    fe.Key(27).Key(27);
    SelectDate(date, {});
    EXPECT_EQ(border, std::string(8, border.empty() ? '?' : border[0])) << month;
    EXPECT_NE(border[0], ' ') << month;
  }
}

TEST(PredictionYear, OnlyYearsFrom1901To2099CanBeChosen) {
  struct Case {
    int year;
    bool accepted;
  };
  for (const Case c : {Case{1900, false}, Case{1901, true}, Case{2026, true}, Case{2099, true},
                       Case{2100, false}, Case{0, false}}) {
    PredictionDateState date;
    date.year = 2000;
    EXPECT_EQ(date.SetYear(c.year), c.accepted) << c.year;
    EXPECT_EQ(date.year, c.accepted ? c.year : 2000) << c.year;
  }
  EXPECT_EQ(PredictionDateState{}.year, PREDICTION_YEAR);
}

TEST(DateTables, FollowTheChosenYear) {
  for (const int year : {1901, 1994, 2000, 2024, 2026, 2099}) {
    for (unsigned m = 1; m <= 12; ++m) {
      const std::chrono::year_month_day_last last{std::chrono::year{year} / m / std::chrono::last};
      EXPECT_EQ(DaysInMonth(year, static_cast<int>(m) - 1),
                static_cast<int>(static_cast<unsigned>(last.day())))
          << year << "-" << m;
      const std::chrono::weekday first{std::chrono::sys_days{std::chrono::year{year} / m / 1}};
      EXPECT_EQ(FirstWeekdayOf(year, static_cast<int>(m) - 1), static_cast<int>(first.c_encoding()))
          << year << "-" << m;
    }
  }
}

TEST(SetDateToToday, KeepsTheLeapDayInALeapYear) {
  struct Case {
    int predictionYear;
    int expectedDay;
  };
  for (const Case c : {Case{2024, 29}, Case{2000, 29}, Case{2026, 28}, Case{1994, 28}}) {
    ScriptedFrontEnd fe;
    platform::Pc().clock.SetVirtual(platform::Clock::FromMachineLocal(2024, 2, 29, 12, 0));
    PredictionDateState date;
    date.year = c.predictionYear;
    SetDateToToday(date);
    EXPECT_EQ(date.PredictionDate.month, 1) << c.predictionYear;
    EXPECT_EQ(date.PredictionDate.day, c.expectedDay) << c.predictionYear;
    EXPECT_EQ(date.PredictionDate.firstWeekday, FirstWeekdayOf(c.predictionYear, 1))
        << c.predictionYear;
  }
}

TEST(CalendarMove, WalksToAndFromTheLeapDay) {
  struct Case {
    int month, day, direction;
    int toMonth, toDay;
  };
  const Case cases[] = {
      {1, 28, 2, 1, 29},  // February 28, one day on
      {1, 29, 2, 2, 1},   // February 29, one day on
      {2, 1, 4, 1, 29},   // March 1, one day back
      {2, 3, 1, 1, 25},   // March 3, one week back
      {1, 22, 3, 1, 29},  // February 22, one week on
      {1, 26, 3, 2, 4},   // February 26, one week on
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    PredictionDateState date = DateOn(2024, c.month, c.day);
    CalendarMove(date, c.direction);
    const PredictionDateRecord& to = date.PredictionDate;
    EXPECT_EQ(to.month, c.toMonth) << c.month << "/" << c.day << " dir " << c.direction;
    EXPECT_EQ(to.day, c.toDay) << c.month << "/" << c.day << " dir " << c.direction;
  }
}

TEST(CalendarMove, GoesOnIntoTheNextAndThePreviousYearWhereTheYearCanChange) {
  struct Case {
    int year, month, day, direction;
    int toYear, toMonth, toDay;
  };
  const Case cases[] = {
      {2026, 11, 31, 2, 2027, 0, 1},    // December 31, one day on
      {2026, 11, 26, 3, 2027, 0, 2},    // December 26, one week on
      {2026, 0, 1, 4, 2025, 11, 31},    // January 1, one day back
      {2026, 0, 3, 1, 2025, 11, 27},    // January 3, one week back
      {2026, 11, 25, 5, 2027, 0, 25},   // Page Down past December
      {2026, 0, 31, 6, 2025, 11, 31},   // Page Up before January
      {2026, 0, 31, 5, 2026, 1, 28},    // a month on keeps the day within the month
      {2024, 0, 30, 5, 2024, 1, 29},    // ... of a leap year
      {2026, 5, 21, 6, 2026, 4, 21},    // a month back within the year
      {2099, 11, 31, 2, 2099, 11, 31},  // the last year that can be chosen
      {2099, 11, 20, 5, 2099, 11, 20}, {1901, 0, 1, 4, 1901, 0, 1},  // the first
      {1901, 0, 5, 1, 1901, 0, 1},
  };
  for (const Case& c : cases) {
    // A run whose year the user chose: the calendar walks on into the next and the previous
    // year.
    ScriptedFrontEnd fe;
    PredictionDateState date = DateOn(c.year, c.month, c.day, true);
    CalendarMove(date, c.direction);
    const std::string label = std::to_string(c.year) + "-" + std::to_string(c.month + 1) + "-" +
                              std::to_string(c.day) + " dir " + std::to_string(c.direction);
    const PredictionDateRecord& to = date.PredictionDate;
    EXPECT_EQ(date.year, c.toYear) << label;
    EXPECT_EQ(to.month, c.toMonth) << label;
    EXPECT_EQ(to.day, c.toDay) << label;
    EXPECT_EQ(to.firstWeekday, FirstWeekdayOf(date.year, to.month)) << label;
  }
}

// Page Down in the calendar: a month on where the year can change, with the calendar's title
// naming the year; in the default run a stray key, as the walk keeps to the one year.
// Escape in the month menu puts the year back with the month and the day.
TEST(SelectDate, PageDownPastDecemberReachesJanuaryOfTheNextYear) {
  constexpr int kPgDn = 81;
  struct Case {
    bool yearChange;
    std::vector<int> keys;  // negative: an extended code
    int year, month, day, tones;
    std::string title;  // the calendar's title when the first key was read
  };
  const Case cases[] = {
      {true, {-kPgDn, 13}, 2027, 0, 25, 0, "    December 2026     "},
      {true, {-kPgDn, -kPgDn, 13}, 2027, 1, 25, 0, "    December 2026     "},
      {true, {-kPgDn, 27, 27}, 2026, 11, 25, 0, "    December 2026     "},
      {true, {'Q', 13}, 2026, 11, 25, 1, "    December 2026     "},  // the letter, not the key
      {false, {-kPgDn, 13}, 1994, 11, 25, 1, "       December       "},
  };
  for (const Case& c : cases) {
    const int start = c.yearChange ? 2026 : PREDICTION_YEAR;
    PredictionDateState date = DateOn(start, 11, 25, c.yearChange);
    ScriptedFrontEnd fe;
    SetPickListColours(0x70, 0x6E, 0x4E);
    std::string title;
    fe.Look([&title] {
      if (title.empty()) title = testing::ScreenRow(12, 49, 22);
    });
    for (int key : c.keys) {
      if (key < 0) {
        fe.Extended(-key);
      } else {
        fe.Key(key);
      }
    }
    SelectDate(date, {});
    const std::string label = ::testing::PrintToString(c.keys);
    EXPECT_EQ(date.year, c.year) << label;
    EXPECT_EQ(date.PredictionDate.month, c.month) << label;
    EXPECT_EQ(date.PredictionDate.day, c.day) << label;
    EXPECT_EQ(fe.tones, c.tones) << label;
    EXPECT_EQ(title, c.title) << label;
  }
}

}  // namespace
}  // namespace marshwick
