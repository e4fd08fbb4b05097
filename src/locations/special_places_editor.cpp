/*
 * Runs the dialogue that changes the table of special places. EditSpecialPlaces owns the on-screen
 * list and passes it to the add and delete loops, which change the table and then rebuild the
 * list, as the list works from its own copy of the names. A new place is gathered in a NewPlace,
 * by distance or by typed numbers, and reaches the table only after the state check. Escape during
 * an entry therefore leaves the table as it was.
 */
#include "locations/special_places_editor.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "locations/place_database.h"
#include "locations/site.h"
#include "ui/input_fields.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

constexpr int kListNormal = 0x70;
constexpr int kListBorder = 0x3F;  // bright white on cyan
constexpr int kListHighlight = 0x4E;
constexpr int kListRow = 1;
constexpr int kListColumn = 20;
constexpr char kListTitle[] = "Locations";
constexpr int kLabelAttribute = 0x6F;
// The name prompt is 31 characters printed from column 1, so this is the next column; change the
// two together.
constexpr int kNameColumn = 32;
constexpr int kNumberColumn = 54;
constexpr char kUntouchedName[] = "....................";

constexpr char kAddFirstMessage[] = "Type 'A' to add a fishin hole. Anything else leaves.";
constexpr char kChoiceMessage[] = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
constexpr char kTableFullMessage[] = "Sorry, selections are limited to 21 maximum.";
constexpr char kNothingToRemoveMessage[] = "Sorry, there are no places to be removed!";
constexpr char kNamePrompt[] = "Please give this place a name: ";
constexpr char kOutOfStateMessage[] = "\xB5Sorry, That's too far out of state.\xC6";
constexpr char kAnotherAddMessage[] = "Care to add another? Y/n:";
constexpr char kAnotherDeleteMessage[] = "Care to DELETE another? y/N:";

char Upper(int code) {
  return static_cast<char>((code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code);
}

// Whether the key is the plain letter, in either case.
bool IsLetterKey(const KeyPress& key, char letter) {
  // The extended flag is tested first, so that a special key whose code happens to equal a
  // letter's is not taken for that letter.
  return !key.extended && Upper(key.code) == letter;
}

// The entry window of rows 11-13, closed on every way out.
class EntryWindow {
 public:
  EntryWindow() : window_(OpenWindow(11, 10, 13, 70, kDoubleAcrossBox)) {}
  ~EntryWindow() { Close(); }
  EntryWindow(const EntryWindow&) = delete;
  EntryWindow& operator=(const EntryWindow&) = delete;
  int Id() const { return window_; }
  bool Valid() const { return window_ >= 0; }
  // Setting window_ to -1 makes a second call do nothing, so the destructor may follow an explicit
  // Close.
  void Close() {
    if (window_ >= 0) CloseWindow(window_);
    window_ = -1;
  }

 private:
  int window_;
};

// Coordinates are degrees * 100 + minutes, counted north and west, as in CurrentSite.
struct NewPlace {
  std::string name;
  int latitude = 0;
  int longitude = 0;
  int timeZone = 0;
};

// One pass of the miles entry: the distance, then the direction key. Returns +1 or -1 for
// the two directions (north or west is +1), or nothing on Escape.
std::optional<int> ReadMilesAndDirection(int window, const std::string& name,
                                         const CurrentSite& site, bool northSouth, int& miles) {
  // Columns follow from the name's length: with a 4-letter name the three blanks stand at columns
  // 9-11 and the direction label goes into the gap at 19-21.
  const int length = static_cast<int>(name.size());
  const char* label = northSouth ? "N/S" : "E/W";
  ClearWindow(window);
  WindowPrintAt(window, 1, 1, name + " is ___ miles     of " + PlaceDisplayName(site.placeName));
  WindowGoto(window, 1, length + 15);
  PutString(label, kLabelAttribute);
  if (!ReadNumberInRange(window, 1, length + 5, 3, 0, 999, 0, false, miles)) {
    return std::nullopt;
  }
  WindowGoto(window, 1, length + 15);
  PutString(label, kLabelAttribute);
  const char plus = northSouth ? 'N' : 'W';
  const char minus = northSouth ? 'S' : 'E';
  // Keys other than the two letters and Escape are ignored. On Escape miles already holds the
  // typed number, so callers must test the result first.
  for (;;) {
    const KeyPress key = ReadKey(false);
    if (!key.extended && key.code == platform::key::kEscape) return std::nullopt;
    if (IsLetterKey(key, plus)) return 1;
    if (IsLetterKey(key, minus)) return -1;
  }
}

// The place as so many miles from the site; false on Escape.
bool ReadMiles(int window, const CurrentSite& site, NewPlace& place) {
  int miles = 0;
  const std::optional<int> northOrSouth =
      ReadMilesAndDirection(window, place.name, site, true, miles);
  if (!northOrSouth) return false;
  // Worked out before the second question, which overwrites miles.
  place.latitude = AddMinutes(site.latitude, *northOrSouth, miles * kMinutesPerMile);

  const std::optional<int> westOrEast =
      ReadMilesAndDirection(window, place.name, site, false, miles);
  if (!westOrEast) return false;
  // The integer division keeps the whole degrees: 4730 gives 47 + 30 / 60.0 = 47.5. The new
  // place's latitude is used, not the site's.
  const double degrees = place.latitude / 100 + (place.latitude % 100) / 60.0;
  // A minute of longitude is shorter than one of latitude here, so the same miles make more
  // minutes: 10 miles at 47.5 degrees is 8.69 / 0.676, about 13 minutes. Going east subtracts
  // them, as longitude counts westward.
  place.longitude = AddMinutes(site.longitude, *westOrEast,
                               miles * kMinutesPerMile / std::cos(degrees * kRadiansPerDegree));
  place.timeZone = site.timeZone;
  return true;
}

struct NumberPrompt {
  const char* text;
  int minimum;
  int maximum;
  int defaultValue;
  int width;
};

// The place as typed zone, degrees and minutes; false on Escape.
bool ReadCoordinates(int window, NewPlace& place) {
  // The order of the rows is fixed by the indices used to read values after the loop.
  static constexpr NumberPrompt kPrompts[] = {
      {"Please input the Time Zone for this area :            ", 5, 10, 5, 2},
      {"Please input the whole number DEGREES of Latitude :   ", 45, 50, 47, 2},
      {"Please input the whole number MINUTES of Latitude :   ", 0, 59, 30, 2},
      {"Please input the whole number DEGREES of Longitude :   ", 116, 125, 120, 3},
      {"Please input the whole number MINUTES of Longitude :   ", 0, 59, 30, 2},
  };
  int values[5] = {};
  for (int i = 0; i < 5; ++i) {
    const NumberPrompt& prompt = kPrompts[i];
    // The longitude degrees field is wider than the minutes field that follows it.
    if (i == 4) ClearWindow(window);
    WindowPrintAt(window, 1, 1, prompt.text);
    if (!ReadNumberInRange(window, 1, kNumberColumn, prompt.width, prompt.minimum, prompt.maximum,
                           prompt.defaultValue, false, values[i])) {
      return false;
    }
  }
  // Reached only when all five answers are in, so Escape never leaves half a coordinate. Answers
  // 47, 30, 122 and 20 become 4730 and 12220.
  place.timeZone = values[0];
  place.latitude = values[1] * 100 + values[2];
  place.longitude = values[3] * 100 + values[4];
  return true;
}

// Reads one new place in the entry window; nothing when the entry is cancelled or refused.
std::optional<NewPlace> ReadNewPlace(const CurrentSite& site) {
  // Its destructor closes the window on each return below.
  EntryWindow entry;
  if (!entry.Valid()) return std::nullopt;
  const int window = entry.Id();
  NewPlace place;
  WindowPrintAt(window, 0, 1, kNamePrompt);
  if (EditText(window, 1, kNameColumn, static_cast<int>(MAX_SPECIAL_NAME), place.name,
               kUntouchedName) == platform::key::kEscape) {
    return std::nullopt;
  }

  const std::string question =
      "Will input be in miles from " + PlaceDisplayName(site.placeName) + " [Y/n]?";
  // Only N leads to typed coordinates; any other key, Escape included, means miles.
  const bool typed = IsLetterKey(MessageBox(question), 'N');
  if (!(typed ? ReadCoordinates(window, place) : ReadMiles(window, site, place)))
    return std::nullopt;

  // The miles entry has no earlier limit on the result: 999 miles north is 868 minutes, more than
  // 14 degrees.
  if (IsOutsideState(place.latitude, place.longitude)) {
    WindowFooter(window, kOutOfStateMessage, Placement::kCentred);
    // Keeps the message on screen until a key is pressed, since returning closes the window.
    ReadKey(false);
    return std::nullopt;
  }
  return place;
}

}  // namespace

// Item i of the list is row i of the table, which lets Run's result serve as a table index. Call
// this after each change to the table, or the indices no longer match.
void LocationsList::Rebuild(const SpecialPlaceTable& specialPlaces) {
  list_.Release();
  names_.clear();
  for (int i = 0; i < specialPlaces.count; ++i) {
    names_.push_back(specialPlaces.places[static_cast<std::size_t>(i)].name);
  }
  if (names_.empty()) return;
  list_ =
      PickListHandle(CreatePickList(kListRow, kListColumn, kListTitle, names_, kDoubleAcrossBox));
}

int LocationsList::Run() {
  // Without a list the answer is the same as for Escape, so the delete loop ends instead of
  // waiting for a choice.
  if (!list_.Valid()) return kPickListEscape;
  LimitMouseToList(kListRow + 1, kListColumn + 1, static_cast<int>(names_.size()), names_);
  return RunPickList(list_.Slot(), PickFrom(0));
}

int AddMinutes(int coordinate, int sign, double minutes) {
  // Counted in whole minutes, so that any sum of minutes carries into the degrees: adding the
  // minutes to the degrees x 100 + minutes form directly loses a degree when the two minutes
  // parts add up to 100 or more (47 50' + 50' would give 48 00').
  const int m = static_cast<int>(std::floor(minutes + 0.5));
  // For 4750 plus 20 miles north, m is 17: 2820 + 50 + 17 = 2887 minutes, which is 48 degrees 7
  // minutes, or 4807.
  const int total = coordinate / 100 * 60 + coordinate % 100 + sign * m;
  return total / 60 * 100 + total % 60;
}

// A cancelled or refused entry ends the whole round of adding, not just that place; those added
// before it stay.
void AddSpecialPlaces(LocationsList& list, SpecialPlaceTable& specialPlaces,
                      const CurrentSite& site) {
  while (specialPlaces.count < MAX_SPECIAL_PLACES) {
    const std::optional<NewPlace> place = ReadNewPlace(site);
    if (!place) return;
    if (!AddSpecialPlace(specialPlaces, place->name, static_cast<std::int16_t>(place->latitude),
                         static_cast<std::int16_t>(place->longitude),
                         static_cast<std::int16_t>(place->timeZone))) {
      return;
    }
    list.Rebuild(specialPlaces);
    // Avoids offering another place when the table has just become full.
    if (specialPlaces.count >= MAX_SPECIAL_PLACES) return;
    if (IsLetterKey(MessageBox(kAnotherAddMessage), 'N')) return;
  }
}

void DeleteSpecialPlaces(LocationsList& list, SpecialPlaceTable& specialPlaces) {
  for (;;) {
    const int chosen = list.Run();
    if (chosen < 0) return;
    RemoveSpecialPlace(specialPlaces, chosen);
    // Takes the list off before the count is tested, so that none stays behind once the last place
    // is gone.
    list.Release();
    if (specialPlaces.count == 0) return;
    list.Rebuild(specialPlaces);
    // The default is the reverse of adding: only Y goes on, so a stray key deletes nothing more.
    if (!IsLetterKey(MessageBox(kAnotherDeleteMessage), 'Y')) return;
  }
}

void EditSpecialPlaces(SpecialPlaceTable& specialPlaces, const CurrentSite& site) {
  SetPickListColours(kListNormal, kListBorder, kListHighlight);
  SetColours(kListNormal, kListBorder);
  LocationsList list;
  if (specialPlaces.count > 0) {
    list.Rebuild(specialPlaces);
  } else {
    // With an empty table, any key but A leaves the editor without reaching the main question.
    if (!IsLetterKey(MessageBox(kAddFirstMessage), 'A')) return;
    AddSpecialPlaces(list, specialPlaces, site);
  }

  for (;;) {
    const KeyPress key = MessageBox(kChoiceMessage);
    if (!key.extended && (key.code == platform::key::kEnter || key.code == platform::key::kEscape))
      break;
    if (IsLetterKey(key, 'Q')) break;
    if (IsLetterKey(key, 'A')) {
      if (specialPlaces.count >= MAX_SPECIAL_PLACES) {
        MessageBox(kTableFullMessage);
      } else {
        AddSpecialPlaces(list, specialPlaces, site);
      }
    } else if (IsLetterKey(key, 'D')) {
      // The table can be empty here after a cancelled first entry or after the last place was
      // deleted.
      if (specialPlaces.count == 0) {
        MessageBox(kNothingToRemoveMessage);
      } else {
        DeleteSpecialPlaces(list, specialPlaces);
      }
    }
  }
  list.Release();
}

}  // namespace marshwick
