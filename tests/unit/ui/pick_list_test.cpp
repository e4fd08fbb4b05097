/*
 * Runs pick lists on an emulated machine: a list is created at a screen position, keys, mouse
 * movement and clicks are queued on a scripted front end, and RunPickList plays them through to a
 * result. The tests then compare that result, the list's record and the characters and attributes
 * left in video memory. Input has to be queued before the run that reads it. Lists take numbered
 * slots and each has a window that covers part of the screen, so the tests release what they
 * create.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/scripted_front_end.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;

const std::vector<std::string> kItems = {"Alpha", "Bravo", "Charlie", "Delta"};

// The highlighted item row of a bordered list at row 5, column 10.
int HighlightedItem(int count) {
  for (int i = 0; i < count; ++i) {
    // Item 0 lies one row below and one column right of the corner at 5, 10, so item i begins at
    // row 6 + i, column 11. The standard highlight is the one looked for, so lists in other
    // colours need their own check.
    if (AttrAt(6 + i, 11) == kStandardPickListColours.highlight) return i;
  }
  return -1;
}

class PickListTest : public ::testing::Test {
 protected:
  ScriptedFrontEnd fe;
};

TEST_F(PickListTest, ItemsAreLetteredAndPaddedToTheListWidth) {
  const int slot = CreatePickList(5, 10, "Title", kItems, kSingleBox, kStandardPickListColours);
  // A refused list gives -1, which must not go on to PickListRecord as an index.
  ASSERT_GE(slot, 0);
  // All items of at most 15 characters: the list is 20 columns wide.
  EXPECT_EQ(PickListRecord(slot).itemTexts[2], " C. Charlie" + std::string(9, ' '));
  // The third item is on row 6 + 2 = 8, and its 11 characters with 9 blanks fill the 20 columns
  // inside the border.
  EXPECT_EQ(ScreenRow(8, 11, 20), " C. Charlie" + std::string(9, ' '));
  EXPECT_EQ(WindowRecord(PickListRecord(slot).window).right, 10 + 20 + 1);
  EXPECT_EQ(WindowRecord(PickListRecord(slot).window).bottom, 5 + 4 + 1);
  EXPECT_EQ(AttrAt(6, 11), 0x70);  // the highlight comes with the first run
  EXPECT_EQ(AttrAt(7, 11), 0x70);
  EXPECT_EQ(AttrAt(5, 10), 0x6E);
  EXPECT_NE(ScreenRow(5).find("Title"), std::string::npos);
  ReleasePickList(slot);
}

// Each list keeps the colours it was made with: a list drawn in other colours meanwhile does
// not change how the first one is highlighted when it runs again.
TEST_F(PickListTest, EachListKeepsItsOwnColours) {
  // The three values differ, so a colour taken from the wrong member shows up in the checks.
  constexpr PickListColourSet kOther{0x1F, 0x3F, 0x2A};
  const int first = CreatePickList(5, 10, "T", kItems, kSingleBox, kStandardPickListColours);
  const int second = CreatePickList(5, 40, "U", kItems, kSingleBox, kOther);
  EXPECT_EQ(AttrAt(5, 40), kOther.border);
  EXPECT_EQ(AttrAt(7, 41), kOther.normal);
  fe.Extended(platform::key::kDown).Key(platform::key::kEnter);
  EXPECT_EQ(RunPickList(second, PickFrom(0)), 1);
  EXPECT_EQ(AttrAt(7, 41), kOther.highlight);
  fe.Key(platform::key::kEnter);
  EXPECT_EQ(RunPickList(first, PickFrom(2)), 2);
  EXPECT_EQ(HighlightedItem(4), 2);
  EXPECT_EQ(AttrAt(6, 11), kStandardPickListColours.normal);
  ReleasePickList(second);
  ReleasePickList(first);
}

TEST_F(PickListTest, AListIsFiveColumnsWiderThanItsLongestItem) {
  const std::vector<std::string> items = {"Read information about this program", "x"};
  const int slot = CreatePickList(5, 10, "", items, kDoubleBox, kStandardPickListColours);
  // The longest item has 35 characters, and 35 + 5 = 40; the one-letter item is padded to the same
  // width.
  EXPECT_EQ(PickListRecord(slot).itemTexts[1].size(), 40u);
  ReleasePickList(slot);
}

TEST_F(PickListTest, ArrowsWrapAroundAndSkipHeadingsAndSeparators) {
  // A leading # makes a heading and a lone - a separator, which leaves indexes 1 and 3 to choose
  // from.
  const std::vector<std::string> items = {"#Heading", "One", "-", "Two", "#Other"};
  struct Case {
    std::vector<int> arrows;
    int start;
    int expected;
  };
  const Case cases[] = {
      {{platform::key::kUp}, 1, 3},    // from the first choosable item up to the last
      {{platform::key::kDown}, 3, 1},  // from the last down to the first
      {{platform::key::kDown}, 1, 3},  // over the separator
      {{platform::key::kUp, platform::key::kUp}, 1, 1},  // round and back
      {{}, 0, 1},                                        // a start on a heading moves on
  };
  for (const Case& c : cases) {
    // A front end for each case gives it a script with nothing left over from the case before.
    ScriptedFrontEnd local;
    const int slot = CreatePickList(5, 10, "T", items, kSingleBox, kStandardPickListColours);
    for (int arrow : c.arrows) local.Extended(arrow);
    local.Key(platform::key::kEnter);
    EXPECT_EQ(RunPickList(slot, PickFrom(c.start)), c.expected) << "start " << c.start;
    ReleasePickList(slot);
  }
}

TEST_F(PickListTest, LettersChooseAtOnceInEitherCaseButNotHeadings) {
  // Headings use up a letter too: A belongs to the heading, so C is index 2.
  const std::vector<std::string> items = {"#Heading", "One", "Two", "Three"};
  struct Case {
    std::string keys;
    int expected;
  };
  // A letter that chooses ends the run by itself. A, Z and the control character choose nothing
  // here, so the Enter after them returns the start, 1.
  const Case cases[] = {
      {"C", 2}, {"c", 2}, {"d", 3}, {"A\r", 1}, {"Z\r", 1}, {"\x01\r", 1},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd local;
    const int slot = CreatePickList(5, 10, "T", items, kSingleBox, kStandardPickListColours);
    local.Type(c.keys);
    EXPECT_EQ(RunPickList(slot, PickFrom(1)), c.expected) << c.keys;
    ReleasePickList(slot);
  }
}

TEST_F(PickListTest, AutomaticStartChoosesWithoutAKey) {
  const std::vector<std::string> items = {"One", "#Heading", "Three", "Four"};
  // Nothing is queued on the front end, so a run that waited for a key would find no answer.
  const int slot = CreatePickList(5, 10, "T", items, kSingleBox, kStandardPickListColours);
  EXPECT_EQ(RunPickList(slot, PickAtOnce(2)), 2);
  EXPECT_EQ(HighlightedItem(4), 2);
  EXPECT_EQ(RunPickList(slot, PickAtOnce(1)), 2);  // the heading is passed over
  EXPECT_EQ(RunPickList(slot, PickAtOnce(3)), 3);
  EXPECT_FALSE(platform::Pc().ShutdownRequested());  // no key was asked for
  ReleasePickList(slot);
}

TEST_F(PickListTest, EscapeAndTheSidewaysArrows) {
  const int slot = CreatePickList(5, 10, "T", kItems, kSingleBox, kStandardPickListColours);
  // Down comes first so that a highlight has been moved to item 1 before Escape has to remove it.
  fe.Extended(platform::key::kDown).Key(platform::key::kEscape);
  EXPECT_EQ(RunPickList(slot, PickFrom(0)), kPickListEscape);
  EXPECT_EQ(PickListRecord(slot).selection, -1);
  EXPECT_EQ(HighlightedItem(4), -1);
  fe.Extended(platform::key::kRight).Key(platform::key::kEnter);
  EXPECT_EQ(RunPickList(slot, PickFrom(0)),
            0);  // sideways arrows are ignored without a negative start
  // From 1, Down goes to 2 and Right ends the run without Enter. Unlike Escape, it leaves the
  // highlight standing on 2.
  fe.Extended(platform::key::kDown).Extended(platform::key::kRight);
  EXPECT_EQ(RunPickList(slot, PickFromWithSideways(1)), kPickListRight);
  EXPECT_EQ(HighlightedItem(4), 2);
  fe.Extended(platform::key::kLeft);
  EXPECT_EQ(RunPickList(slot, PickFromWithSideways(0)), kPickListLeft);
  ReleasePickList(slot);
}

TEST_F(PickListTest, MouseMovementAndButtons) {
  const int slot = CreatePickList(5, 10, "T", kItems, kSingleBox, kStandardPickListColours);
  // Each movement of 48 mickeys counts as one Down, so two of them lead from 0 to 2, where the
  // left button acts as Enter.
  fe.Mouse(0, 48).Mouse(0, 48).Click(platform::MouseButton::kLeft);
  EXPECT_EQ(RunPickList(slot, PickFrom(0)), 2);
  fe.Mouse(0, -48).Click(platform::MouseButton::kRight);
  EXPECT_EQ(RunPickList(slot, PickFrom(2)), kPickListEscape);
  ReleasePickList(slot);
}

TEST_F(PickListTest, ReleaseRestoresTheScreenAndFreesTheSlot) {
  std::vector<std::uint8_t> before(platform::Pc().video.Memory(),
                                   platform::Pc().video.Memory() + kScreenBytes);
  std::vector<int> slots;
  for (int i = 0; i < kPickListSlots; ++i)
    slots.push_back(CreatePickList(i, i, "T", kItems, kSingleBox, kStandardPickListColours));
  EXPECT_EQ(CreatePickList(0, 0, "T", kItems, kSingleBox, kStandardPickListColours), -1);
  // The lists overlap, each one row and one column further on, so they are released last to first,
  // with the topmost going first.
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) ReleasePickList(*it);
  EXPECT_EQ(std::vector<std::uint8_t>(platform::Pc().video.Memory(),
                                      platform::Pc().video.Memory() + kScreenBytes),
            before);
  EXPECT_EQ(CreatePickList(0, 0, "T", kItems, kSingleBox, kStandardPickListColours), 0);
  ReleasePickList(0);
}

TEST_F(PickListTest, AnUnborderedListHasNoSeparators) {
  // Without a border the leading - has no special meaning: the item gets a letter and can be
  // chosen.
  const std::vector<std::string> items = {"-dash", "Two"};
  const int slot = CreatePickList(5, 10, "T", items, kNoBorder, kStandardPickListColours);
  EXPECT_EQ(PickListRecord(slot).itemTexts[0].substr(0, 9), " A. -dash");
  EXPECT_EQ(WindowRecord(PickListRecord(slot).window).bottom, 6);
  fe.Key('a');
  EXPECT_EQ(RunPickList(slot, PickFrom(1)), 0);
  ReleasePickList(slot);
}

TEST_F(PickListTest, LimitMouseToListSetsTheDriversRange) {
  LimitMouseToList(10, 19, 7, {"abc", "defgh", "x", "y", "z", "u", "v", "w-longer-one"});
  const auto& mouse = platform::Pc().mouse;
  // The driver counts eight units to a character cell. The range starts one cell inside the
  // corner, at 160, and the longest of the first seven items has 5 letters, so it ends at 26 * 8 =
  // 208.
  EXPECT_EQ(mouse.XMin(), 19 * 8 + 8);
  EXPECT_EQ(mouse.XMax(), (19 + 5 + 2) * 8);  // the eighth item is not counted
  EXPECT_EQ(mouse.YMin(), 10 * 8 + 8);
  EXPECT_EQ(mouse.YMax(), 10 * 8 + 7 * 8);
}

TEST_F(PickListTest, TheHandleReleasesItsList) {
  {
    // The inner block ends the handle's life, so the window is closed and the record emptied by
    // its destructor.
    PickListHandle handle(CreatePickList(5, 10, "T", kItems, kSingleBox, kStandardPickListColours));
    EXPECT_TRUE(handle.Valid());
    EXPECT_EQ(OpenWindowCount(), 1);
  }
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(PickListRecord(0).itemCount, 0);
}

}  // namespace
}  // namespace marshwick
