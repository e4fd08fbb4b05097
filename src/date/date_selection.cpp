#include "date/date_selection.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "ui/input_fields.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

const std::array<const char*, 12> MonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

std::array<int, 12> DaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const std::array<int, 12> DaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {

constexpr int kCalendarTop = 11, kCalendarLeft = 48, kCalendarBottom = 20, kCalendarRight = 71;
constexpr int kDayTop = 11, kDayLeft = 12, kDayBottom = 13, kDayRight = 44;
constexpr int kDayFieldColumn = 28;
constexpr int kChosenDayAttribute = 0x4E;
constexpr char kMonthTitle[] = "\xB6 Month ? \xC7";
constexpr char kWeekdayHeader[] = " Su Mo Tu We Th Fr Sa ";
constexpr char kDayPrompt[] = "Enter the beginning day: ";

int dayWindow = -1;

int MonthLength() {
  return DaysInMonth[PredictionDate.month];
}

// Moves the date into the year after (step 1) or before (step -1) when the run may change
// its year and that year can be chosen: to January or December, day as given.
bool ChangeYear(int step, int month, int day) {
  if (!YearChangeAllowed() || !SetPredictionYear(PredictionYear() + step)) return false;
  PredictionDate.month = static_cast<std::int16_t>(month);
  PredictionDate.day = static_cast<std::int16_t>(day);
  return true;
}

// The calendar's title: the month, and its year where the year can change.
std::string CalendarTitle() {
  std::string title = MonthNames[PredictionDate.month];
  if (YearChangeAllowed()) title += " " + std::to_string(PredictionYear());
  return title;
}

void DrawDay(int day, int attribute) {
  const int cell = PredictionDate.firstWeekday + day - 1;
  char text[8];
  std::snprintf(text, sizeof text, "%2d", day);
  SetCursorPos(14 + cell / 7, 50 + 3 * (cell % 7));
  PutString(text, attribute);
}

void WriteDayField() {
  if (dayWindow < 0) return;
  char text[8];
  std::snprintf(text, sizeof text, "%2d", PredictionDate.day);
  WindowGoto(dayWindow, 1, kDayFieldColumn);
  PutString(text, kFieldAttribute);
  WindowGoto(dayWindow, 1, kDayFieldColumn);
}

}  // namespace

int IsLeapYear(int year) {
  return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

void PrepareDaysInMonth() {
  DaysInMonth[1] = IsLeapYear(PredictionYear()) ? 29 : 28;
}

int FirstWeekdayOf(int month) {
  const int y = PredictionYear() - 1;
  // Weekday of January 1 by the Gregorian calendar (0 = Sunday).
  const int january1 = (1 + 5 * (y % 4) + 4 * (y % 100) + 6 * (y % 400)) % 7;
  const int leapDay = month > 1 && IsLeapYear(PredictionYear()) ? 1 : 0;
  return (january1 + DaysBeforeMonth[month] + leapDay) % 7;
}

void SetDateToToday() {
  // Today's month and day in the prediction year; February 29 becomes February 28 in a
  // common year.
  const platform::LocalTime today = platform::Clock::MachineLocal(platform::Pc().clock.Now());
  PredictionDate.month = static_cast<std::int16_t>(today.month - 1);
  PredictionDate.day = static_cast<std::int16_t>(std::min(today.day, MonthLength()));
  PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(PredictionDate.month));
}

void DrawCalendar() {
  PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(PredictionDate.month));
  const int normal = kStandardPickListColours.normal;
  SetCursorPos(12, 49);
  PutString(CentreInField(CalendarTitle(), 22), normal);
  SetCursorPos(13, 49);
  PutString(kWeekdayHeader, normal);
  const int length = MonthLength();
  for (int week = 0; week < 6; ++week) {
    std::string line = " ";
    for (int j = 0; j < 7; ++j) {
      const int k = 7 * week + j;
      if (k >= PredictionDate.firstWeekday && k < PredictionDate.firstWeekday + length) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%2d ", k - PredictionDate.firstWeekday + 1);
        line += cell;
      } else {
        line += "   ";
      }
    }
    // The last cell's own space falls on column 70; column 71 is the window's border.
    SetCursorPos(14 + week, 49);
    PutString(line, normal);
  }
}

void CalendarMove(int direction) {
  auto& date = PredictionDate;
  DrawDay(date.day, kStandardPickListColours.normal);
  auto redraw = [] { DrawCalendar(); };
  switch (direction) {
    case 1:
      if (date.day < 8) {
        if (date.month == 0) {
          if (ChangeYear(-1, 11, 31 + date.day - 7)) {
            redraw();
          } else {
            date.day = 1;
          }
        } else {
          --date.month;
          date.day = static_cast<std::int16_t>(MonthLength() + date.day - 7);
          redraw();
        }
      } else {
        date.day = static_cast<std::int16_t>(date.day - 7);
      }
      break;
    case 2:
      if (date.day < MonthLength()) {
        ++date.day;
      } else if (date.month == 11) {
        if (ChangeYear(1, 0, 1)) {
          redraw();
        } else {
          date.day = 31;
        }
      } else {
        ++date.month;
        date.day = 1;
        redraw();
      }
      break;
    case 3:
      if (date.day < MonthLength() - 6) {
        date.day = static_cast<std::int16_t>(date.day + 7);
      } else if (date.month == 11) {
        if (ChangeYear(1, 0, date.day + 7 - 31)) {
          redraw();
        } else {
          date.day = 31;
        }
      } else {
        date.day = static_cast<std::int16_t>(date.day + 7 - MonthLength());
        ++date.month;
        redraw();
      }
      break;
    case 4:
      if (date.day < 2) {
        if (date.month != 0) {
          --date.month;
          date.day = static_cast<std::int16_t>(MonthLength());
          redraw();
        } else if (ChangeYear(-1, 11, 31)) {
          redraw();
        }
      } else {
        --date.day;
      }
      break;
    case 5:
    case 6: {
      // A month on or back, into the next or the previous year past December or January.
      if (!YearChangeAllowed()) break;
      const int step = direction == 5 ? 1 : -1;
      const int month = date.month + step;
      if (month < 0 || month > 11) {
        if (!ChangeYear(step, month < 0 ? 11 : 0, date.day)) break;
      } else {
        date.month = static_cast<std::int16_t>(month);
      }
      date.day = static_cast<std::int16_t>(std::min<int>(date.day, MonthLength()));
      redraw();
      break;
    }
    default:
      break;
  }
  DrawDay(date.day, kChosenDayAttribute);
  WriteDayField();
}

void SelectDate(const std::function<void()>& drawBanners) {
  std::vector<std::string> items(MonthNames.begin(), MonthNames.end());
  PickListHandle menu(
      CreatePickList(5, 8, kMonthTitle, items, kDoubleDownBox, kStandardPickListColours));
  if (!menu.Valid()) return;
  const std::int16_t rememberedMonth = PredictionDate.month;
  const std::int16_t rememberedDay = PredictionDate.day;
  const int rememberedYear = PredictionYear();

  const CalendarHooks calendarHooks{
      [] { DrawDay(PredictionDate.day, kChosenDayAttribute); },
      [](int code) {
        switch (code) {
          case platform::key::kUp:
            CalendarMove(1);
            break;
          case platform::key::kRight:
            CalendarMove(2);
            break;
          case platform::key::kDown:
            CalendarMove(3);
            break;
          case platform::key::kLeft:
            CalendarMove(4);
            break;
          case platform::key::kPgDn:
          case platform::key::kPgUp:
            // A month on or back where the year can change; elsewhere a stray key.
            if (YearChangeAllowed()) {
              CalendarMove(code == platform::key::kPgDn ? 5 : 6);
            } else {
              Alert();
            }
            break;
          default:
            CalendarMove(0);
            break;
        }
      },
      [] { return static_cast<int>(PredictionDate.day); },
      [] { return MonthLength(); },
  };

  for (bool first = true;; first = false) {
    LimitMouseToList(6, 9, 12, items);
    const int chosen = RunPickList(
        menu.Slot(), first ? PickAtOnce(PredictionDate.month) : PickFrom(PredictionDate.month));
    if (chosen < 0) {
      SetPredictionYear(rememberedYear);
      PredictionDate.month = rememberedMonth;
      PredictionDate.day = rememberedDay;
      PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(PredictionDate.month));
      break;
    }
    PredictionDate.month = static_cast<std::int16_t>(chosen);

    SetColours(kStandardPickListColours.normal, kStandardPickListColours.border);
    const int calendar =
        OpenShadowWindow(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight, kSingleBox);
    DrawCalendar();
    SetColours(kStandardPickListColours.normal, kStandardPickListColours.border);
    dayWindow = OpenShadowWindow(kDayTop, kDayLeft, kDayBottom, kDayRight, kDoubleAcrossBox);
    if (dayWindow >= 0) WindowPrintAt(dayWindow, 0, 2, kDayPrompt);
    if (PredictionDate.day > MonthLength()) {
      PredictionDate.day = static_cast<std::int16_t>(MonthLength());
    }
    int day = PredictionDate.day;
    const auto accepted =
        dayWindow >= 0 ? ReadNumberInRange(dayWindow, 1, kDayFieldColumn, 2, 1, MonthLength(),
                                           PredictionDate.day, &calendarHooks, day)
                       : std::nullopt;
    if (accepted) PredictionDate.day = static_cast<std::int16_t>(day);
    if (dayWindow >= 0) CloseShadowWindow(dayWindow);
    dayWindow = -1;
    if (calendar >= 0) CloseShadowWindow(calendar);
    if (accepted) break;
  }
  menu.Release();
  if (drawBanners) drawBanners();
}

}  // namespace marshwick
