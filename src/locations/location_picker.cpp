/*
 * Walks the user through nested loops, one per level, with the indices region, area and place
 * carrying the highlighted row of each list from one run to the next. A Level owns its list and
 * puts its items and arrows on the screen; its Run returns the list's result and the highlighted
 * row. Left closes a list and falls back to the loop around it. The site is written only once a
 * place has been chosen, so leaving earlier changes nothing in it.
 */
#include "locations/location_picker.h"

#include <cstdint>
#include <string>
#include <vector>

#include "locations/place_database.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

constexpr int kListRow = 0;
constexpr int kRegionColumn = 4;
constexpr int kAreaColumn = 12;
constexpr int kPlaceColumn = 20;
constexpr int kOpenArrow = 0xEE;
constexpr int kClosedArrow = 0x6F;
constexpr std::uint8_t kLeftArrow = 27;
constexpr std::uint8_t kRightArrow = 26;

std::vector<std::string> RegionItems() {
  std::vector<std::string> items;
  for (int r = 0; r < LevelOneCount(); ++r) items.emplace_back(RegionName(r));
  return items;
}

// The areas come first in index order, so a row's index is the area index, and the special entry
// lands at index AreaCount(region), where IsSpecialEntry expects it.
std::vector<std::string> AreaItems(int region, const SpecialPlaceTable& specialPlaces) {
  std::vector<std::string> items;
  const int count = AreaCount(region);
  for (int a = 0; a < count; ++a) items.emplace_back(AreaName(region, a));
  // The special entry can be chosen only when there are special places.
  std::string special = SPECIAL_ENTRY_ITEM;
  // A leading '#' marks a heading that cannot be chosen (see IsHeadingName).
  special[0] = specialPlaces.count > 0 ? ' ' : '#';
  items.push_back(special);
  return items;
}

std::vector<std::string> PlaceItems(int region, int area, const SpecialPlaceTable& specialPlaces) {
  std::vector<std::string> items;
  const int count = PlaceCount(region, area, specialPlaces);
  for (int p = 0; p < count; ++p) items.emplace_back(PlaceName(region, area, p, specialPlaces));
  return items;
}

// A list of the picker with its "More" footer and the arrows that say where Left and Right go.
struct Level {
  PickListHandle list;
  std::vector<std::string> items;
  int column = 0;

  // Replaces any list this level still holds. The items are kept in the level because Run needs
  // them again for the mouse limits and callers check indices against their number.
  bool Open(int listColumn, const char* title, std::vector<std::string> levelItems, bool leftOpen,
            bool rightOpen) {
    list.Release();
    items = std::move(levelItems);
    column = listColumn;
    list = PickListHandle(CreatePickList(kListRow, column, title, items, kSingleBox));
    if (!list.Valid()) return false;
    const int window = PickListRecord(list.Slot()).window;
    WindowFooter(window, "   More   ", Placement::kCentred);
    // The bottom border: with 5 items the list fills rows 1 to 5 and the footer and arrows go on
    // row 6.
    const int row = kListRow + static_cast<int>(items.size()) + 1;
    const int c = WindowRecord(window).left + (WindowLastColumn(window) - 5) / 2;
    SetCursorPos(row, c);
    PutCell(kLeftArrow, leftOpen ? kOpenArrow : kClosedArrow);
    SetCursorPos(row, c + 7);
    PutCell(kRightArrow, rightOpen ? kOpenArrow : kClosedArrow);
    return true;
  }

  // Runs the list; the highlighted item comes back from the cursor's row.
  int Run(int start, int& highlighted) {
    LimitMouseToList(1, column + 1, static_cast<int>(items.size()), items);
    const int result = RunPickList(list.Slot(), start);
    int row = 0;
    int unused = 0;
    GetCursorPos(row, unused);
    // Item 0 stands one row below the top border, so a cursor on row 4 means item 3.
    highlighted = row - kListRow - 1;
    return result;
  }
};

}  // namespace

void PickLocation(CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                  const std::function<void()>& drawBanners) {
  int region = site.regionIndex;
  int area = site.areaIndex;
  int place = site.placeIndex;
  // Only the region can be checked here; the place is checked once its list is open.
  if (region < 0 || region >= LevelOneCount()) region = 0;

  Level regions;
  Level areas;
  Level places;
  bool firstRegionRun = true;
  bool firstAreaRun = true;
  bool done = false;
  if (!regions.Open(kRegionColumn, " Select a Region ", RegionItems(), false, true)) done = true;

  while (!done) {
    // The first run opens at once on the current region, to get down to the current place. When
    // the user has come back from the areas, the list starts on the region they left.
    const int regionResult =
        regions.Run(firstRegionRun ? PickAtOnce(region) : PickFromWithSideways(region), region);
    firstRegionRun = false;
    if (regionResult == kPickListEscape) break;
    // There is no level to the left of the regions, so the list runs again on the highlighted row.
    if (regionResult == kPickListLeft) continue;

    if (!areas.Open(kAreaColumn, " Select an Area ", AreaItems(region, specialPlaces), true, true))
      break;
    bool backToRegions = false;
    while (!done && !backToRegions) {
      int start;
      if (firstAreaRun) {
        start = PickAtOnce(area);
      } else {
        // The index may stem from another region with more areas: 9 in a list of 6 items becomes
        // 0.
        if (area < 0 || area >= static_cast<int>(areas.items.size())) area = 0;
        start = PickFromWithSideways(area);
      }
      firstAreaRun = false;
      const int areaResult = areas.Run(start, area);
      if (areaResult == kPickListLeft) {
        areas.list.Release();
        backToRegions = true;
        continue;
      }
      if (areaResult == kPickListEscape) {
        done = true;
        break;
      }

      std::vector<std::string> placeItems = PlaceItems(region, area, specialPlaces);
      // The special entry with no special places gives an empty list; the area list then simply
      // runs again.
      if (placeItems.empty() ||
          !places.Open(kPlaceColumn, "ENT keeps ESC exits", std::move(placeItems), true, false)) {
        continue;
      }
      for (;;) {
        // The place index is kept when the area changes and may be too large for the new list.
        if (place < 0 || place >= static_cast<int>(places.items.size())) place = 0;
        // Subtracting one keeps the first place negative too: place 0 is passed as -1, place 4 as
        // -5.
        const int placeResult = places.Run(-place - 1, place);
        if (placeResult == kPickListRight) continue;
        if (placeResult == kPickListLeft) {
          places.list.Release();
          break;
        }
        if (placeResult >= 0) {
          site.regionIndex = static_cast<std::int16_t>(region);
          site.areaIndex = static_cast<std::int16_t>(area);
          site.placeIndex = static_cast<std::int16_t>(placeResult);
          SelectCurrentSite(site, specialPlaces);
        }
        // Ends both outer loops, whether a place was chosen or the list was left with Escape.
        done = true;
        break;
      }
    }
  }
  // The lists close innermost first, before the banners are redrawn.
  places.list.Release();
  areas.list.Release();
  regions.list.Release();
  if (drawBanners) drawBanners();
}

}  // namespace marshwick
