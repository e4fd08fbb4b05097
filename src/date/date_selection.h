// The chosen month and day of the prediction year: the month and day tables, today's date
// at start-up, and the dialogue of month menu and calendar.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "date/prediction_date.h"

namespace marshwick {

extern const std::array<const char*, 12> MonthNames;
extern const std::array<int, 12> DaysBeforeMonth;

// Month and day from the system clock's local date, limited to the month's length in the
// date's year, with the weekday of the month's first day.
void SetDateToToday(PredictionDateState& date);
// Direction 1 one week back, 2 one day on, 3 one week on, 4 one day back, 0 no move. Where
// the year may change, the walk goes on into the next and the previous year, and 5 is one
// month on, 6 one month back (the day kept, or the month's last). dayWindow is the day
// field's window while the dialogue is open, whose field then shows the day reached; -1
// otherwise.
void CalendarMove(PredictionDateState& date, int direction, int dayWindow = -1);
// The calendar of the date's month, which sets the weekday of the month's first day.
void DrawCalendar(PredictionDateState& date);
// The month menu and calendar dialogue of the main menu, which changes date. Ends by calling
// drawBanners (when given), which redraws the place and date banners.
void SelectDate(PredictionDateState& date, const std::function<void()>& drawBanners);

}  // namespace marshwick
