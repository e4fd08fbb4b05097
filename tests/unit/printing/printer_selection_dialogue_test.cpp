/*
 * Drives ChoosePrinter with scripted keys and checks what it draws, what it stores and what it
 * cleans up. A test first queues keys and Look callbacks on a ScriptedFrontEnd; they run only
 * while ChoosePrinter is working, so a callback sees the screen between two keys. The result is
 * the global PrinterSelection, which the fixture sets to a known value before a test and clears
 * after it. Screens are compared as whole copies of the emulated video memory, so stray characters
 * and stray colours both count. Tests that loop over cases call SetUp again, because each case
 * needs the same starting screen and selection.
 */
#include "printing/printer_selection_dialogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/printer_tables.h"
#include "date/prediction_date.h"
#include "platform/machine.h"
#include "printing/printer_selection.h"
#include "shell/banners.h"
#include "support/scripted_front_end.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;

// The line-drawing bytes at both ends are part of the title: they join it to the window's border,
// which makes it 29 cells long.
constexpr char kPageTitle[] = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
// The high four bits of an attribute are the background and the low four the text colour. These
// two must agree with the first and third values given to SetPickListColours in SetUp.
constexpr int kNormal = 0x70;
constexpr int kHighlight = 0x4E;

// Returns a copy, characters and attributes together, so that a screen saved earlier is not
// changed by later drawing.
std::vector<std::uint8_t> Screen() {
  const std::uint8_t* memory = platform::Pc().video.Memory();
  return {memory, memory + kScreenBytes};
}

// Catalogue names are padded to a fixed width. The view is passed by value, so shortening it
// leaves the catalogue as it is.
std::string Trimmed(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

// The main screen as the dialogue finds it: the shell's colours and a known selection.
class PrinterDialogueTest : public ::testing::Test {
 protected:
  // The box and the text give the windows something to cover, so a screen that is not restored
  // properly shows up. Printer 7 on COM3 differs from the first entries of both lists, so an
  // Escape that stored a choice would be noticed.
  void SetUp() override {
    SetPickListColours(0x70, 0x6E, 0x4E);
    SetTextAttr(0x1E);
    ClearScreen(0x1E);
    DrawBox(0, 0, 24, 79, kDoubleBox);
    PutStringAt(12, 30, "main screen");
    PrinterSelection = {7, "COM3"};
  }
  void TearDown() override { PrinterSelection = PrinterSelectionRecord{}; }
  ScriptedFrontEnd fe;
  // The month counts from 0, so this is 3 January and the print file is F0103.DAT.
  const PredictionDateRecord date{0, 3, 6};
};

TEST(PrinterCatalogue, HoldsTheModelsPaddedToTwentyFourCharacters) {
  for (int i = 0; i < kPrinterCount; ++i) {
    const std::string_view name = PrinterCatalogue[static_cast<std::size_t>(i)];
    EXPECT_EQ(name.size(), 24u) << i;
    // A name starts in its first cell and is padded only at the end; the menu text and Trimmed
    // both depend on that.
    EXPECT_NE(name.front(), ' ') << i;
  }
  struct Case {
    int number;
    const char* name;
  };
  const Case cases[] = {
      {0, "AMT Office Printer"},
      {22, "Canon BJ 10-e Bubble Jet"},
      {46, "Epson MX-80"},
      {99, "Ricoh PC Laser6000 - 100"},
      {110, "TI 850"},
      {119, "Toshiba 1351 24-pin mode"},
      {123, "Toshiba PageLaser 12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trimmed(PrinterCatalogue[static_cast<std::size_t>(c.number)]), c.name) << c.number;
  }
}

TEST_F(PrinterDialogueTest, EachPageOpensNineColumnsFurtherWithItsArrowsOnTheBottomBorder) {
  struct Case {
    int page;
    int count;
    int bottomRow;
    int leftArrow, rightArrow;  // attributes
  };
  // Five pages of 22 names take the numbers 0 to 109, and the last page starts at 110 with 15
  // more, ending at 124. The bottom border is one row below the last name. An arrow has 0xEE when
  // there is a page in its direction and 0x6F when there is none: page 0 has nothing to its left,
  // page 5 nothing to its right.
  const Case cases[] = {
      {0, 22, 23, 0x6F, 0xEE},
      {1, 22, 23, 0xEE, 0xEE},
      {4, 22, 23, 0xEE, 0xEE},
      {5, 15, 16, 0xEE, 0x6F},  // with the PDF page after the described models
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd local;
    SetUp();
    const int left = 9 * c.page;
    for (int i = 0; i < c.page; ++i) local.Extended(platform::key::kRight);
    // The callback refers to c and left by reference. That holds because ChoosePrinter runs it
    // below, within the same turn of the loop.
    local.Look([&] {
      EXPECT_EQ(ScreenRow(0, left + 1, 29), kPageTitle) << c.page;
      const std::string first(PrinterCatalogue[static_cast<std::size_t>(22 * c.page)]);
      EXPECT_EQ(ScreenRow(1, left + 1, 28), " A. " + first) << c.page;
      const std::string last(PrinterCatalogue[static_cast<std::size_t>(22 * c.page + c.count - 1)]);
      EXPECT_EQ(ScreenRow(c.count, left + 1, 28),
                std::string(" ") + static_cast<char>('A' + c.count - 1) + ". " + last)
          << c.page;
      EXPECT_EQ(AttrAt(1, left + 1), kHighlight) << c.page;
      // The footer "   More   " with the two arrows inside its blanks.
      EXPECT_EQ(ScreenRow(c.bottomRow, left, 1), "\xC0") << c.page;
      EXPECT_EQ(ScreenRow(c.bottomRow, left + 10, 10), " \x1B More \x1A ") << c.page;
      EXPECT_EQ(ScreenRow(c.bottomRow, left + 30, 1), "\xD9") << c.page;
      // The ten cells checked above start at left + 10 with a blank, so the arrows stand at + 11
      // and + 18.
      EXPECT_EQ(AttrAt(c.bottomRow, left + 11), c.leftArrow) << c.page;
      EXPECT_EQ(AttrAt(c.bottomRow, left + 18), c.rightArrow) << c.page;
    });
    local.Key(platform::key::kEscape);
    ChoosePrinter(date);
  }
}

TEST_F(PrinterDialogueTest, LeftClosesTheNextPageAndThePageBeforeKeepsItsHighlight) {
  // Filled by the first Look and compared by the third, so it must outlive the ChoosePrinter call.
  std::vector<std::uint8_t> beforeRight;
  fe.Extended(platform::key::kDown)
      .Extended(platform::key::kDown)
      .Look([&] { beforeRight = Screen(); })
      .Extended(platform::key::kRight)
      .Look([] {
        EXPECT_EQ(WindowRecord(CurrentWindow()).left, 9);
        EXPECT_EQ(ScreenRow(1, 10, 28), " A. Canon BJ 10-e Bubble Jet");
        EXPECT_EQ(AttrAt(1, 10), kHighlight);
        EXPECT_EQ(AttrAt(3, 1), kNormal);  // page 0's "Alps ALQ200" left unlit
      })
      .Extended(platform::key::kLeft)
      .Look([&] { EXPECT_EQ(Screen(), beforeRight); })
      .Key(platform::key::kEnter)
      .Key('A');
  ChoosePrinter(date);
  // Two Downs from the first name reach number 2. Enter takes it after the trip to page 1 and
  // back, so the page kept its position and not just its picture.
  EXPECT_EQ(PrinterSelection.printerNumber, 2);
  EXPECT_EQ(PrinterSelection.portName, "LPT1");
}

TEST_F(PrinterDialogueTest, AChoiceOrEscapeClosesEveryWindow) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // plain keys; negative for extended codes
    int number;
    std::string port;
  };
  const int right = -platform::key::kRight;
  const int left = -platform::key::kLeft;
  const int up = -platform::key::kUp;
  const int down = -platform::key::kDown;
  // A printer's number is 22 * page + position: two Rights and C give 44 + 2 = 46. On the last
  // page two Ups wrap from 0 to 14 and then 13, giving 110 + 13 = 123. In the port menu the
  // separators use up a letter each, so after LPT3 at C comes COM1 at E; the arrows step over
  // them, which is why three Downs from LPT1 reach COM1.
  const Case cases[] = {
      {"Epson MX-80 on LPT2", {right, right, 'C', 'B'}, 46, "LPT2"},
      {"first name, first port", {platform::key::kEnter, platform::key::kEnter}, 0, "LPT1"},
      {"lower-case letters", {'b', 'e'}, 1, "COM1"},
      {"Up wraps to the page's last name", {up, platform::key::kEnter, 'H'}, 21, "COM4"},
      {"the last page",
       {right, right, right, right, right, up, up, platform::key::kEnter, 'G'},
       123,
       "COM3"},
      {"Right on the last page does nothing",
       {right, right, right, right, right, right, platform::key::kEnter, 'C'},
       110,
       "LPT3"},
      {"Left on the first page does nothing", {left, platform::key::kEnter, 'A'}, 0, "LPT1"},
      {"port arrows skip the separators",
       {platform::key::kEnter, down, down, down, platform::key::kEnter},
       0,
       "COM1"},
      {"port Up wraps to the printer queue",
       {platform::key::kEnter, up, platform::key::kEnter},
       0,
       "QUEUE"},
      {"the PDF page on the printer queue",
       {right, right, right, right, right, up, platform::key::kEnter, 'K'},
       124,
       "QUEUE"},
      {"the file entry", {right, 'K', 'J'}, 32, "F0103.DAT"},
      {"Escape on the first page", {platform::key::kEscape}, 7, "COM3"},
      {"Escape two pages on", {right, right, platform::key::kEscape}, 7, "COM3"},
      {"Escape back on the first page", {right, left, platform::key::kEscape}, 7, "COM3"},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd local;
    SetUp();
    // Taken after SetUp and before the dialogue, as the picture that must come back whichever way
    // the dialogue ends.
    const std::vector<std::uint8_t> before = Screen();
    for (int key : c.keys) {
      // The sign tells the two kinds of key apart, since an extended code may have the same number
      // as a plain character.
      if (key < 0) {
        local.Extended(-key);
      } else {
        local.Key(key);
      }
    }
    ChoosePrinter(date);
    EXPECT_EQ(PrinterSelection.printerNumber, c.number) << c.name;
    EXPECT_EQ(PrinterSelection.portName, c.port) << c.name;
    EXPECT_EQ(OpenWindowCount(), 0) << c.name;
    EXPECT_EQ(Screen(), before) << c.name;
    // Closing the windows is not enough: a slot that kept its items would still hold a list after
    // the dialogue is over.
    for (int slot = 0; slot < kPickListSlots; ++slot) {
      EXPECT_EQ(PickListRecord(slot).itemCount, 0) << c.name << " slot " << slot;
    }
  }
}

TEST_F(PrinterDialogueTest, ThePortMenuOffersThePrintFileOfThePredictionDate) {
  // C picks the third name and opens the port menu, so this Look sees the menu while the printer
  // page is still open under it.
  fe.Key('C').Look([] {
    // The title is split into pieces because the C of "Connect", like the E of "ESC" below, is a
    // hexadecimal digit and would be read as part of the escape before it.
    EXPECT_EQ(ScreenRow(4, 27, 14),
              "\xC4\xB4"
              "Connect to"
              "\xC3\xC4");
    EXPECT_EQ(ScreenRow(5, 24, 20), " A. LPT1" + std::string(12, ' '));
    EXPECT_EQ(ScreenRow(8, 23, 3), "\xC3\xC4\xC4");  // the separator
    // Items start at row 5, one to a row with the separators counted, so J, the tenth, is on row
    // 14.
    EXPECT_EQ(ScreenRow(14, 24, 20), " J. F0103.DAT" + std::string(7, ' '));
    EXPECT_EQ(ScreenRow(15, 24, 20), " K. Printer queue" + std::string(3, ' '));
    EXPECT_EQ(ScreenRow(16, 27, 14),
              "\xC4\xB4"
              "ESC Aborts"
              "\xC3\xC4");
    EXPECT_EQ(AttrAt(5, 24), kHighlight);
  });
  fe.Key('J');
  ChoosePrinter(date);
  EXPECT_EQ(PrinterSelection.printerNumber, 2);
  EXPECT_EQ(PrinterSelection.portName, "F0103.DAT");
}

TEST(PrintFileName, IsTheMonthAndDayInTwoDigitsEach) {
  struct Case {
    int month, day;
    const char* name;
  };
  // The month is raised by one for the name and the day is not: month 2, day 15 gives F0315.DAT.
  for (const Case c :
       {Case{0, 3, "F0103.DAT"}, Case{2, 15, "F0315.DAT"}, Case{11, 31, "F1231.DAT"}}) {
    EXPECT_EQ(PrintFileName(c.month, c.day), c.name);
  }
}

TEST_F(PrinterDialogueTest, EscapeInThePortMenuGoesBackToTheSamePrinterPage) {
  std::vector<std::uint8_t> page;
  // One Right and three Downs light number 22 + 3 = 25 on row 4 of the second page, whose first
  // text column is 9 + 1 = 10.
  fe.Extended(platform::key::kRight)
      .Extended(platform::key::kDown)
      .Extended(platform::key::kDown)
      .Extended(platform::key::kDown)
      .Look([&] { page = Screen(); })
      .Key(platform::key::kEnter)
      .Look([] {
        EXPECT_EQ(ScreenRow(4, 28, 12),
                  "\xB4"
                  "Connect to"
                  "\xC3");
      })
      .Key(platform::key::kEscape)
      .Look([&] {
        EXPECT_EQ(Screen(), page);  // the port menu gone, "Canon PW-1156A" lit again
        EXPECT_EQ(AttrAt(4, 10), kHighlight);
      })
      .Key(platform::key::kEscape);
  ChoosePrinter(date);
  // A printer had been picked with Enter before the port menu was left, and still the old number
  // stands: printer and port are stored together, only once a port is chosen.
  EXPECT_EQ(PrinterSelection.printerNumber, 7);
  EXPECT_EQ(PrinterSelection.portName, "COM3");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(PrinterDialogueTest, TheBannerNamesTheChosenModelAndPort) {
  struct Case {
    int number;
    const char* port;
    std::string text;  // empty: no banner
  };
  // 124 is the last number with a name; 125 and -1 lie just outside on either side and must draw
  // nothing rather than read past the catalogue.
  const Case cases[] = {
      {46, "LPT1", " \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 "},
      {123, "F0103.DAT",
       " \x10 Printer output styled for Toshiba PageLaser 12 \xAF F0103.DAT \x11 "},
      {124, "QUEUE", " \x10 Printer output styled for PDF page (any printer) \xAF QUEUE \x11 "},
      {125, "LPT1", ""},
      {-1, "LPT1", ""},
  };
  for (const Case& c : cases) {
    // Clears the banner of the case before, which would otherwise make the checks for an empty row
    // fail.
    SetUp();
    PrinterSelection = {static_cast<std::int16_t>(c.number), c.port};
    DrawPrinterBanner();
    if (c.text.empty()) {
      // Only columns 1 to 78 are blank, because the box drawn by SetUp holds columns 0 and 79.
      EXPECT_EQ(ScreenRow(19, 1, 78), std::string(78, ' ')) << c.number;
      continue;
    }
    // The banner is centred on its real length, with the name's padding removed: the 50 characters
    // for the Epson MX-80 on LPT1 start at (80 - 50) / 2 = 15.
    const int column = (80 - static_cast<int>(c.text.size())) / 2;
    EXPECT_EQ(ScreenRow(19, column, static_cast<int>(c.text.size())), c.text) << c.number;
    EXPECT_EQ(AttrAt(19, column), 0x6F) << c.number;
  }
}

}  // namespace
}  // namespace marshwick
