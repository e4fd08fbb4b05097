// Input fields: whole numbers with a range check (and, for the day of month, the calendar
// walked with the arrows), a text field with its editing keys, and the message box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/text_screen.h"

namespace marshwick {

inline constexpr int kFieldAttribute = 0x6F;
inline constexpr int kEditAttribute = 0x4E;
inline constexpr char kOutOfRangeMessage[] = " Out of Range, Rekey ";

// What the number field asks of the calendar in calendar mode; the date dialogue fills it.
struct CalendarHooks {
  std::function<void()> drawCurrentDay;  // the calendar's current day, highlighted
  std::function<void(int)> move;         // 72 week back, 75 day back, 77 day on, 80 week on,
                                         // 73 Page Up, 81 Page Down
  std::function<int()> currentDay;
  std::function<int()> currentMonthLength;
};
void SetCalendarHooks(CalendarHooks hooks);

struct NumberEntry {
  int status = 0;  // 27 on Escape, else 0
  int value = 0;
};
NumberEntry ReadNumber(int window, int row, int column, int width, int defaultValue,
                       bool calendarMode);
// The accepted number (also stored in target), or nothing when the user pressed Escape.
std::optional<int> ReadNumberInRange(int window, int row, int column, int width, int minimum,
                                     int maximum, int defaultValue, bool calendarMode, int& target);

// Exit keys of the text field besides Enter (0) and Escape (27): their extended codes.
int EditText(int window, int row, int column, int width, std::string& target,
             std::string_view initialText);

KeyPress MessageBox(std::string_view text);

}  // namespace marshwick
