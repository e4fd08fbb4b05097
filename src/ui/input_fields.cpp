/*
 * Reads numbers and text typed into fields of a text window, and shows one-line messages that wait
 * for a key. ReadNumberInRange repeats ReadNumber until the value fits or the user cancels, and
 * optional calendar hooks let the same number field follow a day walked to on the screen. EditText
 * is separate: it takes its keys straight from the keyboard and redraws the whole field after an
 * edit. In both readers status 27 means Escape and 0 means Enter.
 */
#include "ui/input_fields.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace marshwick {

namespace {

// The keys the calendar walks with: the arrows, and Page Up and Page Down (extended only,
// their codes are letters too), which the calendar may take as a month back and on.
bool IsCalendarCode(const KeyPress& key) {
  const int code = key.code;
  return code == platform::key::kUp || code == platform::key::kLeft ||
         code == platform::key::kRight || code == platform::key::kDown ||
         (key.extended && (code == platform::key::kPgUp || code == platform::key::kPgDn));
}

// ReadNumber prints the default right after this without moving the cursor, so the cursor has to
// be left at the field's start.
void BlankField(int window, int row, int column, int width) {
  WindowGoto(window, row, column);
  PutCellRepeat(' ', kFieldAttribute, width);
}

// One key from the keyboard itself, without the mouse.
KeyPress ReadKeyboard() {
  auto& keyboard = platform::Pc().keyboard;
  while (!keyboard.KeyWaiting()) platform::Pc().WaitForInput();
  const int code = keyboard.ReadByte();
  // A zero byte announces an extended key whose code is the next byte: 0 then 72 comes back as
  // code 72 with extended set.
  if (code != 0) return {code, false};
  while (!keyboard.KeyWaiting()) platform::Pc().WaitForInput();
  return {keyboard.ReadByte(), true};
}

void DrawEditField(int window, int row, int column, int width, const std::string& text,
                   int position) {
  // The dots cover the full width first, so that a shortened text leaves no old characters behind.
  // The cursor is placed last, and stands just past the field when a full text is edited at its
  // end.
  WindowGoto(window, row, column);
  PutCellRepeat('.', kEditAttribute, width);
  PutString(text, kEditAttribute);
  WindowGoto(window, row, column + position);
}

// EditText asks this for extended keys only and returns the code, so that its caller knows which
// key left the field.
bool IsExitKey(int code) {
  using namespace platform::key;
  switch (code) {
    case kHome:
    case kUp:
    case kPgUp:
    case kEnd:
    case kDown:
    case kPgDn:
    case kAltQ:
    case kAltE:
    case kAltH:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Does no range check. The default stays on show until the first digit, and Enter with no digits
// held gives the default or the calendar's day, even after Backspace has emptied the field.
NumberEntry ReadNumber(int window, int row, int column, int width, int defaultValue,
                       const CalendarHooks* calendar) {
  const bool calendarMode = calendar != nullptr;
  BlankField(window, row, column, width);
  PutString(std::to_string(defaultValue), kFieldAttribute);
  WindowGoto(window, row, column);
  std::string typed;
  if (calendarMode && calendar->drawCurrentDay) {
    calendar->drawCurrentDay();
    WindowGoto(window, row, column);
  }
  for (;;) {
    const KeyPress key = ReadKey(true);
    const bool plain = !key.extended;
    if (plain && key.code == platform::key::kEscape) return {27, 0};
    if (plain && key.code == platform::key::kEnter) {
      int value = defaultValue;
      if (!typed.empty()) {
        value = 0;
        // "15" gives 1, then 15. The field's width limits the digits; nine always fit a 32-bit
        // int.
        for (char digit : typed) value = value * 10 + (digit - '0');
      } else if (calendarMode && calendar->currentDay) {
        // With nothing typed, the day chosen in the calendar on the screen.
        value = calendar->currentDay();
      }
      return {0, value};
    }
    if (calendarMode && IsCalendarCode(key)) {
      // Digits already typed are kept, and on Enter they win over the day walked to. The cursor
      // goes back behind them, since the hook may have moved it.
      if (calendar->move) calendar->move(key.code);
      WindowGoto(window, row, column + static_cast<int>(typed.size()));
      continue;
    }
    if (plain && key.code == platform::key::kBackspace) {
      if (!typed.empty()) {
        // Shortened first, so that the new size gives the removed digit's column: from "12" the
        // size is 1, and column + 1 is blanked.
        typed.pop_back();
        WindowGoto(window, row, column + static_cast<int>(typed.size()));
        PutCell(' ', kFieldAttribute);
      }
    } else if (plain && key.code >= '0' && key.code <= '9') {
      if (typed.empty()) BlankField(window, row, column, width);
      if (static_cast<int>(typed.size()) >= width) {
        Alert();
        continue;
      }
      WindowGoto(window, row, column + static_cast<int>(typed.size()));
      typed += static_cast<char>(key.code);
      PutCellAdvance(static_cast<std::uint8_t>(key.code), kFieldAttribute);
    } else if (calendarMode) {
      // A stray key in the calendar sounds and leaves the day walked to as it is.
      Alert();
    }
  }
}

std::optional<int> ReadNumberInRange(int window, int row, int column, int width, int minimum,
                                     int maximum, int defaultValue, const CalendarHooks* calendar,
                                     int& target) {
  // A range of one value leaves nothing to ask: the default is stored without reading a key.
  if (minimum == maximum) {
    target = defaultValue;
    return defaultValue;
  }
  for (int pass = 0;; ++pass) {
    const NumberEntry entry = ReadNumber(window, row, column, width, defaultValue, calendar);
    // From the second pass on, the footer holds the out-of-range message; the border is set again
    // before the Escape test, so that cancelling clears it too.
    if (pass > 0) SetWindowBorder(window, kSingleBox);
    if (entry.status == 27) return std::nullopt;
    int low = minimum;
    int high = maximum;
    // Asked after each entry, because walking the calendar can change the month. In a month of 30
    // days the range becomes 1 to 30 and 31 is refused.
    if (calendar != nullptr && calendar->currentMonthLength) {
      low = 1;
      high = calendar->currentMonthLength();
    }
    if (entry.value >= low && entry.value <= high) {
      target = entry.value;
      return entry.value;
    }
    WindowFooter(window, kOutOfRangeMessage, Placement::kCentred);
  }
}

int EditText(int window, int row, int column, int width, std::string& target,
             std::string_view initialText) {
  using namespace platform::key;
  // The max keeps a negative width from turning into a huge unsigned length.
  std::string text(initialText.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  const std::string initial = text;
  int position = 0;
  bool insert = false;
  bool firstKey = true;
  int result = 0;
  DrawEditField(window, row, column, width, text, position);
  for (;;) {
    const KeyPress key = ReadKeyboard();
    // Taken before the first key may clear the text, so only the extended keys, which never clear
    // it there, may rely on it; the plain keys ask for the size afresh.
    const int length = static_cast<int>(text.size());
    // Typing at once replaces the initial text. Any other first key, such as an arrow, keeps it
    // for editing.
    if (firstKey && !key.extended &&
        ((key.code >= 32 && key.code <= 126) || key.code == platform::key::kBackspace)) {
      text.clear();
      position = 0;
    }
    firstKey = false;
    if (!key.extended) {
      if (key.code == platform::key::kEscape) {
        result = 27;
        break;
      }
      if (key.code == platform::key::kEnter) {
        result = 0;
        break;
      }
      if (key.code >= 32 && key.code <= 126) {
        const char c = static_cast<char>(key.code);
        if (position >= static_cast<int>(text.size())) {
          if (static_cast<int>(text.size()) < width) {
            text += c;
            ++position;
          } else {
            Alert();
          }
        } else if (insert) {
          // In a full field the last character drops out: width 4, "ABCD" with X inserted at
          // position 1 becomes "AXBC".
          text.insert(text.begin() + position, c);
          if (static_cast<int>(text.size()) > width) text.pop_back();
          ++position;
        } else {
          text[position] = c;
          ++position;
        }
      } else if (key.code == platform::key::kBackspace) {
        // Backspace deletes only at the end of the text; inside it, Delete removes the character
        // under the cursor.
        if (!text.empty() && position >= static_cast<int>(text.size())) {
          text.pop_back();
          position = static_cast<int>(text.size());
        } else {
          Alert();
        }
      } else {
        Alert();
      }
    } else if (key.code == kLeft) {
      if (position > 0) --position;
    } else if (key.code == kRight) {
      if (position < length) ++position;
    } else if (key.code == kDelete) {
      if (position < length) text.erase(text.begin() + position);
    } else if (key.code == kInsert) {
      // The cursor's shape tells the user the mode, so each switch must change both.
      insert = !insert;
      if (insert) {
        if (IsMonochrome()) {
          SetCursorShape(5, 13);
        } else {
          SetCursorShape(3, 7);
        }
      } else {
        NormalCursor();
      }
    } else if (key.code == kAltX) {
      text.clear();
      position = 0;
    } else if (key.code == kAltD) {
      // Brings back the initial text as cut to the width. The first-key rule does not start again:
      // the next character overwrites the first one.
      text = initial;
      position = 0;
    } else if (IsExitKey(key.code)) {
      result = key.code;
      break;
    }
    DrawEditField(window, row, column, width, text, position);
  }
  // The insert cursor must not outlast the field.
  if (insert) NormalCursor();
  target = text;
  return result;
}

KeyPress MessageBox(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // For 20 characters the edges are columns 28 and 50, which leaves 21 columns inside. Without a
  // window the key is still awaited and returned.
  const int window = OpenShadowWindow(11, (76 - length) / 2, 13, (length + 80) / 2, kSingleBox);
  if (window >= 0) WindowPrint(window, text);
  const KeyPress key = ReadKey(false);
  if (window >= 0) CloseShadowWindow(window);
  return key;
}

}  // namespace marshwick
