/*
 * Finds built-in places that sound like a typed name and lets the user pick one. SearchNames turns
 * the text into a code, collects every row whose code agrees with it and narrows the rows by the
 * typed letters. SearchByName wraps this in the dialogue: it cuts the rows to what the list can
 * show, makes one line per row and uses the chosen line's index to find the row again. Results and
 * lines must therefore stay in the same order.
 */
#include "locations/name_search.h"

#include <algorithm>

#include "locations/place_database.h"
#include "locations/site.h"
#include "ui/input_fields.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

namespace {

constexpr int kListNormal = 0x70;
constexpr int kListBorder = 0x3F;  // bright white on cyan
constexpr int kListHighlight = 0x4E;
constexpr int kListRow = 0;
constexpr int kListColumn = 20;
constexpr int kFieldColumn = 36;
constexpr int kFieldWidth = 20;
constexpr char kUntouchedField[] = "....................";

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Vowels, H, W, Y and everything that is not a letter fall into class '0', which SoundexOf never
// writes but which separates equal digits.
char ClassDigit(char c) {
  switch (Upper(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return '0';
  }
}

// Leading characters that are not letters, such as the '#' of a heading or the '.' of a coastal
// row, are skipped before the code is taken, just as SoundsLike does.
void AddIfSimilar(std::vector<SearchResult>& results, const SoundexCode& key, std::string_view name,
                  int region, int area, int place) {
  if (!SoundsLike(name, key)) return;
  std::size_t first = 0;
  while (first < name.size() && !IsLetter(name[first])) ++first;
  SearchResult result;
  result.name = name;
  result.code = SoundexOf(name.substr(first)).value_or(SoundexCode{});
  result.regionIndex = static_cast<std::int16_t>(region);
  result.areaIndex = static_cast<std::int16_t>(area);
  result.placeIndex = static_cast<std::int16_t>(place);
  results.push_back(result);
}

// The character at position k of a name, or the zero byte past its end.
char CharAt(std::string_view text, std::size_t k) {
  return k < text.size() ? text[k] : '\0';
}

}  // namespace

// An empty name keeps the default code "?000", which matches nothing because '?' is not a letter.
std::optional<SoundexCode> SoundexOf(std::string_view name) {
  if (name.size() > MAX_SOUNDEX_NAME) return std::nullopt;
  SoundexCode code;
  if (name.empty()) return code;
  code.text[0] = Upper(name[0]);
  char remembered = ClassDigit(name[0]);
  std::size_t written = 1;
  // "Tacoma" gives T250: a is class 0, c writes 2, o is class 0, m writes 5, and the last digit
  // stays '0'.
  for (std::size_t i = 1; i < name.size() && written < 4; ++i) {
    const char digit = ClassDigit(name[i]);
    if (digit == remembered) continue;
    // Class '0' is remembered as well, so "Coco" gives C200, while the neighbouring letters of
    // "Cco" share a class and give C000.
    remembered = digit;
    if (digit != '0') code.text[written++] = digit;
  }
  return code;
}

bool SoundsLike(std::string_view candidate, const SoundexCode& key) {
  std::size_t first = 0;
  while (first < candidate.size() && !IsLetter(candidate[first])) ++first;
  if (first == candidate.size()) return false;
  // A key whose first character is not a letter can never match here, so such a text finds
  // nothing.
  if (Upper(candidate[first]) != key.Letter()) return false;
  const std::optional<SoundexCode> code = SoundexOf(candidate.substr(first));
  if (!code) return false;
  for (std::size_t i = 1; i <= 3; ++i) {
    // A '0' in the key ends the comparison: T250 accepts a candidate coded T256, and T000 accepts
    // every candidate with the letter T that has a code.
    if (key.text[i] == '0') return true;
    if (code->text[i] != key.text[i]) return false;
  }
  return true;
}

std::vector<SearchResult> FindSoundAlikes(const SoundexCode& key) {
  std::vector<SearchResult> results;
  const SpecialPlaceTable none;  // the special places are not searched
  // Stopping below AreaCount leaves out the special entry, which sits at that index. The names
  // found thus never refer to the local table.
  for (int region = 0; region < INLAND_REGION_COUNT; ++region) {
    for (int area = 0; area < AreaCount(region); ++area) {
      for (int place = 0; place < PlaceCount(region, area, none); ++place) {
        AddIfSimilar(results, key, PlaceName(region, area, place, none), region, area, place);
      }
    }
  }
  // The coast is addressed as the region after the last inland one.
  for (int area = 0; area < COASTAL_AREA_COUNT; ++area) {
    for (int place = 0; place < PlaceCount(INLAND_REGION_COUNT, area, none); ++place) {
      AddIfSimilar(results, key, PlaceName(INLAND_REGION_COUNT, area, place, none),
                   INLAND_REGION_COUNT, area, place);
    }
  }
  return results;
}

// The count may stay above the limit when the typed text runs out: a single letter has no second
// character to compare, so nothing is dropped.
std::size_t NarrowResults(std::vector<SearchResult>& results, std::string_view typed) {
  // Names are compared as stored, from their first character, case and all; a step may stop
  // in the middle of the list, leaving the rest of it unexamined.
  for (std::size_t k = 1; k < typed.size() && results.size() > MAX_SEARCH_RESULTS; ++k) {
    for (std::size_t i = 0; i < results.size() && results.size() > MAX_SEARCH_RESULTS;) {
      // A name that has already ended yields the zero byte, so it differs from a typed letter and
      // is dropped.
      if (CharAt(results[i].name, k) != typed[k]) {
        // The next result moves into position i, so i must not advance.
        results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  return results.size();
}

NameSearchResults SearchNames(std::string_view typed) {
  NameSearchResults found;
  const std::optional<SoundexCode> key = SoundexOf(typed);
  // A text too long to have a code ends as an empty result with a count of 0.
  if (!key) return found;
  found.results = FindSoundAlikes(*key);
  found.countAfterNarrowing = NarrowResults(found.results, typed);
  return found;
}

void KeepLastResults(std::vector<SearchResult>& results) {
  if (results.size() <= MAX_SEARCH_RESULTS) return;
  // Of 30 results the first 7 go and the last 23 stay in order.
  results.erase(results.begin(), results.end() - static_cast<std::ptrdiff_t>(MAX_SEARCH_RESULTS));
}

std::string ResultLine(const SearchResult& result) {
  std::string line(result.name);
  line += ", ";
  line += AreaName(result.regionIndex, result.areaIndex);
  return line;
}

void SearchByName(CurrentSite& site, const std::function<void()>& drawBanners) {
  SetPickListColours(kListNormal, kListBorder, kListHighlight);
  SetColours(kListNormal, kListBorder);

  // The name, typed into a field of dots.
  std::string typed;
  const int window = OpenWindow(11, 10, 13, 70, kDoubleAcrossBox);
  if (window < 0) return;
  WindowPrintAt(window, 0, 1, kSearchPrompt);
  const int status = EditText(window, 1, kFieldColumn, kFieldWidth, typed, kUntouchedField);
  CloseWindow(window);
  // Escape leaves before anything is searched, with the site unchanged.
  if (status == platform::key::kEscape) return;

  NameSearchResults found = SearchNames(typed);
  std::vector<SearchResult>& results = found.results;
  KeepLastResults(results);
  std::vector<std::string> lines;
  lines.reserve(results.size());
  for (const SearchResult& result : results) lines.push_back(ResultLine(result));
  // Headings are found like other rows but cannot be chosen, so a list made only of headings
  // counts as finding nothing.
  const bool anyChoosable = std::any_of(
      lines.begin(), lines.end(), [](const std::string& line) { return !IsHeadingName(line); });
  if (!anyChoosable) {
    MessageBox(kNothingSimilarMessage);
    return;
  }

  PickListHandle list(CreatePickList(kListRow, kListColumn, kSearchListTitle, lines, kSingleBox));
  if (list.Valid()) {
    // The count dates from before the cut; results itself holds at most 23 by now and could no
    // longer tell that rows were left out.
    if (found.countAfterNarrowing > MAX_SEARCH_RESULTS) {
      WindowFooter(PickListRecord(list.Slot()).window, kSearchMoreFooter, Placement::kCentred);
    }
    LimitMouseToList(1, 5, static_cast<int>(lines.size()), lines);
    const int choice = RunPickList(list.Slot(), PickFrom(0));
    if (choice >= 0) {
      // Line and result share the index, as lines was filled from results in order.
      const SearchResult& chosen = results[static_cast<std::size_t>(choice)];
      site.regionIndex = chosen.regionIndex;
      site.areaIndex = chosen.areaIndex;
      site.placeIndex = chosen.placeIndex;
      // A built-in row: no special place is read.
      SelectCurrentSite(site, SpecialPlaceTable{});
    }
  }
  list.Release();
  if (drawBanners) drawBanners();
}

}  // namespace marshwick
