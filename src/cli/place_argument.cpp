#include "cli/place_argument.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/cp437.h"

namespace marshwick::cli {

namespace {

constexpr std::array<std::string_view, 3> kPlaceOptions = {"--site", "--place", "--coords"};
constexpr std::size_t kMaxCandidates = 10;
constexpr std::int16_t kDefaultZone = 8;

struct PlaceOption {
  std::string option;
  std::string value;
};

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
    const auto value = ParseInt(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(text.substr(i, part.size()), part)) return true;
  }
  return false;
}

// Finds the one place option in args and removes it; false with a message otherwise.
bool ExtractPlaceOption(std::vector<std::string>& args, PlaceOption& found, std::string& error) {
  int seen = 0;
  for (std::size_t i = 0; i < args.size();) {
    const std::string& arg = args[i];
    std::optional<PlaceOption> option;
    std::size_t used = 1;
    for (std::string_view name : kPlaceOptions) {
      if (arg == name) {
        if (i + 1 >= args.size()) {
          error = std::string(name) + " needs a value";
          return false;
        }
        option = PlaceOption{arg, args[i + 1]};
        used = 2;
      } else if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                 arg[name.size()] == '=') {
        option = PlaceOption{std::string(name), arg.substr(name.size() + 1)};
      }
    }
    if (!option) {
      ++i;
      continue;
    }
    if (++seen > 1) {
      error = "give only one place: --site, --place or --coords";
      return false;
    }
    found = *option;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + used));
  }
  if (seen == 0) {
    error = "a place is needed: --site R,A,P, --place NAME or --coords LAT,LON[,ZONE]";
    return false;
  }
  return true;
}

void SelectIndices(int region, int area, int place) {
  Site.regionIndex = static_cast<std::int16_t>(region);
  Site.areaIndex = static_cast<std::int16_t>(area);
  Site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite();
}

bool TakeSite(std::string_view value, std::string& error) {
  const auto numbers = ParseIntList(value);
  if (!numbers || numbers->size() != 3) {
    error = "--site needs three indices R,A,P, not '" + std::string(value) + "'";
    return false;
  }
  const int region = (*numbers)[0];
  const int area = (*numbers)[1];
  const int place = (*numbers)[2];
  if (region < 0 || region > INLAND_REGION_COUNT) {
    error = "--site: region " + std::to_string(region) + " is not 0-" +
            std::to_string(INLAND_REGION_COUNT);
    return false;
  }
  if (area < 0 || area > AreaCount(region)) {
    error = "--site: area " + std::to_string(area) + " of region " + std::to_string(region) +
            " is not 0-" + std::to_string(AreaCount(region));
    return false;
  }
  if (!IsValidSelection(region, area, place)) {
    if (PlaceCount(region, area) == 0) {
      error = "--site: there are no special places";
    } else {
      error = "--site: place " + std::to_string(place) + " of area " + std::to_string(region) +
              "," + std::to_string(area) + " is not 0-" +
              std::to_string(PlaceCount(region, area) - 1);
    }
    return false;
  }
  if (IsHeadingName(PlaceName(region, area, place))) {
    error = "--site: row " + std::string(value) + " is a heading and cannot be chosen";
    return false;
  }
  SelectIndices(region, area, place);
  return true;
}

struct Match {
  int region;
  int area;
  int place;
};

std::string DescribeMatches(const std::vector<Match>& matches) {
  std::string text;
  const std::size_t shown = std::min(matches.size(), kMaxCandidates);
  for (std::size_t i = 0; i < shown; ++i) {
    const Match& m = matches[i];
    if (i > 0) text += "; ";
    text += std::to_string(m.region) + "," + std::to_string(m.area) + "," +
            std::to_string(m.place) + " " +
            platform::Cp437ToUtf8(PlaceDisplayName(PlaceName(m.region, m.area, m.place))) + " (" +
            std::string(m.area == AreaCount(m.region) ? SPECIAL_AREA_NAME
                                                      : AreaName(m.region, m.area)) +
            ")";
  }
  if (matches.size() > shown) {
    text += "; and " + std::to_string(matches.size() - shown) + " more";
  }
  return text;
}

// Calls visit(region, area, place, name) for every row that can be chosen.
template <typename Visit>
void ForEachChoosableRow(Visit visit) {
  for (int region = 0; region < LevelOneCount(); ++region) {
    for (int area = 0; area <= AreaCount(region); ++area) {
      if (IsSpecialEntry(region, area) && region != INLAND_REGION_COUNT) continue;
      for (int place = 0; place < PlaceCount(region, area); ++place) {
        const std::string_view name = PlaceName(region, area, place);
        if (!IsHeadingName(name)) visit(region, area, place, name);
      }
    }
  }
}

bool TakePlaceName(std::string_view value, std::string& error) {
  std::vector<Match> exact;
  std::vector<Match> similar;
  ForEachChoosableRow([&](int region, int area, int place, std::string_view name) {
    // The name as stored or shown, in code page 437 or (as typed today) in UTF-8.
    const std::string shown = platform::Cp437ToUtf8(PlaceDisplayName(name));
    if (EqualsIgnoringCase(name, value) || EqualsIgnoringCase(shown, value) ||
        EqualsIgnoringCase(PlaceDisplayName(name), value)) {
      exact.push_back({region, area, place});
    } else if (!value.empty() && ContainsIgnoringCase(shown, value)) {
      similar.push_back({region, area, place});
    }
  });
  if (exact.size() == 1) {
    SelectIndices(exact[0].region, exact[0].area, exact[0].place);
    return true;
  }
  if (exact.size() > 1) {
    error = "--place '" + std::string(value) + "' is ambiguous: " + DescribeMatches(exact);
  } else if (!similar.empty()) {
    error = "--place: no place is named '" + std::string(value) +
            "'; similar: " + DescribeMatches(similar);
  } else {
    error = "--place: no place is named '" + std::string(value) + "'";
  }
  return false;
}

bool ValidMinutes(int value) {
  return value >= 0 && value % 100 <= 59;
}

bool TakeCoordinates(std::string_view value, std::string& error) {
  const auto numbers = ParseIntList(value);
  if (!numbers || numbers->size() < 2 || numbers->size() > 3) {
    error = "--coords needs LAT,LON or LAT,LON,ZONE (degrees * 100 + minutes), not '" +
            std::string(value) + "'";
    return false;
  }
  const int latitude = (*numbers)[0];
  const int longitude = (*numbers)[1];
  const int zone = numbers->size() == 3 ? (*numbers)[2] : kDefaultZone;
  if (!ValidMinutes(latitude) || !ValidMinutes(longitude)) {
    error = "--coords: minutes must be 0-59 in '" + std::string(value) + "'";
    return false;
  }
  if (IsOutsideState(latitude, longitude)) {
    error = "--coords: " + std::string(value) +
            " lies outside Washington (latitude 4500-5000, longitude 11600-12500)";
    return false;
  }
  if (zone < MIN_TIME_ZONE || zone > MAX_TIME_ZONE) {
    error = "--coords: time zone " + std::to_string(zone) + " is not 5-10";
    return false;
  }
  // A place of the user's own, not stored in the special-place table.
  char name[32];
  std::snprintf(name, sizeof name, "%d %02d'N %d %02d'W", latitude / 100, latitude % 100,
                longitude / 100, longitude % 100);
  Site.regionIndex = INLAND_REGION_COUNT;
  Site.areaIndex = COASTAL_AREA_COUNT;
  Site.placeIndex = 0;
  Site.areaName = SPECIAL_AREA_NAME;
  Site.placeName = name;
  Site.latitude = static_cast<std::int16_t>(latitude);
  Site.longitude = static_cast<std::int16_t>(longitude);
  Site.timeZone = static_cast<std::int16_t>(zone);
  return true;
}

}  // namespace

bool SelectPlace(std::string_view option, std::string_view value, std::string& error) {
  if (option == "--site") return TakeSite(value, error);
  if (option == "--place") return TakePlaceName(value, error);
  return TakeCoordinates(value, error);
}

bool TakePlaceArgument(std::vector<std::string>& args, std::string& error) {
  PlaceOption option;
  if (!ExtractPlaceOption(args, option, error)) return false;
  return SelectPlace(option.option, option.value, error);
}

}  // namespace marshwick::cli
