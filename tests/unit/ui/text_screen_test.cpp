/*
 * Drives the text screen layer on an emulated machine and reads the result back from video memory:
 * attributes, boxes, stacked windows, printing, scrolling, padding, and keys and mouse events. A
 * test that touches the machine first makes a ScriptedFrontEnd, then draws or queues input, and
 * compares cells or key codes. Window calls count rows and columns from 0 inside the border, while
 * ScreenRow, AttrAt and CharAt count from the screen's corner, so many expected positions are the
 * window's corner plus one plus the offset. Restore tests compare the whole screen, attributes
 * included, with a copy taken beforehand.
 */
#include "ui/text_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "support/scripted_front_end.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;

// Returns a copy, so a snapshot stays as it was while drawing goes on in video memory.
std::vector<std::uint8_t> Screen() {
  const std::uint8_t* memory = platform::Pc().video.Memory();
  return {memory, memory + kScreenBytes};
}

// Fills the screen with a pattern so that restores can be told from blanks.
void Pattern() {
  std::uint8_t* memory = platform::Pc().video.Memory();
  // A cell is a character byte followed by an attribute byte. The periods 26 and 127 share no
  // factor, so a pair does not recur within 3302 cells and text put back in the wrong place is
  // noticed.
  for (int i = 0; i < kScreenBytes; i += 2) {
    memory[i] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
    memory[i + 1] = static_cast<std::uint8_t>(i / 2 % 127);
  }
}

TEST(MapMonoAttr, MapsColoursToLightDarkOrBlackKeepingBlinkAndIntensity) {
  ScriptedFrontEnd fe;
  platform::Pc().video.SetMode(platform::kModeMonoText);
  // The mode was set directly on the adapter, so VideoInit has to follow for the library to take
  // it up.
  VideoInit();
  struct Case {
    int in, out;
  };
  // In 0x4E the background 4 turns black and the foreground turns light but keeps its intensity,
  // giving 0x0F. On a light background the foreground turns black instead, so 0x7E gives 0x78.
  // Black on a colour, 0x10, becomes reverse 0x70 and stays readable, while black on black stays
  // 0x00.
  const Case cases[] = {
      {0x4E, 0x0F}, {0x70, 0x70}, {0x1E, 0x0F}, {0x07, 0x07}, {0x00, 0x00},
      {0x6F, 0x0F}, {0x17, 0x07}, {0x71, 0x70}, {0x10, 0x70}, {0x80, 0x80},
      {0xF8, 0xF8}, {0x8C, 0x8F}, {0x08, 0x08}, {0x7E, 0x78},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapMonoAttr(c.in), c.out) << std::hex << "attribute 0x" << c.in;
  }
  SetTextAttr(0x4E);
  // The call with -1 returns what the call before it left, which is the mapped value and not 0x4E.
  EXPECT_EQ(SetTextAttr(-1), 0x0F);
}

TEST(MapMonoAttr, LeavesColourAttributesAlone) {
  ScriptedFrontEnd fe;
  for (int a : {0x4E, 0x70, 0x1E, 0x00, 0xFF}) EXPECT_EQ(MapMonoAttr(a), a);
}

TEST(TextScreen, VideoModesZeroAndTwoCountAsMonochrome) {
  for (int mode : {0, 2, 7}) {
    ScriptedFrontEnd fe;
    platform::Pc().video.SetMode(mode);
    VideoInit();
    EXPECT_TRUE(IsMonochrome()) << mode;
  }
  // A new front end without a mode change is in colour again, so the monochrome state does not
  // outlast the loop.
  ScriptedFrontEnd fe;
  EXPECT_FALSE(IsMonochrome());
}

TEST(DrawBox, DrawsEachStyleWithItsCharacters) {
  struct Case {
    int style;
    std::uint8_t horizontal, vertical, topLeft, bottomRight;
  };
  // The numbers are line-drawing characters of the PC character set. Style 2 is double across and
  // single down, style 4 the reverse. In the last row the style is itself a character, which then
  // makes up the whole border.
  const Case cases[] = {{1, 196, 179, 218, 217}, {2, 205, 179, 213, 190},
                        {3, 205, 186, 201, 188}, {4, 196, 186, 214, 189},
                        {5, '-', '|', '+', '+'}, {'*', '*', '*', '*', '*'}};
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    SetColours(0x1E, 0x6E);
    // The arguments are top, left, bottom and right, and all four edges belong to the box.
    DrawBox(2, 3, 5, 10, c.style);
    const auto& v = platform::Pc().video;
    EXPECT_EQ(v.CharAt(2, 3), c.topLeft) << c.style;
    EXPECT_EQ(v.CharAt(2, 4), c.horizontal) << c.style;
    EXPECT_EQ(v.CharAt(3, 3), c.vertical) << c.style;
    EXPECT_EQ(v.CharAt(4, 10), c.vertical) << c.style;
    EXPECT_EQ(v.CharAt(5, 10), c.bottomRight) << c.style;
    EXPECT_EQ(v.CharAt(3, 4), ' ') << c.style;
    EXPECT_EQ(v.AttrAt(2, 3), 0x6E) << c.style;
  }
}

TEST(Windows, TheTwentySixthWindowIsRefused) {
  ScriptedFrontEnd fe;
  std::vector<int> windows;
  for (int i = 0; i < kWindowSlots; ++i) {
    // The remainder keeps the bottom row at 21 or less, so the windows stay on the screen however
    // many slots there are.
    const int w = OpenWindow(i % 20, 0, i % 20 + 2, 10, kSingleBox);
    ASSERT_EQ(w, i);
    windows.push_back(w);
  }
  EXPECT_EQ(OpenWindow(0, 0, 3, 3, kSingleBox), -1);
  // Shadowed and plain windows draw on the same slots.
  EXPECT_EQ(OpenShadowWindow(0, 0, 3, 3, kSingleBox), -1);
  CloseWindow(windows[7]);
  // Slot 7 is the one free slot, so the next window must get it.
  EXPECT_EQ(OpenWindow(0, 0, 3, 3, kSingleBox), 7);
}

TEST(Windows, OpenClearsToTheTextAttributeAndClosingRestoresTheScreen) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  SetColours(0x70, 0x6E);
  const int w = OpenWindow(3, 5, 8, 30, kDoubleAcrossBox);
  ASSERT_GE(w, 0);
  EXPECT_EQ(AttrAt(4, 6), 0x70);
  EXPECT_EQ(ScreenRow(4, 6, 3), "   ");
  EXPECT_EQ(AttrAt(3, 5), 0x6E);
  // Inside the border are rows 4 to 7 and columns 6 to 29, which is 4 by 24, so the last ones
  // counted from 0 are 3 and 23.
  EXPECT_EQ(WindowLastRow(w), 3);
  EXPECT_EQ(WindowLastColumn(w), 23);
  CloseWindow(w);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(CurrentWindow(), -1);
  // Starting at -1 shows that GetCursorPos really writes both values.
  int row = -1, column = -1;
  GetCursorPos(row, column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
}

TEST(Windows, AShadowedWindowLeavesTheScreenAsItWas) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  const int w = OpenShadowWindow(5, 10, 9, 40, kSingleBox);
  ASSERT_GE(w, 0);
  // The shadow: two columns on the right from row top + 1, one row below from left + 2.
  EXPECT_EQ(AttrAt(6, 41), 0x07);
  EXPECT_EQ(AttrAt(10, 42), 0x07);
  EXPECT_EQ(AttrAt(10, 12), 0x07);
  // These two cells lie just outside the shadow and keep the pattern. The first is cell 10 * 80 +
  // 11 = 811, whose attribute is 811 % 127 = 49, not 7.
  EXPECT_NE(AttrAt(10, 11), 0x07);
  EXPECT_NE(AttrAt(5, 41), 0x07);
  EXPECT_EQ(platform::Pc().video.CharAt(6, 41), before[6 * 160 + 82]);  // characters kept
  CloseShadowWindow(w);
  EXPECT_EQ(Screen(), before);
}

TEST(Windows, AShadowAtTheScreenEdgeIsClipped) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  // Row 24 and column 79 are the last on the screen, so the shadow's row 25 and columns 80 and 81
  // do not exist.
  const int w = OpenShadowWindow(20, 60, 24, 79, kSingleBox);
  ASSERT_GE(w, 0);
  CloseShadowWindow(w);
  EXPECT_EQ(Screen(), before);
}

TEST(Windows, ClosingAWindowInTheMiddleKeepsTheOnesAbove) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  const int a = OpenWindow(2, 2, 10, 30, kSingleBox);
  WindowPrintAt(a, 0, 0, "first");
  const int b = OpenWindow(5, 20, 12, 50, kSingleBox);
  WindowPrintAt(b, 0, 0, "second");
  const int c = OpenWindow(8, 25, 14, 60, kSingleBox);
  WindowPrintAt(c, 0, 0, "third");
  // At this point b covers part of a and is itself partly covered by c. Closing it has to uncover
  // a and the pattern without touching c.
  CloseWindow(b);
  EXPECT_EQ(ScreenRow(9, 26, 5), "third");
  EXPECT_EQ(ScreenRow(3, 3, 5), "first");
  EXPECT_EQ(CurrentWindow(), c);
  // Where only the closed window was, the pattern is back.
  EXPECT_EQ(platform::Pc().video.CharAt(6, 45), before[6 * 160 + 90]);
  CloseWindow(c);
  CloseWindow(a);
  // This would fail if closing c brought back cells of b, which was under c when c was opened.
  EXPECT_EQ(Screen(), before);
}

TEST(Windows, ActivateBringsAWindowToTheTopKeepingEveryWindowsContents) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  const int a = OpenWindow(2, 2, 10, 30, kSingleBox);
  // The interior of a starts at 3, 3, so this text goes to screen row 7, column 21, the first
  // column inside b.
  WindowPrintAt(a, 4, 18, "AAAA");  // under b where they overlap
  const int b = OpenWindow(5, 20, 12, 50, kSingleBox);
  // Column 21 + 15 = 36 is beyond the right edge of a, at 30, so this text stays in view even when
  // a is on top.
  WindowPrintAt(b, 0, 15, "BBBB");  // beside a
  EXPECT_EQ(ScreenRow(7, 21, 4), "    ");
  WindowGoto(a, 0, 0);  // brings a to the top
  EXPECT_EQ(CurrentWindow(), a);
  EXPECT_EQ(ScreenRow(7, 21, 4), "AAAA");
  EXPECT_EQ(ScreenRow(6, 36, 4), "BBBB");
  ActivateWindow(b);
  EXPECT_EQ(CurrentWindow(), b);
  EXPECT_EQ(ScreenRow(6, 36, 4), "BBBB");
  EXPECT_EQ(ScreenRow(7, 21, 4), "    ");
  CloseWindow(b);
  EXPECT_EQ(ScreenRow(7, 21, 4), "AAAA");
  CloseWindow(a);
  EXPECT_EQ(Screen(), before);
}

TEST(Windows, TitlesAndFootersSitOnTheBorder) {
  ScriptedFrontEnd fe;
  const int w = OpenWindow(4, 10, 8, 49, kSingleBox);  // last column 37
  ASSERT_EQ(WindowLastColumn(w), 37);
  WindowTitle(w, "Title", Placement::kCentred);
  // (37 - 5 + 3) / 2 = 17 in whole numbers, so the title starts at column 27.
  EXPECT_EQ(ScreenRow(4, 10 + (37 - 5 + 3) / 2, 5), "Title");
  WindowTitle(w, "L", Placement::kLeft);
  EXPECT_EQ(ScreenRow(4, 12, 1), "L");
  WindowFooter(w, "End", Placement::kRight);
  EXPECT_EQ(ScreenRow(8, 49 - 3 - 2, 3), "End");
  int row = 0, column = 0;
  GetCursorPos(row, column);
  // Row 30 is below the last screen row, 24, so the cursor is out of sight.
  EXPECT_EQ(row, 30);
  EXPECT_EQ(SetWindowBorder(w, kSingleBox), 0);
  // Setting the border draws it afresh, which wipes the footer: character 0xC4 is the single
  // horizontal line.
  EXPECT_EQ(ScreenRow(8, 44, 3), std::string(3, '\xC4'));

  const int plain = OpenWindow(12, 10, 14, 30, kNoBorder);
  const std::string rowBefore = ScreenRow(12);
  WindowTitle(plain, "Nothing", Placement::kCentred);
  EXPECT_EQ(ScreenRow(12), rowBefore);
  // A window opened without a border has no room for one, so titles are ignored and a later border
  // is refused.
  EXPECT_EQ(SetWindowBorder(plain, kSingleBox), -1);
}

TEST(Windows, SeparatorsJoinTheBorder) {
  ScriptedFrontEnd fe;
  const int w = OpenWindow(4, 10, 8, 20, kDoubleBox);
  WindowSeparator(w, 1);
  // Interior row 1 is screen row 6. The line runs over both border columns, where its end
  // characters join the double sides.
  EXPECT_EQ(ScreenRow(6, 10, 11), "\xCC" + std::string(9, '\xCD') + "\xB9");
}

TEST(WindowPrint, HandlesControlCharactersWrapAndScroll) {
  ScriptedFrontEnd fe;
  SetColours(0x1F, 0x1F);
  const int w = OpenWindow(0, 0, 4, 11, kSingleBox);  // interior: 3 rows, columns 0-9
  WindowPrint(w, "abcdefghijKL");                     // wraps after the last column
  EXPECT_EQ(ScreenRow(1, 1, 10), "abcdefghij");
  EXPECT_EQ(ScreenRow(2, 1, 2), "KL");
  // A carriage return goes back to column 0 without clearing, so X replaces K and L stays.
  WindowPrint(w, "\rX");
  EXPECT_EQ(ScreenRow(2, 1, 2), "XL");
  // A line feed also returns to column 0. The first one leads to the last row, and the second
  // pushes abcdefghij off the top.
  WindowPrint(w, "\nrow3\nrow4");  // the line feed on the last row scrolls
  EXPECT_EQ(ScreenRow(1, 1, 2), "XL");
  EXPECT_EQ(ScreenRow(2, 1, 4), "row3");
  EXPECT_EQ(ScreenRow(3, 1, 4), "row4");
  // A form feed blanks the interior in the text attribute and puts the cursor at its first cell,
  // screen position 1, 1.
  WindowPrint(w, "\f");
  EXPECT_EQ(ScreenRow(1, 1, 10), std::string(10, ' '));
  EXPECT_EQ(AttrAt(2, 2), 0x1F);
  int row = 0, column = 0;
  GetCursorPos(row, column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
}

TEST(WindowPrint, TabMovesEightColumnsOrActsAsCarriageReturnNearTheEdge) {
  ScriptedFrontEnd fe;
  const int w = OpenWindow(0, 0, 4, 11, kSingleBox);  // last column 9: a tab works from columns 0-1
  // A tab adds eight columns and does not seek a tab stop: after the a it goes from column 1 to 9,
  // which is screen column 10.
  WindowPrint(w, "a\tY");
  EXPECT_EQ(ScreenRow(1, 10, 1), "Y");
  ClearWindow(w);
  // From column 2 a tab would reach 10, past the last column, so it returns to column 0 and c
  // replaces a.
  WindowPrint(w, "ab\tc");
  EXPECT_EQ(ScreenRow(1, 1, 3), "cb ");
}

TEST(ScrollWindow, ScrollsTheRegionBothWaysAndZeroBlanksIt) {
  ScriptedFrontEnd fe;
  const int w = OpenWindow(0, 0, 5, 11, kSingleBox);
  WindowPrintAt(w, 0, 0, "one");
  WindowPrintAt(w, 1, 0, "two");
  // The second argument is the direction, 1 for down and 0 for up, and the third the number of
  // rows. Here "one" moves from interior row 0 to 1.
  ScrollWindow(w, 1, 1);
  EXPECT_EQ(ScreenRow(2, 1, 3), "one");
  EXPECT_EQ(ScreenRow(3, 1, 3), "two");
  // By now "two" is on interior row 2, so two rows up bring it to the top and push "one" out.
  ScrollWindow(w, 0, 2);
  EXPECT_EQ(ScreenRow(1, 1, 3), "two");
  ScrollWindow(w, 0, 0);
  EXPECT_EQ(ScreenRow(1, 1, 3), "   ");
  EXPECT_EQ(ScreenRow(0, 0, 1), "\xDA");  // the border is untouched
}

TEST(StringHelpers, TrimCentreAndPad) {
  struct Case {
    const char* in;
    int width;
    const char* trimmed;
    const char* centred;
    const char* padded;
  };
  const Case cases[] = {
      {"  ab \t\n", 6, "ab", "  ab  \t\n", "ab    "},
      {" \t\r\v\f ", 3, "", " \t\r\v\f ", "   "},
      {"abc", 6, "abc", " abc  ", "abc   "},
      {"abcdef", 3, "abcdef", "abcdef", "abcdef"},
      {"", 2, "", "  ", "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.in), c.trimmed) << '"' << c.in << '"';
    EXPECT_EQ(CentreInField(c.in, c.width).size(),
              std::max<std::size_t>(std::strlen(c.in), static_cast<std::size_t>(c.width)));
    // Trimming comes before padding, and a text longer than the field is not cut: abcdef in a
    // width of 3 stays whole.
    EXPECT_EQ(TrimAndPad(c.in, c.width), c.padded) << '"' << c.in << '"';
  }
  // Three spare blanks split into 1 left and 2 right, and five into 2 and 3: the odd blank goes to
  // the right.
  EXPECT_EQ(CentreInField("abc", 6), " abc  ");
  EXPECT_EQ(CentreInField("ab", 7), "  ab   ");
}

TEST(ReadKey, MouseMovementBeyondThirtyMickeysIsAnArrow) {
  struct Case {
    int dx, dy;
    int code;
  };
  // When both directions pass 30, the horizontal one wins, so 48, 48 is Right. With 20, -40 only
  // the vertical one passes, which gives Up.
  const Case cases[] = {
      {31, 0, platform::key::kRight},  {-31, 0, platform::key::kLeft},
      {0, 31, platform::key::kDown},   {0, -31, platform::key::kUp},
      {48, 48, platform::key::kRight}, {20, -40, platform::key::kUp},
      {-48, 0, platform::key::kLeft},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd fe;
    fe.Mouse(c.dx, c.dy);
    const KeyPress key = ReadKey(true);
    EXPECT_EQ(key.code, c.code) << c.dx << "," << c.dy;
    EXPECT_TRUE(key.extended);
  }
}

TEST(ReadKey, ThirtyMickeysGiveNoKeyUntilTheSumPassesThirty) {
  ScriptedFrontEnd fe;
  // Look runs its check between the two movements: a sum of 30 gives no key yet, and one more
  // mickey makes it 31.
  fe.Mouse(30, 0).Look([] { EXPECT_FALSE(platform::Pc().keyboard.KeyWaiting()); }).Mouse(1, 0);
  const KeyPress key = ReadKey(true);
  EXPECT_EQ(key.code, platform::key::kRight);

  ScriptedFrontEnd again;
  // Movement still short of the limit does not hold back a real key.
  again.Mouse(0, 30).Key('z');
  EXPECT_EQ(ReadKey(true).code, 'z');
}

TEST(ReadKey, WithoutTranslationMovementIsIgnoredAndButtonsStillCount) {
  ScriptedFrontEnd fe;
  fe.Mouse(100, 0).Click(platform::MouseButton::kLeft);
  KeyPress key = ReadKey(false);
  EXPECT_EQ(key.code, platform::key::kEnter);
  EXPECT_FALSE(key.extended);
  fe.Click(platform::MouseButton::kRight);
  key = ReadKey(false);
  EXPECT_EQ(key.code, platform::key::kEscape);
  EXPECT_FALSE(key.extended);
}

TEST(ReadKey, ExtendedKeysComeWithTheirFlag) {
  ScriptedFrontEnd fe;
  fe.Extended(83).Key('q');
  KeyPress key = ReadKey(true);
  // The flag is needed because the code alone is ambiguous: 83 is also the character S.
  EXPECT_EQ(key.code, 83);
  EXPECT_TRUE(key.extended);
  key = ReadKey(true);
  EXPECT_EQ(key.code, 'q');
  EXPECT_FALSE(key.extended);
}

TEST(MouseInit, SetsTheRatioAndReportsPresence) {
  ScriptedFrontEnd fe;
  EXPECT_TRUE(MouseInit(0x55));
  EXPECT_EQ(platform::Pc().mouse.MickeysPerEightPixelsX(), 48);
  EXPECT_EQ(platform::Pc().mouse.MickeysPerEightPixelsY(), 48);
  platform::Pc().mouse.SetPresent(false);
  // Without a mouse the call reports false and the ratio keeps its earlier value.
  EXPECT_FALSE(MouseInit(0x55));
  EXPECT_EQ(platform::Pc().mouse.MickeysPerEightPixelsX(), 48);
}

// The handler that MouseInit installs stores the driver's four registers in the library's
// record for the events of its mask only, and still reaches the record after a reset.
TEST(MouseInit, TheHandlerFillsTheLibrarysMouseEventRecord) {
  ScriptedFrontEnd fe;
  auto& mouse = platform::Pc().mouse;
  // A stale value is planted so that the zero after MouseInit proves the record was cleared.
  MouseEvent().condition = platform::mouse_event::kLeftReleased;
  ASSERT_TRUE(MouseInit(0x55));
  EXPECT_EQ(MouseEvent().condition, 0);
  mouse.Press(platform::MouseButton::kRight);  // a press is not in the mask
  EXPECT_EQ(MouseEvent().condition, 0);
  mouse.Move(96, 48);
  EXPECT_EQ(MouseEvent().condition, platform::mouse_event::kMoved);
  EXPECT_EQ(MouseEvent().buttons, 2);  // the right button is held
  EXPECT_EQ(MouseEvent().horizontal, mouse.X());
  EXPECT_EQ(MouseEvent().vertical, mouse.Y());
  // The reset empties the record but leaves the handler working, so the release that follows is
  // still stored.
  TextScreenReset();
  EXPECT_EQ(MouseEvent().condition, 0);
  mouse.Release(platform::MouseButton::kRight);
  EXPECT_EQ(MouseEvent().condition, platform::mouse_event::kRightReleased);
  EXPECT_EQ(MouseEvent().buttons, 0);
}

TEST(SavedScreen, RestoresTheWholeScreenOnce) {
  ScriptedFrontEnd fe;
  Pattern();
  const auto before = Screen();
  auto saved = SaveScreen();
  ASSERT_TRUE(saved.has_value());
  ClearScreen(0x1E);
  saved->Restore();
  EXPECT_EQ(Screen(), before);
  // Restoring uses the saved screen up, so it cannot be put back a second time.
  EXPECT_FALSE(saved->Valid());
}

}  // namespace
}  // namespace marshwick
