// The places batch command and the place arguments of the batch commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/place_argument.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "support/select_place.h"

namespace marshwick::cli {
namespace {

// Splits at '\n' and drops it, so a final newline gives no extra empty line and empty text gives
// an empty vector. The tests rely on this when they count lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a CSV line; a quoted comma is not a separator.
int CountFields(const std::string& line) {
  // Starts at 1 because n separators part n + 1 fields: a,"b,c",d has two commas outside quotes
  // and so counts 3.
  int count = 1;
  bool quoted = false;
  for (const char c : line) {
    // A doubled quote inside a quoted field flips this twice and leaves it as it was, so escaped
    // quotes don't upset the count.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++count;
  }
  return count;
}

// Holds the streams, the special places and the chosen site that the tests share. GoogleTest
// builds a new fixture for each test but not for each pass of a loop inside one, so loops over
// several cases have to clear what the last case left.
class CommandTest : public ::testing::Test {
 protected:
  void Reset() {
    places = SpecialPlaceTable{};
    site = CurrentSite{};
  }
  // The command's CSV, which names every field.
  int Places(Arguments args) {
    // Both streams would otherwise go on appending, and a second call in the same test would see
    // the rows or the error text of the first.
    out.str("");
    err.str("");
    // Goes after the caller's arguments, so the case {"--search"} reaches the command as --search
    // followed by --csv, not as an option at the very end.
    args.emplace_back("--csv");
    return RunPlacesCommand(std::move(args), out, err, places);
  }
  // The rows of the output, after its header line.
  std::vector<std::string> Rows() const {
    std::vector<std::string> lines = Lines(out.str());
    // Tests for an empty output first, since front() needs at least one line. On a mismatch the
    // lines come back uncut, and the count checks of the caller then work on whatever was printed.
    if (lines.empty() || lines.front() != kHeader) {
      // ADD_FAILURE records the failure and goes on; a fatal ASSERT can't be used in a function
      // that returns a value. The text is cut to 200 characters because a full listing is long.
      ADD_FAILURE() << "no header line:\n" << out.str().substr(0, 200);
      return lines;
    }
    lines.erase(lines.begin());
    return lines;
  }
  static constexpr const char* kHeader =
      "name,area,site,latitude,longitude,timeZone,coastal,tideStation,tideTimeOffsetMinutes,"
      "tideHeightRatio";
  std::ostringstream out;
  std::ostringstream err;
  SpecialPlaceTable places;  // the user's own places, as the profile gives them
  CurrentSite site;          // the place an argument selects
};

TEST_F(CommandTest, PlacesListsEveryRowOnce) {
  ASSERT_EQ(Places({}), 0);
  EXPECT_EQ(err.str(), "");
  const auto lines = Rows();
  // Fatal, because front() and back() below need a row to look at.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(INLAND_PLACE_COUNT + COASTAL_PLACE_COUNT));
  // 46.85 is 46 degrees 51 minutes (51 / 60 = 0.85), and west is negative. The commas at the end
  // stand for the three tide fields, which an inland row leaves empty.
  EXPECT_EQ(lines.front(), "Ankeny,Adams A-L,\"0,0,0\",46.85,-118.15,8,false,,,");
  EXPECT_EQ(lines.back(),
            "Ellsworth,Columbia River area,\"7,9,13\",45.6,-122.55,8,true,4,427,0.15");
  int inland = 0;
  int coastal = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(CountFields(line), 10) << line;
    // The site field is quoted and begins with the region index, so this finds the rows of region
    // 7. It sorts inland from coastal only while the special places table is empty: special places
    // are listed under region 7 too, but with coastal false.
    if (line.find(",\"7,") != std::string::npos) {
      ++coastal;
      EXPECT_NE(line.find(",true,"), std::string::npos) << line;
    } else {
      ++inland;
      // The expected ending is 11 characters long. A row shorter than that would make the start
      // position wrap round, and substr would throw.
      EXPECT_EQ(line.substr(line.size() - 11), ",8,false,,,") << line;
    }
  }
  // Counted apart as well as together, since a row listed under the wrong kind would leave the
  // total right.
  EXPECT_EQ(inland, INLAND_PLACE_COUNT);
  EXPECT_EQ(coastal, COASTAL_PLACE_COUNT);
}

TEST_F(CommandTest, PlacesShowsSampleRowsWithTheirFields) {
  ASSERT_EQ(Places({}), 0);
  const std::string text = out.str();
  // Each text starts and ends with a newline, so it matches a whole row and not a part of a longer
  // one. The first row can match too, as the header line ends in a newline before it.
  const char* expected[] = {
      // Degrees and minutes as decimal degrees, east positive; the offset in minutes, the
      // ratio as a factor; a name under a coastal heading as it is shown.
      "\nRitzville,Adams M-R,\"0,1,16\",47.13333333333333,-118.38333333333334,8,false,,,\n",
      "\n\"Seattle,Madsn.St,Eliot.Ba\",\"Puget Sound, south\",\"7,4,6\",47.6,-122.33333333333333,8,"
      "true,1,0,1\n",
      "\n#Strait of Georgia ...,\"Rosario Strait,north\",\"7,0,3\",0,0,8,true,2,0,0\n",
      "\nCrescent Bay,Admiralty Inlet area,\"7,6,0\",48.166666666666664,-123.73333333333333,8,true,"
      "2,-142,0.8\n",
      "\nAberdeen,Grayland area,\"7,8,16\",46.96666666666667,-123.85,8,true,3,0,1\n",
  };
  for (const char* line : expected) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST_F(CommandTest, PlacesEndsWithTheSpecialPlaces) {
  // Coordinates are degrees times 100 plus minutes, with west longitudes positive. 4705 is 47
  // degrees 5 minutes, listed as 47 + 5/60 = 47.0833, and 12230 is listed as -122.5.
  ASSERT_TRUE(AddSpecialPlace(places, "My Cabin", 4705, 12230, 8));
  ASSERT_TRUE(AddSpecialPlace(places, "Far East", 4640, 11705, 7));
  ASSERT_EQ(Places({}), 0);
  const auto lines = Rows();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(INLAND_PLACE_COUNT + COASTAL_PLACE_COUNT + 2));
  // Special places follow the built-in rows in the order they were added, as places 0 and 1 of
  // area 10 in region 7. Their tide fields are empty although the region is the coastal one.
  EXPECT_EQ(lines[lines.size() - 2],
            "My Cabin,'Special' Places,\"7,10,0\",47.083333333333336,-122.5,8,false,,,");
  EXPECT_EQ(
      lines.back(),
      "Far East,'Special' Places,\"7,10,1\",46.666666666666664,-117.08333333333333,7,false,,,");
}

TEST_F(CommandTest, PlacesSearchListsTheSoundAlikesTheNameSearchFinds) {
  struct Case {
    Arguments args;
    // The full number of rows, while the list below may name just the first few of them or none.
    std::size_t count;
    std::vector<std::string> first;  // the first lines, in order
  };
  // Covers both spellings of the option, with the value as the next argument and after '='. A
  // search that finds nothing is no error: it returns 0 and prints the header alone.
  const Case cases[] = {
      {{"--search", "ritzVILLE"},
       3,
       {"Ritzville,Adams M-R,\"0,1,16\",", "Ridgefield,Clark O-Y,\"0,13,",
        "Rhodesia Beach,Pacific O-W,\"3,15,"}},  // sound alike
      // Headings and rows under them are found from their first letter.
      {{"--search=bellingham"},
       5,
       {"Blanchard,Skagit A-D,\"4,8,", "Bellingham,Whatcom A-C,\"5,15,",
        "\"Blaine, Semiahmoo Bay\",\"Rosario Strait,north\",\"7,0,6\",",
        "#Bellingham Bay ...,\"Rosario Strait,south\",\"7,1,9\",",
        "Bellingham,\"Rosario Strait,south\",\"7,1,11\",48.75,-122.5,8,true,2,54,1"}},
      // Narrowed by its letters while more than 23 remain, but not cut to 23.
      {{"--search", "Mo"}, 44, {"Moody,Adams M-R,\"0,1,"}},
      {{"--search", "R"}, 113, {}},
      {{"--search", "Haro Strait"}, 1, {"#Haro Strait ...,\"Rosario Strait,north\",\"7,0,7\","}},
      {{"--search", "...................."}, 0, {}},
      {{"--search", "a name longer than thirty characters"}, 0, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Places(c.args), 0) << c.args.back();
    const auto lines = Rows();
    EXPECT_EQ(lines.size(), c.count) << c.args.back() << "\n" << out.str();
    // The count above is checked without stopping the test, so the second bound keeps a result
    // that is too short from being read past its end.
    for (std::size_t i = 0; i < c.first.size() && i < lines.size(); ++i) {
      // rfind with position 0 can match at the start only, which makes this a test for a prefix.
      EXPECT_EQ(lines[i].rfind(c.first[i], 0), 0u) << lines[i];
    }
  }
}

TEST_F(CommandTest, PlacesSearchLeavesOutTheSpecialPlaces) {
  // The name begins with the word searched for, so a search that also looked in the user's table
  // would list a twelfth row.
  ASSERT_TRUE(AddSpecialPlace(places, "Seattle Dock", 4736, 12220, 8));
  ASSERT_EQ(Places({"--search", "Seattle"}), 0);
  const auto lines = Rows();
  EXPECT_EQ(lines.size(), 11u);
  EXPECT_EQ(out.str().find("Seattle Dock"), std::string::npos);
}

TEST_F(CommandTest, PlacesRejectsBadArgumentsWithOneLine) {
  const Arguments cases[] = {
      {"--search"},
      {"--bogus"},
      {"extra"},
      {"--search", "a", "--search", "b"},
  };
  for (const Arguments& args : cases) {
    EXPECT_EQ(Places(args), 2) << args[0];
    // Not even the header line may be printed before the arguments are found to be wrong.
    EXPECT_EQ(out.str(), "");
    const auto lines = Lines(err.str());
    // Fatal, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << err.str();
    EXPECT_FALSE(lines[0].empty());
  }
}

// Arguments that name a place, the three indices the site must then have, and the name it must
// carry.
struct ChosenPlace {
  std::vector<std::string> args;
  int region;
  int area;
  int place;
  std::string placeName;
};

TEST_F(CommandTest, PlaceArgumentSelectsTheSite) {
  // Upper and lower case are alike to --place, and the full stop and blanks before a coastal name
  // may be left out where the rest names one row. "Raymond, Willapa R." works that way;
  // "Bellingham" does not, as inland and coastal rows share it.
  const ChosenPlace cases[] = {
      {{"--site", "7,4,6"}, 7, 4, 6, "Seattle,Madsn.St,Eliot.Ba"},
      {{"--site=0,1,16"}, 0, 1, 16, "Ritzville"},
      {{"--place", "RITZVILLE"}, 0, 1, 16, "Ritzville"},
      {{"--place", ".   bellingham"}, 7, 1, 11, ".   Bellingham"},
      {{"--place", "Raymond, Willapa R."}, 7, 8, 8, ".   Raymond, Willapa R."},
      {{"--place=seattle,madsn.st,eliot.ba"}, 7, 4, 6, "Seattle,Madsn.St,Eliot.Ba"},
  };
  for (const ChosenPlace& c : cases) {
    Reset();
    // A copy, because TakePlaceArgument removes what it uses from the vector. Nothing may be left
    // here, whether the value was an argument of its own or joined with '='.
    std::vector<std::string> args = c.args;
    std::string error;
    ASSERT_TRUE(TakePlaceArgument(args, places, site, error)) << c.args[0] << ": " << error;
    EXPECT_TRUE(args.empty());
    EXPECT_EQ(site.regionIndex, c.region) << c.args[0];
    EXPECT_EQ(site.areaIndex, c.area) << c.args[0];
    EXPECT_EQ(site.placeIndex, c.place) << c.args[0];
    EXPECT_EQ(site.placeName, c.placeName);
  }
}

TEST_F(CommandTest, PlaceArgumentFindsSpecialPlacesByName) {
  ASSERT_TRUE(AddSpecialPlace(places, "Uncle's Dock", 4720, 12250, 8));
  std::vector<std::string> args = {"--place", "uncle's dock"};
  std::string error;
  ASSERT_TRUE(TakePlaceArgument(args, places, site, error)) << error;
  EXPECT_EQ(site.regionIndex, 7);
  EXPECT_EQ(site.areaIndex, 10);
  EXPECT_EQ(site.placeIndex, 0);
  EXPECT_EQ(site.areaName, "'Special' Places");
  // The region index alone doesn't make a site coastal: area 10 of region 7 holds the special
  // places, which have no tides.
  EXPECT_FALSE(IsCoastalSite(site));
}

TEST_F(CommandTest, PlaceArgumentLeavesOtherArgumentsInOrder) {
  std::vector<std::string> args = {"--date", "06-15", "--site", "0,0,0", "--json"};
  std::string error;
  ASSERT_TRUE(TakePlaceArgument(args, places, site, error)) << error;
  // The option and its value are both gone, and the arguments on either side of them close up in
  // their old order.
  EXPECT_EQ(args, (std::vector<std::string>{"--date", "06-15", "--json"}));
  EXPECT_EQ(site.placeName, "Ankeny");
}

TEST_F(CommandTest, CoordinatesBecomeASpecialPlace) {
  struct Case {
    std::string value;
    std::int16_t latitude;
    std::int16_t longitude;
    std::int16_t zone;
    std::string name;
  };
  // Without a third number the time zone is 8. The other two rows are the corners of the accepted
  // area, 45 00' by 116 00' and 50 00' by 125 00', with the lowest and highest zones, 5 and 10.
  const Case cases[] = {
      {"4736,12220", 4736, 12220, 8, "47 36'N 122 20'W"},
      {"4500,11600,5", 4500, 11600, 5, "45 00'N 116 00'W"},
      {"5000,12500,10", 5000, 12500, 10, "50 00'N 125 00'W"},
  };
  for (const Case& c : cases) {
    site =
        testing::SiteAt(7, 4, 6);  // a coastal place before: its tide fields stay, but do not apply
    std::vector<std::string> args = {"--coords", c.value};
    std::string error;
    ASSERT_TRUE(TakePlaceArgument(args, places, site, error)) << c.value << ": " << error;
    EXPECT_EQ(site.regionIndex, 7);
    EXPECT_EQ(site.areaIndex, 10);
    EXPECT_FALSE(IsCoastalSite(site));
    EXPECT_EQ(site.areaName, "'Special' Places");
    EXPECT_EQ(site.placeName, c.name);
    EXPECT_LE(site.placeName.size(), MAX_SPECIAL_NAME);
    EXPECT_EQ(site.latitude, c.latitude);
    EXPECT_EQ(site.longitude, c.longitude);
    EXPECT_EQ(site.timeZone, c.zone);
  }
}

// Arguments that must be refused, with pieces of the message instead of its full wording.
struct BadPlace {
  std::vector<std::string> args;
  std::vector<std::string> mentions;  // parts the message must hold
};

TEST_F(CommandTest, PlaceArgumentErrorsSayWhatIsWrong) {
  // Minutes are judged before the area: 4459 is a real latitude just south of 45 00' and is
  // "outside", while 4499 has 99 minutes and is refused for those. Where a range is quoted, the
  // index tried is the first one past it, such as area 21 for 0-20.
  const BadPlace cases[] = {
      {{}, {"--site", "--place", "--coords"}},
      {{"--date", "01-01"}, {"a place is needed"}},
      {{"--site"}, {"--site needs a value"}},
      {{"--site", "0,0,0", "--place", "Ankeny"}, {"only one"}},
      {{"--site", "1,2"}, {"three indices"}},
      {{"--site", "a,b,c"}, {"three indices"}},
      {{"--site", "0,0,0,0"}, {"three indices"}},
      {{"--site", "8,0,0"}, {"region 8"}},
      {{"--site", "-1,0,0"}, {"region -1"}},
      {{"--site", "0,21,0"}, {"area 21", "0-20"}},
      {{"--site", "0,0,18"}, {"place 18", "0-17"}},
      {{"--site", "7,10,0"}, {"no special places"}},
      {{"--site", "7,0,0"}, {"heading"}},
      {{"--place", "Atlantis"}, {"no place is named 'Atlantis'"}},
      {{"--place", "Bellingham"}, {"ambiguous", "5,15,", "7,1,11"}},
      {{"--place", "Ritz"}, {"similar", "0,1,16 Ritzville (Adams M-R)"}},
      {{"--place", "Lake"}, {"similar", "more"}},
      {{"--coords", "4760,12000"}, {"minutes"}},
      {{"--coords", "4700,12060"}, {"minutes"}},
      {{"--coords", "4459,12000"}, {"outside"}},
      {{"--coords", "4499,12000"}, {"minutes"}},
      {{"--coords", "4700,12501"}, {"outside"}},
      {{"--coords", "4700,12000,4"}, {"time zone 4"}},
      {{"--coords", "4700,12000,11"}, {"time zone 11"}},
      {{"--coords", "4700"}, {"a latitude and a longitude"}},
      {{"--coords", "47.5,120"}, {"outside", "120W"}},
      {{"--coords", "-4700,12000"}, {"south of the equator"}},
  };
  for (const BadPlace& c : cases) {
    // Also needed by the last check of the loop, which takes an empty place name to mean that the
    // site was left alone.
    Reset();
    std::vector<std::string> args = c.args;
    std::string error;
    EXPECT_FALSE(TakePlaceArgument(args, places, site, error)) << (c.args.empty() ? "" : c.args[0]);
    // No newline at all, not even at the end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& part : c.mentions) {
      EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;
    }
    EXPECT_EQ(site.placeName, "") << "site changed by a failed argument: " << error;
  }
}

TEST_F(CommandTest, CandidateListsStopAtTen) {
  std::vector<std::string> args = {"--place", "Lake"};
  std::string error;
  ASSERT_FALSE(TakePlaceArgument(args, places, site, error));
  // Counting works because each candidate ends with its area in brackets, as in "0,1,16 Ritzville
  // (Adams M-R)". A closing bracket elsewhere in the message would throw the count off.
  EXPECT_EQ(std::count(error.begin(), error.end(), ')'), 10) << error;  // one per candidate
  EXPECT_NE(error.find(" more"), std::string::npos) << error;
}

}  // namespace
}  // namespace marshwick::cli
