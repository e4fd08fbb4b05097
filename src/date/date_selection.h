// The chosen month and day of the prediction year: the month and day tables, today's date
// at start-up, and the dialogue of month menu and calendar.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "date/prediction_date.h"

namespace marshwick {

extern const std::array<const char*, 12> MonthNames;
// Days of each month in the prediction year; February gets 29 at start-up in a leap year.
extern std::array<int, 12> DaysInMonth;
extern const std::array<int, 12> DaysBeforeMonth;

int IsLeapYear(int year);
// Gives February 29 days when the prediction year is a leap year.
void PrepareDaysInMonth();
// Weekday (0 = Sunday) of the first of month m (0-11) in the prediction year.
int FirstWeekdayOf(int month);
// Month and day from the system clock's local date, limited to the month's length.
void SetDateToToday();
// Direction 1 one week back, 2 one day on, 3 one week on, 4 one day back, 0 no move. Where
// YearChangeAllowed, the walk goes on into the next and the previous year, and 5 is one
// month on, 6 one month back (the day kept, or the month's last).
void CalendarMove(int direction);
void DrawCalendar();
// The month menu and calendar dialogue of the main menu. Ends by calling drawBanners (when
// given), which redraws the place and date banners.
void SelectDate(const std::function<void()>& drawBanners);

}  // namespace marshwick
