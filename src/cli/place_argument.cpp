/*
 * Turns the place a user names on the command line into a filled-in site, or into an error message
 * that says why it could not. One option and its value are taken out of the arguments, then handed
 * to one of three readers: row indices, a name looked up over the choosable rows, or a written
 * position. A position passes through stages: it is split into coordinates, read in the stored
 * form or as degrees, rounded to the stored form, then tested against the state's bounds and the
 * zone range. The readers write to the site only after their checks have passed, so a refused
 * place leaves it unchanged. The distance and bearing functions at the end rank the built-in rows
 * around a point, which serves both the hint and the selection of the nearest coastal place.
 */
#include "cli/place_argument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string_view>

#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/cp437.h"

namespace marshwick::cli {

namespace {

constexpr std::array<std::string_view, 3> kPlaceOptions = {"--site", "--place", "--coords"};
// Caps the candidates listed in one message; DescribeMatches gives the rest as a number.
constexpr std::size_t kMaxCandidates = 10;
// The mean radius of the Earth, for distances between places.
constexpr double kEarthRadiusKm = 6371.0088;

// Appended to several of the position errors after a semicolon, so it has to read as the end of a
// sentence.
constexpr const char kAcceptedForms[] =
    "give decimal degrees 47.6062,-122.3321 or 47.6062N,122.3321W, degrees and minutes "
    "47 36N 122 20W, or the stored form 4736,12220, each with an optional ,ZONE";

// The option is held as its bare name even when it was written --site=0,1,2, because SelectPlace
// compares it with the plain names.
struct PlaceOption {
  std::string option;
  std::string value;
};

// The whole text has to be consumed, so "12x" is refused, as are blanks, a leading plus, an empty
// text and a number too large for int. A leading minus is accepted, which leaves range checks to
// the caller.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Splits "a,b,c" into integers; nullopt unless every part is a whole number.
std::optional<std::vector<int>> ParseIntList(std::string_view text) {
  std::vector<int> values;
  while (true) {
    const auto comma = text.find(',');
    // When no comma is left, the count is npos and substr yields the rest, so the last part takes
    // the same path as the others. An empty part, as in "1,,2" or "1,2,", fails in ParseInt.
    const auto value = ParseInt(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

// Changes ASCII letters only and does not depend on the locale; bytes from 0x80 up pass through
// unchanged, which keeps UTF-8 and code page 437 text intact.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares raw bytes, without decoding either text. TakePlaceName needs this for a value typed in
// code page 437, which Fold would misread as UTF-8.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A value as a message may show it: control characters (a line break, an escape) as \xNN,
// so that a message stays one line and writes nothing to the terminal but text.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 character are negative and would count as below
    // 0x20; as unsigned char they pass through as text.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// ---------------------------------------------------------------------------------------
// Names in any case and with or without accents.

// The base letters of U+00C0-U+00FF; '*' marks the characters that fold otherwise.
constexpr std::string_view kLatin1Letters =
    "aaaaaa*ceeeeiiiidnooooo*ouuuuy**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
// The base letters of U+0100-U+017F (Latin Extended-A).
constexpr std::string_view kLatinExtendedLetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// Fold indexes these tables with code - 0xC0 and code - 0x100 and has no other bounds check, so a
// letter lost or added in an edit must stop the build.
static_assert(kLatin1Letters.size() == 64 && kLatinExtendedLetters.size() == 128);

// A UTF-8 text folded for comparing names: letters in lower case without their accents,
// typographic apostrophes as ', runs of blanks as one blank, none at either end or at a comma.
std::string Fold(std::string_view text) {
  std::string folded;
  bool blank = false;
  // A blank is only remembered when it is read and is written when the next part arrives. That
  // merges runs into one and drops blanks at the end, since nothing follows them.
  auto put = [&](std::string_view part) {
    // Blanks at a comma do not count: "Raymond, Willapa R." is "Raymond,Willapa R.".
    if (blank && !folded.empty() && folded.back() != ',' && part != ",") folded += ' ';
    blank = false;
    folded += part;
  };
  for (std::size_t i = 0; i < text.size();) {
    // NextUtf8 moves i past the character it reads; the loop has no step of its own and depends on
    // that.
    const char32_t code = platform::NextUtf8(text, i);
    if (code == ' ' || code == '\t' || code == 0xA0) {
      blank = true;
    } else if (code < 0x80) {
      const char c = Lower(static_cast<char>(code));
      put(std::string_view(&c, 1));
    } else if (code >= 0x300 && code < 0x370) {
      // A combining accent of a decomposed letter.
    } else if (code == 0x2018 || code == 0x2019 || code == 0x2032) {
      // The typographic quotes and the prime become the plain apostrophe, so a name pasted from a
      // document compares equal to one typed on a keyboard.
      put("'");
    } else if (code >= 0xC0 && code <= 0xFF && kLatin1Letters[code - 0xC0] != '*') {
      put(kLatin1Letters.substr(code - 0xC0, 1));
    } else if (code == 0xC6 || code == 0xE6) {
      // This and the next two cases give two letters for one character, which the one-letter table
      // cannot do; its '*' entries lead here.
      put("ae");
    } else if (code == 0xDE || code == 0xFE) {
      put("th");
    } else if (code == 0xDF) {
      put("ss");
    } else if (code >= 0x100 && code < 0x180) {
      // The table keeps the case of each character, so its letter still has to be lowered: U+010C
      // is entry 12, 'C', and becomes "c".
      const char c = Lower(kLatinExtendedLetters[code - 0x100]);
      put(std::string_view(&c, 1));
    } else {
      // Other characters, the '*' entries for U+00D7 and U+00F7 among them, are kept as they are
      // and match only themselves.
      put(platform::AppendUtf8({}, code));
    }
  }
  return folded;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Finds the one place option in args and removes it; false with a message otherwise.
bool ExtractPlaceOption(std::vector<std::string>& args, PlaceOption& found, std::string& error) {
  int seen = 0;
  for (std::size_t i = 0; i < args.size();) {
    // This refers to an element of args that the erase below removes or overwrites, so the option
    // is built from copies of the strings.
    const std::string& arg = args[i];
    std::optional<PlaceOption> option;
    std::size_t used = 1;
    for (std::string_view name : kPlaceOptions) {
      // The next argument is taken as the value whatever it looks like. A value that begins with a
      // minus therefore works, and "--place --site" looks for a place named "--site".
      if (arg == name) {
        if (i + 1 >= args.size()) {
          error = std::string(name) + " needs a value";
          return false;
        }
        option = PlaceOption{arg, args[i + 1]};
        used = 2;
      } else if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                 arg[name.size()] == '=') {
        // With the equals sign the value may be empty: "--place=" yields an empty name, which the
        // reader of that option then has to refuse.
        option = PlaceOption{std::string(name), arg.substr(name.size() + 1)};
      }
    }
    if (!option) {
      ++i;
      continue;
    }
    // The scan goes on after the first option just to notice a second one. By then the first has
    // been erased, so args is no longer complete when this fails.
    if (++seen > 1) {
      error = "give only one place: --site, --place or --coords";
      return false;
    }
    found = *option;
    // After the erase the next argument stands at i, so i is not advanced; advancing it would skip
    // an argument.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + used));
  }
  if (seen == 0) {
    error = "a place is needed: --site R,A,P, --place NAME or --coords LAT,LON[,ZONE]";
    return false;
  }
  return true;
}

// The built-in rows alone, for the searches that leave the user's places out.
const SpecialPlaceTable& NoSpecialPlaces() {
  // A static local gives callers a reference that stays valid after the return. With this empty
  // table the special entry has no rows, so a search over it yields built-in places only.
  static const SpecialPlaceTable none;
  return none;
}

// Checks nothing and narrows the indices to 16 bits, so callers must pass a row that exists. The
// indices are set first because SelectCurrentSite receives just the site and the table and finds
// the row through them.
void SelectIndices(int region, int area, int place, const SpecialPlaceTable& specialPlaces,
                   CurrentSite& site) {
  site.regionIndex = static_cast<std::int16_t>(region);
  site.areaIndex = static_cast<std::int16_t>(area);
  site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite(site, specialPlaces);
}

// The indices are checked from the outside in, since the number of areas depends on the region and
// the number of places on both.
bool TakeSite(std::string_view value, const SpecialPlaceTable& specialPlaces, CurrentSite& site,
              std::string& error) {
  const auto numbers = ParseIntList(value);
  if (!numbers || numbers->size() != 3) {
    error = "--site needs three indices R,A,P, not '" + Printable(value) + "'";
    return false;
  }
  const int region = (*numbers)[0];
  const int area = (*numbers)[1];
  const int place = (*numbers)[2];
  // The upper bound is included: the coastal region has the index INLAND_REGION_COUNT, just after
  // the inland regions.
  if (region < 0 || region > INLAND_REGION_COUNT) {
    error = "--site: region " + std::to_string(region) + " is not 0-" +
            std::to_string(INLAND_REGION_COUNT);
    return false;
  }
  // The bound is included here too, because the index equal to AreaCount(region) is the special
  // entry that holds the user's places.
  if (area < 0 || area > AreaCount(region)) {
    error = "--site: area " + std::to_string(area) + " of region " + std::to_string(region) +
            " is not 0-" + std::to_string(AreaCount(region));
    return false;
  }
  if (!IsValidSelection(region, area, place, specialPlaces)) {
    // An empty list needs its own message; the range in the other one would read "0--1".
    if (PlaceCount(region, area, specialPlaces) == 0) {
      error = "--site: there are no special places";
    } else {
      error = "--site: place " + std::to_string(place) + " of area " + std::to_string(region) +
              "," + std::to_string(area) + " is not 0-" +
              std::to_string(PlaceCount(region, area, specialPlaces) - 1);
    }
    return false;
  }
  // A heading row has a valid index but is no place. The test comes after IsValidSelection, so
  // that PlaceName is asked for an existing row.
  if (IsHeadingName(PlaceName(region, area, place, specialPlaces))) {
    error = "--site: row " + Printable(value) + " is a heading and cannot be chosen";
    return false;
  }
  SelectIndices(region, area, place, specialPlaces, site);
  return true;
}

struct Match {
  int region;
  int area;
  int place;
};

std::string SiteText(int region, int area, int place) {
  return std::to_string(region) + "," + std::to_string(area) + "," + std::to_string(place);
}

std::string DescribeMatches(const std::vector<Match>& matches,
                            const SpecialPlaceTable& specialPlaces) {
  std::string text;
  // With 14 matches, ten are listed and the text ends in "; and 4 more".
  const std::size_t shown = std::min(matches.size(), kMaxCandidates);
  for (std::size_t i = 0; i < shown; ++i) {
    const Match& m = matches[i];
    if (i > 0) text += "; ";
    // Each candidate is written as an option that can be typed back. An area index equal to
    // AreaCount is the special entry, which is shown under its fixed name instead of through
    // AreaName.
    text += "--site " + SiteText(m.region, m.area, m.place) + " " +
            platform::Cp437ToUtf8(
                PlaceDisplayName(PlaceName(m.region, m.area, m.place, specialPlaces))) +
            " (" +
            std::string(m.area == AreaCount(m.region) ? SPECIAL_AREA_NAME
                                                      : AreaName(m.region, m.area)) +
            ")";
  }
  if (matches.size() > shown) {
    text += "; and " + std::to_string(matches.size() - shown) + " more";
  }
  return text;
}

// Calls visit(region, area, place, name) for every row that can be chosen, the special
// places (under the coastal region's special entry) included.
template <typename Visit>
void ForEachChoosableRow(const SpecialPlaceTable& specialPlaces, Visit visit) {
  for (int region = 0; region < LevelOneCount(); ++region) {
    // The loop runs one past the ordinary areas to reach the special entry.
    for (int area = 0; area <= AreaCount(region); ++area) {
      // The special entry is visited in one region only. Otherwise a user's place would turn up
      // once per region and a unique name would be reported as ambiguous.
      if (IsSpecialEntry(region, area) && region != INLAND_REGION_COUNT) continue;
      for (int place = 0; place < PlaceCount(region, area, specialPlaces); ++place) {
        const std::string_view name = PlaceName(region, area, place, specialPlaces);
        if (!IsHeadingName(name)) visit(region, area, place, name);
      }
    }
  }
}

bool Fits(const Match& m, PlaceNeed need) {
  if (need == PlaceNeed::kAny) return true;
  // Compares two truth values: for kCoastal the row must be coastal, and for kInland the right
  // side is false, so it must not be.
  return IsCoastalSelection(m.region, m.area) == (need == PlaceNeed::kCoastal);
}

std::vector<Match> Fitting(const std::vector<Match>& matches, PlaceNeed need) {
  std::vector<Match> fitting;
  std::copy_if(matches.begin(), matches.end(), std::back_inserter(fitting),
               [need](const Match& m) { return Fits(m, need); });
  return fitting;
}

// Sorts every choosable row into at most one of three lists by how well its name matches, then
// chooses from the two strong ones. Similar names are suggested but not selected, even when there
// is just one.
bool TakePlaceName(std::string_view value, PlaceNeed need, const SpecialPlaceTable& specialPlaces,
                   CurrentSite& site, std::string& error) {
  const std::string key = Fold(value);
  std::vector<Match> whole;  // the whole name, as stored or as shown
  std::vector<Match> first;  // its part before the first comma
  std::vector<Match> similar;
  ForEachChoosableRow(specialPlaces, [&](int region, int area, int place, std::string_view name) {
    const std::string shown = platform::Cp437ToUtf8(PlaceDisplayName(name));
    const std::string folded = Fold(shown);
    const std::size_t comma = shown.find(',');
    // The name is tried as shown, as stored, and byte for byte without regard to ASCII case. The
    // last test catches a value in code page 437, whose accented letters are not valid UTF-8.
    if (folded == key || Fold(platform::Cp437ToUtf8(name)) == key ||
        EqualsIgnoringCase(name, value)) {
      whole.push_back({region, area, place});
    } else if (comma != std::string::npos && Fold(shown.substr(0, comma)) == key) {
      // "raymond" lands here for a row shown as "Raymond, Willapa R.", because the part before the
      // first comma folds to the same key.
      first.push_back({region, area, place});
    } else if (!key.empty() && Contains(folded, key)) {
      // An empty key is contained in every name; without the test for it, an empty value would be
      // answered with a list of unrelated rows.
      similar.push_back({region, area, place});
    }
  });
  // The bearers the command can use first, the whole name before its first part; where no
  // bearer fits, the others, so that the command says why the place does not serve.
  std::vector<Match> chosen;
  // When need is kAny, both passes are the same and the second changes nothing.
  for (const PlaceNeed pass : {need, PlaceNeed::kAny}) {
    for (const std::vector<Match>* matches : {&whole, &first}) {
      // The first list that is not empty wins, in the order whole and fitting, first part and
      // fitting, whole, first part. For a tide command, a coastal "Raymond, Willapa R." thus beats
      // an inland row named just "Raymond".
      if (chosen.empty()) chosen = Fitting(*matches, pass);
    }
  }
  if (chosen.size() == 1) {
    SelectIndices(chosen[0].region, chosen[0].area, chosen[0].place, specialPlaces, site);
    return true;
  }
  if (chosen.size() > 1) {
    error = "--place '" + Printable(value) +
            "' is ambiguous: " + DescribeMatches(chosen, specialPlaces);
  } else if (!similar.empty()) {
    error = "--place: no place is named '" + Printable(value) +
            "'; similar: " + DescribeMatches(similar, specialPlaces);
  } else {
    error = "--place: no place is named '" + Printable(value) + "'";
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Positions.

enum class Mark { kNone, kDegrees, kMinutes, kSeconds };

// One number of a coordinate, with the mark after it.
struct Number {
  // The number as the user wrote it, sign included, for use in messages.
  std::string text;
  double value = 0;
  // True when a decimal point was written, even if the value is whole.
  bool fraction = false;
  // True for a plus as well as a minus, since either one starts a new coordinate.
  bool sign = false;
  Mark mark = Mark::kNone;
};

// One coordinate as written: up to three numbers and a hemisphere letter.
struct Coordinate {
  std::vector<Number> numbers;
  char hemisphere = 0;  // N, S, E, W or 0
  // Tells "N47 36 W122 20" from "47 36N 122 20W": in the first form a letter opens a coordinate,
  // in the second it ends one.
  bool letterFirst = false;
};

std::string Quoted(std::string_view text) {
  return "'" + Printable(text) + "'";
}

// The sign is given by the letter and the number is shown without it: -122.3321 with 'E' and 'W'
// gives 122.3321°W. The escapes are the UTF-8 bytes of the degree sign.
std::string DegreesText(double value, char positive, char negative) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f\xC2\xB0%c", std::fabs(value),
                value < 0 ? negative : positive);
  return text;
}

// Takes both numbers in the stored form: 4736 and 12220 give 47°36′N 122°20′W.
std::string StoredText(int latitude, int longitude) {
  char text[48];
  std::snprintf(text, sizeof text, "%d\xC2\xB0%02d\xE2\x80\xB2N %d\xC2\xB0%02d\xE2\x80\xB2W",
                latitude / 100, latitude % 100, longitude / 100, longitude % 100);
  return text;
}

// Splits a value into its coordinates; false with the reason otherwise.
bool SplitCoordinates(std::string_view text, std::vector<Coordinate>& coordinates,
                      std::string& reason) {
  Coordinate current;
  // Starts as true so that a comma at the very beginning counts as an empty part.
  bool afterComma = true;
  // Does nothing to the list when the current coordinate is empty. In "47N,122W" the N has already
  // closed the first one, and the comma must not add another.
  auto close = [&] {
    if (!current.numbers.empty() || current.hemisphere != 0) coordinates.push_back(current);
    current = Coordinate{};
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t code = platform::NextUtf8(text, i);
    const bool minus = code == '-' || code == 0x2212;
    if ((code >= '0' && code <= '9') || code == '.' || code == '+' || minus) {
      Number number;
      number.sign = code == '+' || minus;
      // The number is rebuilt for from_chars, which takes neither a leading plus nor U+2212: the
      // plus is dropped and either minus becomes '-'.
      std::string digits = minus ? "-" : "";
      if (!number.sign) digits += static_cast<char>(code);
      while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        digits += text[i++];
      }
      number.text = std::string(text.substr(start, i - start));
      number.fraction = digits.find('.') != std::string::npos;
      const char* end = digits.data() + digits.size();
      // The magnitude is parsed without its minus and negated afterwards. A sign with no digits
      // leaves nothing to parse, so from_chars fails and the text is refused.
      const char* from = digits.data() + (digits[0] == '-' ? 1 : 0);
      const auto [ptr, ec] = std::from_chars(from, end, number.value);
      if (ec != std::errc{} || ptr != end) {
        reason = Quoted(number.text) + " is not a number";
        return false;
      }
      if (digits[0] == '-') number.value = -number.value;
      // A signed number after others starts the next coordinate (47.6 -122.3).
      if (number.sign && !current.numbers.empty()) close();
      // This is tested before any mark after the number is seen. A second coordinate after full
      // degrees, minutes and seconds therefore needs a comma, a letter or a sign in front of it.
      if (current.numbers.size() == 3) {
        reason =
            "more than degrees, minutes and seconds in one coordinate; put a comma or "
            "the letters N, S, E or W between latitude and longitude";
        return false;
      }
      current.numbers.push_back(number);
      afterComma = false;
      continue;
    }
    Mark mark = Mark::kNone;
    // U+00BA and U+02DA look like the degree sign and are accepted for it; the curly quotes below
    // stand for minutes and seconds in the same way.
    if (code == 0xB0 || code == 0xBA || code == 0x2DA) mark = Mark::kDegrees;
    if (code == '\'' || code == 0x2032 || code == 0x2019) mark = Mark::kMinutes;
    if (code == '"' || code == 0x2033 || code == 0x201D) mark = Mark::kSeconds;
    if (mark != Mark::kNone) {
      // A mark belongs to the number just before it, and a number takes one mark.
      if (current.numbers.empty() || current.numbers.back().mark != Mark::kNone) {
        reason = "a mark without its number";
        return false;
      }
      // A second number marked as degrees starts the next coordinate (47°36′ 122°20′).
      if (mark == Mark::kDegrees && current.numbers.size() > 1) {
        // When the degree sign arrives, its number has already been added to the wrong coordinate.
        // For 47°36′ 122°20′ the list is 47, 36, 122: the 122 is taken off, 47 and 36 are closed,
        // and 122 opens the next coordinate.
        const Number last = current.numbers.back();
        current.numbers.pop_back();
        close();
        current.numbers.push_back(last);
      }
      current.numbers.back().mark = mark;
      continue;
    }
    // Clearing bit 0x20 puts an ASCII letter in upper case: 'n' (0x6E) becomes 'N' (0x4E).
    // Characters outside ASCII become 0 and match no letter.
    const char letter = code < 0x80 ? static_cast<char>(code & ~0x20) : 0;
    if (letter == 'N' || letter == 'S' || letter == 'E' || letter == 'W') {
      if (current.numbers.empty()) {
        if (current.hemisphere != 0) {
          reason = "two hemisphere letters in one coordinate";
          return false;
        }
        current.hemisphere = letter;
        current.letterFirst = true;
      } else if (current.letterFirst) {
        // The current coordinate already has its letter in front, so this one belongs to the next.
        close();
        current.hemisphere = letter;
        current.letterFirst = true;
      } else {
        // A letter after the numbers ends the coordinate, which lets "47.6N 122.3W" do without a
        // comma.
        current.hemisphere = letter;
        close();
      }
      afterComma = false;
      continue;
    }
    if (code == ',') {
      if (afterComma) {
        reason = "an empty part";
        return false;
      }
      close();
      afterComma = true;
      continue;
    }
    // A blank has no meaning of its own; it merely ends the number before it, as in "47 36".
    if (code == ' ' || code == '\t') continue;
    reason = Quoted(text.substr(start, i - start)) + " is not part of a position";
    return false;
  }
  // Catches a comma at the end. An empty text also gets here with afterComma set, but yields no
  // coordinates and is left to the count in ParseCoordinates.
  if (afterComma && !coordinates.empty()) {
    reason = "an empty part";
    return false;
  }
  close();
  return true;
}

// The stored form of one coordinate: a whole number of at least 100 without marks or letters.
bool IsStoredForm(const Coordinate& c) {
  // 4736 qualifies, while 47, 4736N and 4736.0 do not. A whole longitude such as -122 qualifies as
  // well, so one coordinate alone does not settle the form; ReadPosition asks for both.
  return c.numbers.size() == 1 && c.hemisphere == 0 && !c.numbers[0].fraction &&
         c.numbers[0].mark == Mark::kNone && std::fabs(c.numbers[0].value) >= 100;
}

// The degrees of one coordinate written as degrees [minutes [seconds]] with an optional sign
// or letter; false with the reason otherwise.
bool CoordinateDegrees(const Coordinate& c, double& degrees, std::string& reason) {
  constexpr Mark kOrder[] = {Mark::kDegrees, Mark::kMinutes, Mark::kSeconds};
  constexpr const char* kNames[] = {"degrees", "minutes", "seconds"};
  // Happens for a value such as "N,122W", where a letter was closed before any number came.
  if (c.numbers.empty()) {
    reason = "a letter without its number";
    return false;
  }
  double total = 0;
  for (std::size_t k = 0; k < c.numbers.size(); ++k) {
    const Number& n = c.numbers[k];
    // A number's position gives its unit, and a mark may only confirm it: in 47 36″ the second
    // number stands for minutes, so the seconds mark is refused.
    if (n.mark != Mark::kNone && n.mark != kOrder[k]) {
      reason = Quoted(n.text) + " is marked as another unit than " + kNames[k];
      return false;
    }
    if (n.fraction && k + 1 < c.numbers.size()) {
      reason = "only the last number of a coordinate may have a fraction";
      return false;
    }
    // Limits minutes and seconds only; the range of the degrees is checked in ReadPosition.
    if (k > 0 && (n.sign || n.value >= 60)) {
      reason = std::string(kNames[k]) + " " + n.text + " are not 0-59";
      return false;
    }
    // Each further number counts a sixtieth of the one before: 47 36 22 gives 47 + 0.6 + 0.0061,
    // about 47.6061. The sum is kept positive and gets its sign at the end, so that minutes lead
    // away from zero in the south and west too.
    total += std::fabs(n.value) / std::pow(60.0, static_cast<double>(k));
  }
  const bool negative = c.numbers[0].value < 0 || c.numbers[0].text[0] == '-';
  if (c.hemisphere != 0 && c.numbers[0].sign) {
    reason = "both a sign and a hemisphere letter in " + Quoted(c.numbers[0].text);
    return false;
  }
  degrees = (negative || c.hemisphere == 'S' || c.hemisphere == 'W') ? -total : total;
  return true;
}

// Rounds to whole minutes before splitting them, so that the minutes cannot come out as 60:
// 47.9999 is 2879.994 minutes, rounds to 2880 and gives 4800. The sign is lost, so the caller must
// already have settled north and west.
std::int16_t StoredFromDegrees(double degrees) {
  const auto minutes = static_cast<int>(std::lround(std::fabs(degrees) * 60));
  return static_cast<std::int16_t>(minutes / 60 * 100 + minutes % 60);
}

// Needs exactly two parts. It may change position and still fail, so the caller must not use
// position after false.
bool ReadPosition(std::string_view text, const std::vector<Coordinate>& parts,
                  Coordinates& position, std::string& error) {
  const Coordinate* latitude = &parts[0];
  const Coordinate* longitude = &parts[1];
  auto isLongitudeLetter = [](char c) { return c == 'E' || c == 'W'; };
  auto isLatitudeLetter = [](char c) { return c == 'N' || c == 'S'; };
  // The letters may show that the longitude came first, as in "122.3W,47.6N". Both letters are
  // needed for the swap; with just one out of place the value is refused below.
  if (isLongitudeLetter(latitude->hemisphere) && isLatitudeLetter(longitude->hemisphere)) {
    std::swap(latitude, longitude);
  }
  if (isLongitudeLetter(latitude->hemisphere) || isLatitudeLetter(longitude->hemisphere)) {
    error = "cannot read " + Quoted(text) +
            ": the latitude takes N or S and the longitude E or W; " + kAcceptedForms;
    return false;
  }
  const bool storedLatitude = IsStoredForm(*latitude);
  const bool storedLongitude = IsStoredForm(*longitude);
  if (storedLatitude && storedLongitude) {
    // Degrees * 100 + minutes, north and west; a sign may mark the west (or the south).
    const double lat = latitude->numbers[0].value;
    const double lon = longitude->numbers[0].value;
    if (std::fabs(lat) > 9059 || std::fabs(lon) > 18059) {
      error = "read " + Quoted(text) +
              " in the stored form, degrees * 100 + minutes, which names no place on Earth";
      return false;
    }
    // The bounds above were tested on the doubles, because converting a double that does not fit
    // into an int is undefined.
    const auto la = static_cast<int>(std::fabs(lat));
    const auto lo = static_cast<int>(std::fabs(lon));
    if (la % 100 > 59 || lo % 100 > 59) {
      error = "read " + Quoted(text) +
              " in the stored form, degrees * 100 + minutes, but minutes must be 0-59; " +
              kAcceptedForms;
      return false;
    }
    position.latitude = (lat < 0 ? -1 : 1) * StoredToDegrees(la);
    position.longitude = -StoredToDegrees(lo);  // west, signed or not
    if (lat < 0) {
      error = "read " + Quoted(text) +
              " in the stored form, degrees * 100 + minutes, as a place south of the equator";
      return false;
    }
    // 9030 gets past the first bound and the minutes test, yet lies beyond the pole.
    if (la > 9000 || lo > 18000) {
      error = "read " + Quoted(text) +
              " in the stored form, degrees * 100 + minutes, which names no place on Earth";
      return false;
    }
    position.storedLatitude = static_cast<std::int16_t>(la);
    position.storedLongitude = static_cast<std::int16_t>(lo);
    return true;
  }
  double lat = 0;
  double lon = 0;
  std::string reason;
  // The longitude is not read when the latitude fails, so reason describes the first problem
  // found.
  if (!CoordinateDegrees(*latitude, lat, reason) || !CoordinateDegrees(*longitude, lon, reason)) {
    error = "cannot read " + Quoted(text) + ": " + reason + "; " + kAcceptedForms;
    return false;
  }
  // A mixed value such as "4736,-122.3" ends here, since 4736 was read as degrees; the message
  // then adds how the stored form is written.
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180) {
    error = "cannot read " + Quoted(text) +
            ": the latitude must be 0-90 degrees and the longitude 0-180" +
            (storedLatitude || storedLongitude
                 ? " (the stored form, degrees * 100 + minutes, takes both numbers so)"
                 : "") +
            "; " + kAcceptedForms;
    return false;
  }
  position.latitude = lat;
  position.longitude = lon;
  const bool unsignedEast = lon > 0 && longitude->hemisphere == 0;
  // The stored form has no sign, so other quadrants must be refused before the conversion.
  // Otherwise 47.6,122.3 would become 12218 and move from east to west.
  if (lat < 0 || lon > 0) {
    error =
        "read " + Quoted(text) + " as " + DegreesText(lat, 'N', 'S') + " " +
        DegreesText(lon, 'E', 'W') + ", outside Washington (45-50\xC2\xB0N, 116-125\xC2\xB0W)" +
        (unsignedEast ? "; a longitude without a letter is east when positive: write "
                        "the west as -" +
                            longitude->numbers[0].text + " or " + longitude->numbers[0].text + "W"
                      : std::string());
    return false;
  }
  position.storedLatitude = StoredFromDegrees(lat);
  position.storedLongitude = StoredFromDegrees(lon);
  return true;
}

// There is no table row behind such a place, so each field is set here instead of through
// SelectCurrentSite. The indices only put it under the coastal region's special entry; its name
// and position have to be read from the site itself.
bool TakeCoordinates(std::string_view value, CurrentSite& site, std::string& error) {
  Coordinates position;
  if (!ParseCoordinates(value, position, error)) {
    error = "--coords: " + error;
    return false;
  }
  // A place of the user's own, not stored in the special-place table.
  char name[32];
  // 4736 and 12220 give the name "47 36'N 122 20'W".
  std::snprintf(name, sizeof name, "%d %02d'N %d %02d'W", position.storedLatitude / 100,
                position.storedLatitude % 100, position.storedLongitude / 100,
                position.storedLongitude % 100);
  site.regionIndex = INLAND_REGION_COUNT;
  site.areaIndex = COASTAL_AREA_COUNT;
  site.placeIndex = 0;
  site.areaName = SPECIAL_AREA_NAME;
  site.placeName = name;
  site.latitude = position.storedLatitude;
  site.longitude = position.storedLongitude;
  site.timeZone = static_cast<std::int16_t>(position.zone);
  return true;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

}  // namespace

bool ParseCoordinates(std::string_view text, Coordinates& position, std::string& error) {
  std::vector<Coordinate> parts;
  std::string reason;
  if (!SplitCoordinates(text, parts, reason)) {
    error = "cannot read " + Quoted(text) + ": " + reason + "; " + kAcceptedForms;
    return false;
  }
  // Filled step by step and copied to position at the very end, so a failure leaves the caller's
  // value untouched.
  Coordinates read;
  std::string zoneText;
  // A third part of one plain whole number is the time zone.
  if (parts.size() == 3 && parts[2].numbers.size() == 1 && parts[2].hemisphere == 0 &&
      !parts[2].numbers[0].fraction && !parts[2].numbers[0].sign &&
      parts[2].numbers[0].mark == Mark::kNone) {
    // A zone far outside 5-10 is kept within an int; the message shows it as written.
    read.zone = static_cast<int>(std::min(parts[2].numbers[0].value, 100.0));
    zoneText = parts[2].numbers[0].text;
    read.zoneGiven = true;
    // Leaves the two coordinates. A third part that is not a plain whole number, such as 8.5,
    // stays in the list and fails the count below.
    parts.pop_back();
  }
  if (parts.size() != 2) {
    error =
        "cannot read " + Quoted(text) + ": it needs a latitude and a longitude; " + kAcceptedForms;
    return false;
  }
  if (!ReadPosition(text, parts, read, error)) return false;
  // Tests the rounded stored values, the ones the site will hold, and comes before the zone, so a
  // wrong position is reported first.
  if (IsOutsideState(read.storedLatitude, read.storedLongitude)) {
    error = "read " + Quoted(text) + " as " +
            StoredText(read.storedLatitude, read.storedLongitude) +
            ", outside Washington (latitude 45\xC2\xB0"
            "00\xE2\x80\xB2-50\xC2\xB0"
            "00\xE2\x80\xB2N, "
            "longitude 116\xC2\xB0"
            "00\xE2\x80\xB2-125\xC2\xB0"
            "00\xE2\x80\xB2W)";
    return false;
  }
  if (read.zone < MIN_TIME_ZONE || read.zone > MAX_TIME_ZONE) {
    error = "time zone " + zoneText + " is not 5-10 (hours west of Greenwich)";
    return false;
  }
  position = read;
  return true;
}

// Whatever is not --site or --place is read as coordinates, so callers must pass one of the three
// names. The need affects names only; indices and positions are taken without regard to it.
bool SelectPlace(std::string_view option, std::string_view value,
                 const SpecialPlaceTable& specialPlaces, CurrentSite& site, std::string& error,
                 PlaceNeed need) {
  if (option == "--site") return TakeSite(value, specialPlaces, site, error);
  if (option == "--place") return TakePlaceName(value, need, specialPlaces, site, error);
  return TakeCoordinates(value, site, error);
}

// The option is removed from args before its value is looked at, so it is gone even when the place
// is then refused.
bool TakePlaceArgument(std::vector<std::string>& args, const SpecialPlaceTable& specialPlaces,
                       CurrentSite& site, std::string& error, PlaceNeed need) {
  PlaceOption option;
  if (!ExtractPlaceOption(args, option, error)) return false;
  return SelectPlace(option.option, option.value, specialPlaces, site, error, need);
}

double StoredToDegrees(int stored) {
  // The first division is between integers and drops the minutes, the second is not: 4736 gives 47
  // + 36 / 60.0 = 47.6. Stored longitudes count west as positive, so callers negate the result.
  return stored / 100 + (stored % 100) / 60.0;
}

// The haversine formula, which stays accurate for points close together. The difference in
// longitude needs no wrapping, as the squared sine is the same for 359 degrees as for 1. One
// degree of latitude comes to about 111.2 km.
double DistanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
  const double dLat = Radians(latitude2 - latitude1);
  const double dLon = Radians(longitude2 - longitude1);
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(Radians(latitude1)) * std::cos(Radians(latitude2)) *
                       std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double Bearing(double latitude1, double longitude1, double latitude2, double longitude2) {
  const double phi1 = Radians(latitude1);
  const double phi2 = Radians(latitude2);
  const double dLon = Radians(longitude2 - longitude1);
  const double y = std::sin(dLon) * std::cos(phi2);
  const double x =
      std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
  // For two equal points there is no direction, and atan2 of zeros depends on their signs; north
  // is returned instead.
  if (x == 0 && y == 0) return 0;
  const double degrees = std::atan2(y, x) * 180 / std::numbers::pi;
  // atan2 yields -180 to 180, so due west comes as -90 and is returned as 270.
  return degrees < 0 ? degrees + 360 : degrees;
}

// Expects a bearing of 0-360, as Bearing returns it; a negative one would go wrong in the
// conversion to an unsigned index. The returned view refers to a string literal and stays valid.
std::string_view CompassPoint(double bearing) {
  constexpr std::array<std::string_view, 16> kPoints = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                        "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                        "W",  "WNW", "NW", "NNW"};
  // The remainder closes the circle: 350 / 22.5 is 15.6, rounds to 16 and becomes 0, which is N.
  const auto index = static_cast<std::size_t>(std::lround(bearing / 22.5)) % kPoints.size();
  return kPoints[index];
}

std::vector<NearPlace> NearestPlaces(double latitude, double longitude, bool coastal,
                                     std::size_t count) {
  std::vector<NearPlace> places;
  ForEachChoosableRow(NoSpecialPlaces(), [&](int region, int area, int place, std::string_view) {
    if (coastal && !IsCoastalSelection(region, area)) return;
    CurrentSite row;
    // A scratch site is filled for each row, as a way to get the row's stored coordinates.
    SelectIndices(region, area, place, NoSpecialPlaces(), row);
    const double lat = StoredToDegrees(row.latitude);
    const double lon = -StoredToDegrees(row.longitude);
    places.push_back({region, area, place, DistanceKm(latitude, longitude, lat, lon),
                      Bearing(latitude, longitude, lat, lon)});
  });
  // Rows are collected in database order, and the stable sort keeps that order among equal
  // distances.
  std::stable_sort(places.begin(), places.end(), [](const NearPlace& a, const NearPlace& b) {
    return a.distanceKm < b.distanceKm;
  });
  // The list is only ever shortened; resizing it to a larger count would append empty entries that
  // look like row 0,0,0.
  if (places.size() > count) places.resize(count);
  return places;
}

// Runs the same search as SelectNearestCoastal, so the place named here is the one that function
// selects. The result is empty when there is no coastal row.
std::string NearestCoastalHint(const CurrentSite& site) {
  const std::vector<NearPlace> nearest =
      NearestPlaces(StoredToDegrees(site.latitude), -StoredToDegrees(site.longitude), true, 1);
  if (nearest.empty()) return {};
  const NearPlace& n = nearest[0];
  char distance[48];
  // The view is copied into a string because %s needs a terminating zero; the temporary lives
  // until the call has returned.
  std::snprintf(distance, sizeof distance, "%.1f km %s", n.distanceKm,
                std::string(CompassPoint(n.bearing)).c_str());
  return "the nearest coastal place is " +
         platform::Cp437ToUtf8(
             PlaceDisplayName(PlaceName(n.region, n.area, n.place, NoSpecialPlaces()))) +
         " (--site " + SiteText(n.region, n.area, n.place) + "), " + distance +
         "; take it with --nearest-coastal";
}

void SelectNearestCoastal(CurrentSite& site) {
  const std::vector<NearPlace> nearest =
      NearestPlaces(StoredToDegrees(site.latitude), -StoredToDegrees(site.longitude), true, 1);
  if (!nearest.empty()) {
    // The indices came from a search without the user's places, so the row is looked up with the
    // same empty table. When nothing was found, the site stays as it is.
    SelectIndices(nearest[0].region, nearest[0].area, nearest[0].place, NoSpecialPlaces(), site);
  }
}

}  // namespace marshwick::cli
