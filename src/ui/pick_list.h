// The pick list: a bordered, shadowed window of lettered items through which the user moves
// a highlight with the arrows (or the mouse) and chooses with Enter or the item's letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marshwick {

inline constexpr int kPickListSlots = 10;
inline constexpr int kPickListMaxItems = 24;
// RunPickList's start values from this one on choose without reading a key.
inline constexpr int kPickListAutomatic = 25;
// RunPickList's starts: interactive from an item; choosing an item (or the next choosable
// one) at once; interactive from an item with Left and Right ending the list.
constexpr int PickFrom(int item) {
  return item;
}
constexpr int PickAtOnce(int item) {
  return kPickListAutomatic + item;
}
constexpr int PickFromWithSideways(int item) {
  return -item - 1;
}
// RunPickList's results besides an item index.
inline constexpr int kPickListEscape = -1;
inline constexpr int kPickListRight = -2;
inline constexpr int kPickListLeft = -3;
// Hot key of an item that cannot be chosen (a heading or a separator).
inline constexpr int kNotChoosable = 1;

// The attributes a list is drawn in: its items, its border and title, its highlighted item.
struct PickListColourSet {
  int normal = 0x1F;
  int border = 0x71;
  int highlight = 0x31;
};
// The shell's lists, and those of the dialogues that keep its colours: black on light grey
// items, a yellow on brown border, the highlight yellow on red.
inline constexpr PickListColourSet kStandardPickListColours{0x70, 0x6E, 0x4E};

struct PickList {
  std::int16_t itemCount = 0;  // 0 = slot free
  std::int16_t window = -1;
  std::int16_t selection = 0;
  std::int16_t previousHighlight = 0;
  std::vector<int> hotKeys;
  std::vector<std::string> itemTexts;  // the formatted lines; a separator keeps its '-' text
  PickListColourSet colours;           // given when the list is created
};

// Items: '-' first (bordered lists only) is a separator, '#' first a heading, anything else an
// item. The list is drawn, and later highlighted, in the colours given. Returns the slot, or
// -1 when the window cannot be opened.
int CreatePickList(int row, int column, std::string_view title,
                   const std::vector<std::string>& items, int boxStyle,
                   const PickListColourSet& colours);
// start 0-24 (PickFrom): interactive from that item; 25 and above (PickAtOnce): chooses item
// start - 25 (or the next choosable one) at once; negative (PickFromWithSideways): interactive
// from item -start - 1 with Left/Right ending it.
// Returns the item index, -1 for Escape, -2 for Right, -3 for Left.
int RunPickList(int slot, int start);
void ReleasePickList(int slot);
void MoveHighlight(int slot, int n, bool forward);
const PickList& PickListRecord(int slot);
// Resets every slot (start of a run, tests).
void PickListReset();

// Sets the mouse pointer's range to the list's items.
void LimitMouseToList(int row, int column, int count, const std::vector<std::string>& items);

// Frees a pick list when it goes out of scope.
class PickListHandle {
 public:
  PickListHandle() = default;
  explicit PickListHandle(int slot) : slot_(slot) {}
  ~PickListHandle() { Release(); }
  PickListHandle(PickListHandle&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  PickListHandle& operator=(PickListHandle&& other) noexcept {
    if (this != &other) {
      Release();
      slot_ = other.slot_;
      other.slot_ = -1;
    }
    return *this;
  }
  PickListHandle(const PickListHandle&) = delete;
  PickListHandle& operator=(const PickListHandle&) = delete;
  int Slot() const { return slot_; }
  bool Valid() const { return slot_ >= 0; }
  void Release() {
    if (slot_ >= 0) ReleasePickList(slot_);
    slot_ = -1;
  }

 private:
  int slot_ = -1;
};

}  // namespace marshwick
