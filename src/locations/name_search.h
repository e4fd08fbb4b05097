// The search by name: the user types a place name as well as they can spell it, and the
// built-in places whose names sound alike (by a Soundex code) are offered as a pick list,
// narrowed by the typed letters when there are too many. Choosing one makes it the site.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locations/site.h"

namespace marshwick {

// Names longer than this have no code.
inline constexpr std::size_t MAX_SOUNDEX_NAME = 30;
// The most results the list shows.
inline constexpr std::size_t MAX_SEARCH_RESULTS = 23;

inline constexpr char kSearchPrompt[] = "Please input a name for searching: ";
inline constexpr char kSearchListTitle[] = " ENT keeps ESC exits ";
inline constexpr char kSearchMoreFooter[] = " More! ";
inline constexpr char kNothingSimilarMessage[] =
    " Sorry, none of the databased selections are similar. ";

// A letter followed by three digits and a terminating zero byte.
struct SoundexCode {
  std::array<char, 5> text{'?', '0', '0', '0', '\0'};
  char Letter() const { return text[0]; }
  std::string_view View() const { return {text.data(), 4}; }
  friend bool operator==(const SoundexCode&, const SoundexCode&) = default;
};

// The name's code: its first character in upper case and the classes of the consonants that
// follow, equal neighbours counted once. Nothing for a name longer than 30 characters.
std::optional<SoundexCode> SoundexOf(std::string_view name);
// Whether the candidate, from its first letter on, begins like the key: same letter, and the
// key's digits up to its first '0' are a prefix of the candidate's digits.
bool SoundsLike(std::string_view candidate, const SoundexCode& key);

// One place found, in the order of the database.
struct SearchResult {
  std::string_view name;  // the database row's name, as stored
  SoundexCode code;
  std::int16_t regionIndex = 0;
  std::int16_t areaIndex = 0;
  std::int16_t placeIndex = 0;
};

// Every inland and coastal row (headings included, special places not) that sounds like key.
std::vector<SearchResult> FindSoundAlikes(const SoundexCode& key);
// While more than 23 results remain, drops those that differ from the typed text at its
// second, third, ... character, stopping as soon as 23 or fewer remain. Returns the count
// then left.
std::size_t NarrowResults(std::vector<SearchResult>& results, std::string_view typed);

struct NameSearchResults {
  std::vector<SearchResult> results;  // found and narrowed, not yet cut to 23
  std::size_t countAfterNarrowing = 0;
};
// The search without the dialogue: the typed text's code, the rows found, the narrowing.
NameSearchResults SearchNames(std::string_view typed);
// Drops results from the front until at most 23 remain.
void KeepLastResults(std::vector<SearchResult>& results);
// A result's line in the list: the name, ", " and its area's name.
std::string ResultLine(const SearchResult& result);

// The dialogue: reads a name, lists the sound-alikes, and makes the chosen one the site.
// Once it has come as far as the list of results, it redraws the place and date banners by calling
// drawBanners.
void SearchByName(CurrentSite& site, const std::function<void()>& drawBanners);

}  // namespace marshwick
