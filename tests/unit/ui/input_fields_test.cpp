/*
 * Runs the number field, the text field and the message box against a scripted front end and
 * checks what they return, what they store and what they show. Each test queues its keys, clicks
 * and looks at the screen first and then calls the field, which works through the script in that
 * order until a key ends it. The results come back in the return value and, for some calls, in a
 * target variable. The screen, the cursor and the shutdown flag are read from the shared machine.
 */
#include "ui/input_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/scripted_front_end.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;
namespace key = platform::key;

class FieldTest : public ::testing::Test {
 protected:
  // The border takes row 10, row 12 and columns 10 and 50, which leaves row 11, columns 11 to 49,
  // for the fields. Positions given to a field count from there: column 5 is screen column 16, and
  // column 2 is screen column 13.
  void SetUp() override { window = OpenWindow(10, 10, 12, 50, kSingleBox); }
  ScriptedFrontEnd fe;
  int window = -1;
};

TEST_F(FieldTest, ReadNumberTakesTheDefaultTypedDigitsAndBackspace) {
  struct Case {
    std::string keys;
    int status;
    int value;
  };
  // The default 17 stands until a digit is typed: a backspace on it changes nothing, while "4\b9"
  // removes the 4 and leaves 9. The letter x is skipped.
  const Case cases[] = {
      {"\r", 0, 17},   {"0\r", 0, 0},     {"42\r", 0, 42}, {"4\b9\r", 0, 9},
      {"\b\r", 0, 17}, {"12\x1b", 27, 0}, {"x5\r", 0, 5},
  };
  for (const Case& c : cases) {
    fe.Type(c.keys);
    const NumberEntry entry = ReadNumber(window, 0, 5, 2, 17, nullptr);
    EXPECT_EQ(entry.status, c.status) << c.keys;
    // After Escape only the status counts, so the value is not compared.
    if (c.status == 0) {
      EXPECT_EQ(entry.value, c.value) << c.keys;
    }
  }
}

TEST_F(FieldTest, ReadNumberShowsTheDefaultAndRefusesAThirdDigit) {
  // The first look runs before any key is taken, so it sees the untouched default; the second sees
  // the field after the 3 was refused. That refusal is the one tone counted below.
  fe.Look([] {
      EXPECT_EQ(ScreenRow(11, 16, 2), "17");
      EXPECT_EQ(AttrAt(11, 16), kFieldAttribute);
    })
      .Type("123")
      .Look([] { EXPECT_EQ(ScreenRow(11, 16, 3), "12 "); })
      .Key(platform::key::kEnter);
  const NumberEntry entry = ReadNumber(window, 0, 5, 2, 17, nullptr);
  EXPECT_EQ(entry.value, 12);
  EXPECT_EQ(fe.tones, 1);
}

TEST_F(FieldTest, ArrowsDoNothingOutsideCalendarMode) {
  fe.Extended(platform::key::kUp).Key(platform::key::kEnter);
  EXPECT_EQ(ReadNumber(window, 0, 5, 2, 3, nullptr).value, 3);
}

TEST_F(FieldTest, OutOfRangeShowsTheFooterUntilTheNextNumber) {
  int target = -1;
  // The range is 5 to 10, so the 4 is refused and the same call goes on to read the 7.
  fe.Type("4\r")
      .Look([] { EXPECT_NE(ScreenRow(12).find(kOutOfRangeMessage), std::string::npos); })
      .Type("7\r");
  const auto accepted = ReadNumberInRange(window, 0, 5, 2, 5, 10, 5, nullptr, target);
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(*accepted, 7);
  EXPECT_EQ(target, 7);
  EXPECT_EQ(ScreenRow(12).find(kOutOfRangeMessage), std::string::npos);
  // The footer shares row 12 with the bottom border, so once the message goes, the 39 cells
  // between the corners must be line characters again.
  EXPECT_EQ(ScreenRow(12, 11, 39), std::string(39, '\xC4'));
}

TEST_F(FieldTest, ReadNumberInRangeCancelsAndSkipsInputForASingleValue) {
  int target = 3;
  // The 9 lies within 1 to 31, but Escape drops it and the target keeps its 3.
  fe.Type("9\x1b");
  EXPECT_FALSE(ReadNumberInRange(window, 0, 5, 2, 1, 31, 3, nullptr, target).has_value());
  EXPECT_EQ(target, 3);
  // Minimum equal to maximum: no key is read.
  EXPECT_EQ(ReadNumberInRange(window, 0, 5, 2, 4, 4, 4, nullptr, target), 4);
  EXPECT_EQ(target, 4);
  EXPECT_FALSE(platform::Pc().ShutdownRequested());
  // Zero can be in the range, and a cancel is told apart from it.
  fe.Type("0\r");
  EXPECT_EQ(ReadNumberInRange(window, 0, 5, 2, 0, 9, 5, nullptr, target), 0);
}

TEST_F(FieldTest, CalendarModeWalksWithTheArrowsAndTheirLetters) {
  int day = 10;
  std::vector<int> moves;
  // The hooks share day: the second moves it, by one for left and right and by seven for up and
  // down, and the third reports it back. The last one gives 28 as the end of the month.
  const CalendarHooks calendar{[] {},
                               [&](int code) {
                                 moves.push_back(code);
                                 day += code == platform::key::kRight  ? 1
                                        : code == platform::key::kLeft ? -1
                                        : code == platform::key::kUp   ? -7
                                                                       : 7;
                               },
                               [&] { return day; }, [] { return 28; }};
  fe.Extended(platform::key::kRight)
      .Key('P')
      .Key(platform::key::kEnter);  // 'P' is 80, the code of Down
  // Right and then Down walk from 10 to 11 to 18; the result comes from the calendar, not from
  // typed digits.
  NumberEntry entry = ReadNumber(window, 0, 5, 2, 10, &calendar);
  EXPECT_EQ(entry.value, 18);
  EXPECT_EQ(moves, (std::vector<int>{platform::key::kRight, platform::key::kDown}));
  // Another key after the walk sounds and is ignored: Enter takes the day walked to, the one
  // the calendar shows, never the default of a month no longer on the screen.
  fe.Extended(platform::key::kLeft).Key('x').Key(platform::key::kEnter);
  // The tones add up over the whole test, so only the difference counts. The day is still 18 from
  // the first walk, so Left leads to 17 although the default passed is 10.
  const int tonesBefore = fe.tones;
  entry = ReadNumber(window, 0, 5, 2, 10, &calendar);
  EXPECT_EQ(entry.value, 17);
  EXPECT_EQ(fe.tones, tonesBefore + 1);
  // The range is the calendar month's, not the caller's.
  int target = 0;
  // The caller allows up to 31, yet 29 is refused because the calendar ends at 28.
  fe.Type("29\r").Type("28\r");
  EXPECT_EQ(ReadNumberInRange(window, 0, 5, 2, 1, 31, 1, &calendar, target), 28);
}

TEST_F(FieldTest, EditTextEditingKeys) {
  struct Case {
    const char* name;
    std::string initial;
    // The script is kept as a function because each case plays it into a front end of its own.
    std::function<void(ScriptedFrontEnd&)> keys;
    int result;
    std::string text;
  };
  // The first key decides what happens to the initial text: a printable key or Backspace clears
  // it, while an arrow starts editing it. So Right and "ou" turn "Seattle" into "Souttle",
  // overwriting from the second letter. A result of 0 means Enter; other exit keys return their
  // own code.
  const Case cases[] = {
      {"enter at once keeps the initial text", std::string(20, '.'),
       [](ScriptedFrontEnd& f) { f.Key(platform::key::kEnter); }, 0, std::string(20, '.')},
      {"a first printable key clears the field", "Seattle",
       [](ScriptedFrontEnd& f) { f.Type("Tacoma\r"); }, 0, "Tacoma"},
      {"a first backspace clears the field", "Seattle",
       [](ScriptedFrontEnd& f) { f.Type("\bab\r"); }, 0, "ab"},
      {"a first arrow keeps the text and overwrites", "Seattle",
       [](ScriptedFrontEnd& f) { f.Extended(key::kRight).Type("ou\r"); }, 0, "Souttle"},
      {"insert mode shifts the rest right", "abc",
       [](ScriptedFrontEnd& f) { f.Extended(key::kRight).Extended(key::kInsert).Type("X\r"); }, 0,
       "aXbc"},
      {"delete closes the gap", "abc",
       [](ScriptedFrontEnd& f) {
         f.Extended(key::kRight).Extended(key::kDelete).Key(platform::key::kEnter);
       },
       0, "ac"},
      {"backspace inside the text only alerts", "abc",
       [](ScriptedFrontEnd& f) {
         f.Extended(key::kRight).Key(platform::key::kBackspace).Key(platform::key::kEnter);
       },
       0, "abc"},
      {"Alt+X empties, Alt+D puts back", "abc",
       [](ScriptedFrontEnd& f) {
         f.Extended(key::kAltX).Extended(key::kAltD).Key(platform::key::kEnter);
       },
       0, "abc"},
      {"Alt+X then typing", "abc", [](ScriptedFrontEnd& f) { f.Extended(key::kAltX).Type("zz\r"); },
       0, "zz"},
      {"escape keeps what was typed in the target", "abc",
       [](ScriptedFrontEnd& f) { f.Type("xy\x1b"); }, 27, "xy"},
      {"PgDn is an exit key", "abc", [](ScriptedFrontEnd& f) { f.Extended(key::kPgDn); },
       key::kPgDn, "abc"},
      {"Alt+Q is an exit key", "abc", [](ScriptedFrontEnd& f) { f.Extended(key::kAltQ); },
       key::kAltQ, "abc"},
      {"F1 is ignored", "abc", [](ScriptedFrontEnd& f) { f.Extended(key::kF1).Key(13); }, 0, "abc"},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd local;
    const int w = OpenWindow(10, 10, 12, 50, kSingleBox);
    c.keys(local);
    // Starting from a value that no case expects shows that EditText writes the target on each way
    // out, Escape included.
    std::string target = "unchanged";
    EXPECT_EQ(EditText(w, 0, 2, 20, target, c.initial), c.result) << c.name;
    EXPECT_EQ(target, c.text) << c.name;
  }
}

TEST_F(FieldTest, EditTextShowsDotsAndRefusesTheTwentyFirstCharacter) {
  fe.Look([] {
      EXPECT_EQ(ScreenRow(11, 13, 20), "ab" + std::string(18, '.'));
      EXPECT_EQ(AttrAt(11, 13), kEditAttribute);
    })
      .Type("abcdefghijklmnopqrst")
      .Look([&] { EXPECT_EQ(fe.tones, 0); })
      .Type("u")
      .Look([] { EXPECT_EQ(ScreenRow(11, 13, 21), "abcdefghijklmnopqrst "); })
      .Key(platform::key::kEnter);
  std::string target;
  EXPECT_EQ(EditText(window, 0, 2, 20, target, "ab"), 0);
  EXPECT_EQ(target, "abcdefghijklmnopqrst");
  EXPECT_EQ(fe.tones, 1);
}

TEST_F(FieldTest, EditTextInsertModeChangesTheCursor) {
  fe.Extended(key::kInsert)
      .Look([] { EXPECT_EQ(platform::Pc().video.CursorStartLine(), 3); })
      .Extended(key::kInsert)
      .Look([] { EXPECT_EQ(platform::Pc().video.CursorStartLine(), 6); })
      .Key(platform::key::kEnter);
  std::string target;
  EditText(window, 0, 2, 10, target, "x");
}

TEST_F(FieldTest, EditTextIgnoresTheMouse) {
  // The click must not count as the first key either: q still clears "abc", or the result would be
  // "qbc".
  fe.Click(platform::MouseButton::kLeft).Key('q').Key(platform::key::kEnter);
  std::string target;
  EXPECT_EQ(EditText(window, 0, 2, 10, target, "abc"), 0);
  EXPECT_EQ(target, "q");
}

TEST(MessageBox, ReturnsTheKeyAndPutsTheScreenBack) {
  ScriptedFrontEnd fe;
  // The copy has to be taken before the box is drawn, so that the comparison at the end covers
  // every byte of the screen.
  const std::vector<std::uint8_t> before(platform::Pc().video.Memory(),
                                         platform::Pc().video.Memory() + kScreenBytes);
  fe.Look([] {
      EXPECT_NE(ScreenRow(12).find("Hello there"), std::string::npos);
    }).Click(platform::MouseButton::kRight);
  const KeyPress key = MessageBox("Hello there");
  // The right click that closes the box is returned as Escape.
  EXPECT_EQ(key.code, platform::key::kEscape);
  EXPECT_EQ(std::vector<std::uint8_t>(platform::Pc().video.Memory(),
                                      platform::Pc().video.Memory() + kScreenBytes),
            before);
}

}  // namespace
}  // namespace marshwick
