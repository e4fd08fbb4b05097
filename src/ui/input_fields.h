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

// What the number field asks of the calendar it walks (the date dialogue's); each may be empty.
struct CalendarHooks {
  std::function<void()> drawCurrentDay;  // the calendar's current day, highlighted
  std::function<void(int)> move;         // 72 week back, 75 day back, 77 day on, 80 week on,
                                         // 73 Page Up, 81 Page Down
  std::function<int()> currentDay;
  std::function<int()> currentMonthLength;
};

struct NumberEntry {
  int status = 0;  // 27 on Escape, else 0
  int value = 0;
};
// With a calendar the field is in calendar mode: the arrows (and Page Up and Page Down) walk
// the calendar, and Enter with nothing typed takes the day walked to. Null: a plain number.
NumberEntry ReadNumber(int window, int row, int column, int width, int defaultValue,
                       const CalendarHooks* calendar);
// The accepted number (also stored in target), or nothing when the user pressed Escape. In
// calendar mode the range is the calendar month's.
std::optional<int> ReadNumberInRange(int window, int row, int column, int width, int minimum,
                                     int maximum, int defaultValue, const CalendarHooks* calendar,
                                     int& target);

// Exit keys of the text field besides Enter (0) and Escape (27): their extended codes.
int EditText(int window, int row, int column, int width, std::string& target,
             std::string_view initialText);

KeyPress MessageBox(std::string_view text);

}  // namespace marshwick
