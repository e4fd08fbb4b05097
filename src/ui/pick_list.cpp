/*
 * Lettered menus are kept in a fixed table of slots, where an itemCount of 0 marks a free slot.
 * Creating a list formats its lines, opens a shadowed window and draws the items; running it moves
 * the highlight until a key settles the result; releasing it closes the window and empties the
 * slot. The selection and last highlight stay in the table between runs.
 */
#include "ui/pick_list.h"

#include <algorithm>
#include <array>

#include "ui/text_screen.h"

namespace marshwick {

namespace {

std::array<PickList, kPickListSlots>& Slots() {
  static std::array<PickList, kPickListSlots> slots;
  return slots;
}

bool Bordered(const PickList& list) {
  return WindowRecord(list.window).bordered;
}

// Formatted items start with a space, so only a separator can start with '-' here. The list's
// window must already be open, as its record tells whether there is a border.
bool IsSeparator(const PickList& list, int i) {
  return Bordered(list) && !list.itemTexts[i].empty() && list.itemTexts[i][0] == '-';
}

void DrawItem(int slot, int i, int attribute) {
  const PickList& list = Slots()[slot];
  if (i < 0 || i >= list.itemCount) return;
  if (IsSeparator(list, i)) {
    WindowSeparator(list.window, i);
    return;
  }
  WindowGoto(list.window, i, 0);
  PutString(list.itemTexts[i], attribute);
}

int UpperCase(int code) {
  return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

}  // namespace

void PickListReset() {
  for (auto& list : Slots()) list = PickList{};
}

const PickList& PickListRecord(int slot) {
  return Slots()[slot];
}

int CreatePickList(int row, int column, std::string_view title,
                   const std::vector<std::string>& items, int boxStyle,
                   const PickListColourSet& colours) {
  const int count = std::min(static_cast<int>(items.size()), kPickListMaxItems);
  if (count <= 0) return -1;
  int slot = -1;
  for (int i = 0; i < kPickListSlots; ++i) {
    if (Slots()[i].itemCount == 0) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;

  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) longest = std::max(longest, items[i].size());
  // A line is a four-character prefix plus text padded to width - 4, which fills the interior: a
  // longest text of 12 gives the minimum of 20, one of 30 gives 35.
  const int width = std::max(static_cast<int>(longest) + 5, 20);
  const bool bordered = boxStyle != 0;

  PickList list;
  list.colours = colours;
  for (int i = 0; i < count; ++i) {
    const std::string& text = items[i];
    // The letter follows the position, so separators and headings use one up: after a separator in
    // second place comes C.
    const char letter = static_cast<char>('A' + i);
    if (bordered && !text.empty() && text[0] == '-') {
      list.itemTexts.push_back(text);
      list.hotKeys.push_back(kNotChoosable);
      continue;
    }
    const bool heading = !text.empty() && text[0] == '#';
    std::string line = {' ', letter, '.', ' '};
    line +=
        TrimAndPad(heading ? std::string_view(text).substr(1) : std::string_view(text), width - 4);
    list.itemTexts.push_back(std::move(line));
    list.hotKeys.push_back(heading ? kNotChoosable : letter);
  }

  // The window copies the current colours as it opens, so they are set first.
  SetColours(colours.normal, colours.border);
  const int window =
      bordered ? OpenShadowWindow(row, column, row + count + 1, column + width + 1, boxStyle)
               : OpenShadowWindow(row, column, row + count - 1, column + width - 1, boxStyle);
  if (window < 0) return -1;
  list.window = static_cast<std::int16_t>(window);
  list.itemCount = static_cast<std::int16_t>(count);
  list.selection = 0;
  list.previousHighlight = 0;
  // Stored only once the window is open, so a failure leaves the slot free, and before DrawItem,
  // which looks the list up by slot.
  Slots()[slot] = std::move(list);
  if (bordered && !title.empty()) WindowTitle(window, title, Placement::kCentred);
  for (int i = 0; i < count; ++i) DrawItem(slot, i, colours.normal);
  return slot;
}

void MoveHighlight(int slot, int n, bool forward) {
  PickList& list = Slots()[slot];
  const int count = list.itemCount;
  DrawItem(slot, list.previousHighlight, list.colours.normal);
  // Wraps both ways: with 5 items, -1 becomes 4 and 5 becomes 0. The search below gives up after
  // count tries, so it ends even if no item is choosable.
  n = ((n % count) + count) % count;
  for (int tries = 0; tries < count && list.hotKeys[n] == kNotChoosable; ++tries) {
    n = forward ? (n + 1) % count : (n + count - 1) % count;
  }
  list.selection = static_cast<std::int16_t>(n);
  list.previousHighlight = static_cast<std::int16_t>(n);
  DrawItem(slot, n, list.colours.highlight);
}

int RunPickList(int slot, int start) {
  if (slot < 0 || slot >= kPickListSlots || Slots()[slot].itemCount == 0) return kPickListEscape;
  PickList& list = Slots()[slot];
  const bool automatic = start >= kPickListAutomatic;
  const bool sideways = start < 0;
  int n = automatic ? start - kPickListAutomatic : sideways ? -start - 1 : start;

  HideCursor();
  MoveHighlight(slot, n, true);
  // Drops a mouse event from before the list ran, which ReadKey could turn into Enter or Escape.
  MouseEvent().condition = 0;

  for (;;) {
    // An automatic start supplies the item's letter as the key: with start 26 and a heading at B,
    // nothing matches, n moves on and C is chosen.
    const KeyPress key = automatic ? KeyPress{'A' + n, false} : ReadKey(true);
    if (!automatic && key.code == platform::key::kEscape) {
      DrawItem(slot, list.selection, list.colours.normal);
      list.selection = kPickListEscape;
      NormalCursor();
      return kPickListEscape;
    }
    if (key.extended) {
      if (key.code == platform::key::kUp) {
        MoveHighlight(slot, list.selection == 0 ? list.itemCount - 1 : list.selection - 1, false);
      } else if (key.code == platform::key::kDown) {
        MoveHighlight(slot, (list.selection + 1) % list.itemCount, true);
      } else if (sideways && key.code == platform::key::kRight) {
        return kPickListRight;
      } else if (sideways && key.code == platform::key::kLeft) {
        return kPickListLeft;
      }
      continue;
    }
    if (key.code == platform::key::kEnter) break;
    const int wanted = UpperCase(key.code);
    // Key code 1 equals kNotChoosable and would find a heading, so it is kept out of the search.
    const auto found = wanted == kNotChoosable
                           ? list.hotKeys.end()
                           : std::find(list.hotKeys.begin(), list.hotKeys.end(), wanted);
    if (found != list.hotKeys.end()) {
      list.selection = static_cast<std::int16_t>(found - list.hotKeys.begin());
      break;
    }
    n = n + 1 > 25 ? 0 : n + 1;
  }
  if (list.selection >= 0) MoveHighlight(slot, list.selection, true);
  NormalCursor();
  return list.selection;
}

void ReleasePickList(int slot) {
  if (slot < 0 || slot >= kPickListSlots) return;
  PickList& list = Slots()[slot];
  if (list.itemCount == 0) return;
  CloseShadowWindow(list.window);
  list = PickList{};
}

void LimitMouseToList(int row, int column, int count, const std::vector<std::string>& items) {
  std::size_t longest = 0;
  for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i) {
    longest = std::max(longest, items[i].size());
  }
  const int w = static_cast<int>(longest);
  // Positions count 8 to a cell: row 5, column 10, three items and a longest text of 12 give 88 to
  // 192 across and 48 to 64 down.
  SetMouseRange(column * 8 + 8, (column + w + 2) * 8, row * 8 + 8, row * 8 + count * 8);
}

}  // namespace marshwick
