/*
 * Lets the user pick a month from a list and then a day, typed in or reached with the arrow keys
 * on a drawn calendar. SelectDate runs the loop and registers hooks that pass keys to
 * CalendarMove. Both work directly on the caller's date, so cancelling at the month list has to
 * put the old values back. Months count from 0 and days from 1. A day's place in the grid depends
 * on firstWeekday, which DrawCalendar refreshes, so a change of month or year must be followed by
 * a redraw.
 */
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

// Indexed by month from 0. SelectDate uses the names as its menu items, so the item number picked
// is the month itself.
const std::array<const char*, 12> MonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

// Counts for a common year: March 10 is day 59 + 10 = 69. From March on, a leap year needs one
// more.
const std::array<int, 12> DaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {

// Between the borders at rows 11 and 20 fit the title (12), the weekday header (13) and six weeks
// (14-19).
constexpr int kCalendarTop = 11, kCalendarLeft = 48, kCalendarBottom = 20, kCalendarRight = 71;
constexpr int kDayTop = 11, kDayLeft = 12, kDayBottom = 13, kDayRight = 44;
constexpr int kDayFieldColumn = 28;
constexpr int kChosenDayAttribute = 0x4E;
constexpr char kMonthTitle[] = "\xB6 Month ? \xC7";
constexpr char kWeekdayHeader[] = " Su Mo Tu We Th Fr Sa ";
constexpr char kDayPrompt[] = "Enter the beginning day: ";

// Moves the date into the year after (step 1) or before (step -1) when the run may change
// its year and that year can be chosen: to January or December, day as given.
bool ChangeYear(PredictionDateState& date, int step, int month, int day) {
  // SetYear is tried only when the run allows it, and month and day are stored only after it
  // succeeds, so on false they are as the caller left them.
  if (!date.yearChangeAllowed || !date.SetYear(date.year + step)) return false;
  date.PredictionDate.month = static_cast<std::int16_t>(month);
  date.PredictionDate.day = static_cast<std::int16_t>(day);
  return true;
}

// The calendar's title: the month, and its year where the year can change.
std::string CalendarTitle(const PredictionDateState& date) {
  std::string title = MonthNames[date.PredictionDate.month];
  if (date.yearChangeAllowed) title += " " + std::to_string(date.year);
  return title;
}

void DrawDay(const PredictionDateRecord& date, int day, int attribute) {
  // Cells count from 0 at the top left Sunday. With firstWeekday 3, day 15 is cell 17, which is
  // row 14 + 2 = 16 and column 50 + 3 * 3 = 59.
  const int cell = date.firstWeekday + day - 1;
  char text[8];
  std::snprintf(text, sizeof text, "%2d", day);
  SetCursorPos(14 + cell / 7, 50 + 3 * (cell % 7));
  PutString(text, attribute);
}

void WriteDayField(const PredictionDateRecord& date, int dayWindow) {
  if (dayWindow < 0) return;
  char text[8];
  std::snprintf(text, sizeof text, "%2d", date.day);
  WindowGoto(dayWindow, 1, kDayFieldColumn);
  PutString(text, kFieldAttribute);
  // Puts the cursor back at the start of the field, since drawing on the calendar and writing the
  // number both move it.
  WindowGoto(dayWindow, 1, kDayFieldColumn);
}

}  // namespace

void SetDateToToday(PredictionDateState& date) {
  // Today's month and day in the date's year; February 29 becomes February 28 in a common
  // year.
  const platform::LocalTime today = platform::Clock::MachineLocal(platform::Pc().clock.Now());
  auto& chosen = date.PredictionDate;
  chosen.month = static_cast<std::int16_t>(today.month - 1);
  // The month must be stored first, because MonthLength works from the date's own month.
  chosen.day = static_cast<std::int16_t>(std::min(today.day, date.MonthLength()));
  chosen.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(date.year, chosen.month));
}

void DrawCalendar(PredictionDateState& date) {
  auto& chosen = date.PredictionDate;
  chosen.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(date.year, chosen.month));
  const int normal = PickListColours.normal;
  SetCursorPos(12, 49);
  PutString(CentreInField(CalendarTitle(date), 22), normal);
  SetCursorPos(13, 49);
  PutString(kWeekdayHeader, normal);
  const int length = date.MonthLength();
  // Six weeks are needed when 31 days start on a Saturday: the last is cell 6 + 30 = 36, in the
  // sixth row. Blank cells are written too, to wipe the days of the month shown before.
  for (int week = 0; week < 6; ++week) {
    std::string line = " ";
    for (int j = 0; j < 7; ++j) {
      const int k = 7 * week + j;
      if (k >= chosen.firstWeekday && k < chosen.firstWeekday + length) {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%2d ", k - chosen.firstWeekday + 1);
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

// Directions 1 to 4 are a week back, a day on, a week on and a day back; 5 and 6 are a month on
// and back; any other value only repaints the day. The old day loses its highlight first, while
// firstWeekday still fits the month on screen.
void CalendarMove(PredictionDateState& state, int direction, int dayWindow) {
  auto& date = state.PredictionDate;
  DrawDay(date, date.day, PickListColours.normal);
  auto redraw = [&state] { DrawCalendar(state); };
  auto monthLength = [&state] { return state.MonthLength(); };
  switch (direction) {
    case 1:
      if (date.day < 8) {
        if (date.month == 0) {
          if (ChangeYear(state, -1, 11, 31 + date.day - 7)) {
            redraw();
          } else {
            // With no earlier year to go to, the move stops at January 1; the moves forward stop
            // at December 31 in the same way.
            date.day = 1;
          }
        } else {
          --date.month;
          // The length is that of the month just stepped back to: from March 3 in a common year,
          // 28 + 3 - 7 gives February 24.
          date.day = static_cast<std::int16_t>(monthLength() + date.day - 7);
          redraw();
        }
      } else {
        date.day = static_cast<std::int16_t>(date.day - 7);
      }
      break;
    case 2:
      if (date.day < monthLength()) {
        ++date.day;
      } else if (date.month == 11) {
        if (ChangeYear(state, 1, 0, 1)) {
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
      if (date.day < monthLength() - 6) {
        date.day = static_cast<std::int16_t>(date.day + 7);
      } else if (date.month == 11) {
        if (ChangeYear(state, 1, 0, date.day + 7 - 31)) {
          redraw();
        } else {
          date.day = 31;
        }
      } else {
        // Here the length of the old month is needed, so the day is worked out before the month
        // advances: January 30 gives 30 + 7 - 31 = 6.
        date.day = static_cast<std::int16_t>(date.day + 7 - monthLength());
        ++date.month;
        redraw();
      }
      break;
    case 4:
      if (date.day < 2) {
        if (date.month != 0) {
          --date.month;
          date.day = static_cast<std::int16_t>(monthLength());
          redraw();
        } else if (ChangeYear(state, -1, 11, 31)) {
          redraw();
        }
      } else {
        --date.day;
      }
      break;
    case 5:
    case 6: {
      // A month on or back, into the next or the previous year past December or January.
      if (!state.yearChangeAllowed) break;
      const int step = direction == 5 ? 1 : -1;
      const int month = date.month + step;
      if (month < 0 || month > 11) {
        if (!ChangeYear(state, step, month < 0 ? 11 : 0, date.day)) break;
      } else {
        date.month = static_cast<std::int16_t>(month);
      }
      // Shortens a day the new month lacks, such as January 31 to February 28 or 29.
      date.day = static_cast<std::int16_t>(std::min<int>(date.day, monthLength()));
      redraw();
      break;
    }
    default:
      break;
  }
  DrawDay(date, date.day, kChosenDayAttribute);
  WriteDayField(date, dayWindow);
}

void SelectDate(PredictionDateState& date, const std::function<void()>& drawBanners) {
  auto& chosen = date.PredictionDate;
  // The day field's window while the calendar is open; the arrow keys write the day there.
  int dayWindow = -1;
  std::vector<std::string> items(MonthNames.begin(), MonthNames.end());
  PickListHandle menu(CreatePickList(5, 8, kMonthTitle, items, kDoubleDownBox));
  if (!menu.Valid()) return;
  const std::int16_t rememberedMonth = chosen.month;
  const std::int16_t rememberedDay = chosen.day;
  const int rememberedYear = date.year;

  // The hooks read the date afresh at each call, because the keys can change the month while the
  // day is being entered.
  SetCalendarHooks({
      [&chosen] { DrawDay(chosen, chosen.day, kChosenDayAttribute); },
      [&date, &dayWindow](int code) {
        switch (code) {
          case platform::key::kUp:
            CalendarMove(date, 1, dayWindow);
            break;
          case platform::key::kRight:
            CalendarMove(date, 2, dayWindow);
            break;
          case platform::key::kDown:
            CalendarMove(date, 3, dayWindow);
            break;
          case platform::key::kLeft:
            CalendarMove(date, 4, dayWindow);
            break;
          case platform::key::kPgDn:
          case platform::key::kPgUp:
            // A month on or back where the year can change; elsewhere a stray key.
            if (date.yearChangeAllowed) {
              CalendarMove(date, code == platform::key::kPgDn ? 5 : 6, dayWindow);
            } else {
              Alert();
            }
            break;
          default:
            CalendarMove(date, 0, dayWindow);
            break;
        }
      },
      [&chosen] { return static_cast<int>(chosen.day); },
      [&date] { return date.MonthLength(); },
  });

  // Ends when the menu returns a negative month or a day is accepted. Leaving the day field
  // without accepting goes round again, with the menu at whatever month the arrow keys reached.
  for (bool first = true;; first = false) {
    LimitMouseToList(6, 9, 12, items);
    const int month =
        RunPickList(menu.Slot(), first ? PickAtOnce(chosen.month) : PickFrom(chosen.month));
    if (month < 0) {
      // Earlier rounds and arrow keys may have changed year, month and day, so all three are
      // restored before the weekday is worked out from them.
      date.year = rememberedYear;
      chosen.month = rememberedMonth;
      chosen.day = rememberedDay;
      chosen.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(date.year, chosen.month));
      break;
    }
    chosen.month = static_cast<std::int16_t>(month);

    SetColours(PickListColours.normal, PickListColours.border);
    const int calendar =
        OpenShadowWindow(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight, kSingleBox);
    DrawCalendar(date);
    SetColours(PickListColours.normal, PickListColours.border);
    dayWindow = OpenShadowWindow(kDayTop, kDayLeft, kDayBottom, kDayRight, kDoubleAcrossBox);
    if (dayWindow >= 0) WindowPrintAt(dayWindow, 0, 2, kDayPrompt);
    // A day kept from a longer month is cut to fit before it becomes the field's starting value:
    // 31 becomes 30 in April.
    if (chosen.day > date.MonthLength()) {
      chosen.day = static_cast<std::int16_t>(date.MonthLength());
    }
    int day = chosen.day;
    const auto accepted = dayWindow >= 0
                              ? ReadNumberInRange(dayWindow, 1, kDayFieldColumn, 2, 1,
                                                  date.MonthLength(), chosen.day, true, day)
                              : std::nullopt;
    if (accepted) chosen.day = static_cast<std::int16_t>(day);
    if (dayWindow >= 0) CloseShadowWindow(dayWindow);
    // From here WriteDayField skips its output instead of writing to a closed window.
    dayWindow = -1;
    if (calendar >= 0) CloseShadowWindow(calendar);
    if (accepted) break;
  }
  // The hooks hold references to the local dayWindow and to the caller's date, so they must be
  // cleared before returning.
  SetCalendarHooks({});
  menu.Release();
  if (drawBanners) drawBanners();
}

}  // namespace marshwick
