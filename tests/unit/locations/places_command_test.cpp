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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int CountFields(const std::string& line) {
  return 1 + static_cast<int>(std::count(line.begin(), line.end(), '\t'));
}

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ClearSpecialPlaces();
    Site = CurrentSite{};
  }
  static void Select(int region, int area, int place) { testing::SelectPlace(region, area, place); }
  int Places(Arguments args) {
    out.str("");
    err.str("");
    return RunPlacesCommand(std::move(args), out, err);
  }
  // The rows of the output, after its header line.
  std::vector<std::string> Rows() const {
    std::vector<std::string> lines = Lines(out.str());
    if (lines.empty() || lines.front() != kHeader) {
      ADD_FAILURE() << "no header line:\n" << out.str().substr(0, 200);
      return lines;
    }
    lines.erase(lines.begin());
    return lines;
  }
  static constexpr const char* kHeader =
      "region\tarea\tplace\tareaName\tplaceName\tlatitude\tlongitude\ttimeZone\ttideStation\t"
      "tideTimeOffset\ttideHeightRatio";
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(CommandTest, PlacesListsEveryRowOnce) {
  ASSERT_EQ(Places({}), 0);
  EXPECT_EQ(err.str(), "");
  const auto lines = Rows();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(INLAND_PLACE_COUNT + COASTAL_PLACE_COUNT));
  EXPECT_EQ(lines.front(), "0\t0\t0\tAdams A-L\tAnkeny\t4651\t11809\t8");
  EXPECT_EQ(lines.back(), "7\t9\t13\tColumbia River area\tEllsworth\t4536\t12233\t8\t4\t707\t15");
  int inland = 0;
  int coastal = 0;
  for (const std::string& line : lines) {
    const int fields = CountFields(line);
    if (line.rfind("7\t", 0) == 0) {
      ++coastal;
      EXPECT_EQ(fields, 11) << line;
    } else {
      ++inland;
      EXPECT_EQ(fields, 8) << line;
    }
  }
  EXPECT_EQ(inland, INLAND_PLACE_COUNT);
  EXPECT_EQ(coastal, COASTAL_PLACE_COUNT);
}

TEST_F(CommandTest, PlacesShowsSampleRowsWithTheirFields) {
  ASSERT_EQ(Places({}), 0);
  const std::string text = out.str();
  const char* expected[] = {
      "0\t1\t16\tAdams M-R\tRitzville\t4708\t11823\t8\n",
      "7\t4\t6\tPuget Sound, south\tSeattle,Madsn.St,Eliot.Ba\t4736\t12220\t8\t1\t0\t100\n",
      "7\t0\t3\tRosario Strait,north\t#Strait of Georgia ...\t0\t0\t8\t2\t0\t0\n",
      "7\t6\t0\tAdmiralty Inlet area\tCrescent Bay\t4810\t12344\t8\t2\t-222\t80\n",
      "7\t8\t16\tGrayland area\t.   Aberdeen\t4658\t12351\t8\t3\t0\t100\n",
  };
  for (const char* line : expected) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST_F(CommandTest, PlacesEndsWithTheSpecialPlaces) {
  ASSERT_TRUE(AddSpecialPlace("My Cabin", 4705, 12230, 8));
  ASSERT_TRUE(AddSpecialPlace("Far East", 4640, 11705, 7));
  ASSERT_EQ(Places({}), 0);
  const auto lines = Rows();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(INLAND_PLACE_COUNT + COASTAL_PLACE_COUNT + 2));
  EXPECT_EQ(lines[lines.size() - 2], "7\t10\t0\t'Special' Places\tMy Cabin\t4705\t12230\t8");
  EXPECT_EQ(lines.back(), "7\t10\t1\t'Special' Places\tFar East\t4640\t11705\t7");
}

TEST_F(CommandTest, PlacesSearchListsTheSoundAlikesTheNameSearchFinds) {
  struct Case {
    Arguments args;
    std::size_t count;
    std::vector<std::string> first;  // the first lines, in order
  };
  const Case cases[] = {
      {{"--search", "ritzVILLE"},
       3,
       {"0\t1\t16\tAdams M-R\tRitzville\t4708\t11823\t8", "0\t13\t",
        "3\t15\t"}},  // Ridgefield and Rhodesia Beach sound alike
      // Headings and rows under them are found from their first letter.
      {{"--search=bellingham"},
       5,
       {"4\t8\t", "5\t15\t", "7\t0\t6\t", "7\t1\t9\tRosario Strait,south\t#Bellingham Bay ...",
        "7\t1\t11\tRosario Strait,south\t.   Bellingham\t4845\t12230\t8\t2\t54\t100"}},
      // Narrowed by its letters while more than 23 remain, but not cut to 23.
      {{"--search", "Mo"}, 44, {"0\t1\t"}},
      {{"--search", "R"}, 113, {}},
      {{"--search", "Haro Strait"}, 1, {"7\t0\t7\tRosario Strait,north\t#Haro Strait ..."}},
      {{"--search", "...................."}, 0, {}},
      {{"--search", "a name longer than thirty characters"}, 0, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Places(c.args), 0) << c.args.back();
    const auto lines = Rows();
    EXPECT_EQ(lines.size(), c.count) << c.args.back() << "\n" << out.str();
    for (std::size_t i = 0; i < c.first.size() && i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(c.first[i], 0), 0u) << lines[i];
    }
  }
}

TEST_F(CommandTest, PlacesSearchLeavesOutTheSpecialPlaces) {
  ASSERT_TRUE(AddSpecialPlace("Seattle Dock", 4736, 12220, 8));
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
    EXPECT_EQ(out.str(), "");
    const auto lines = Lines(err.str());
    ASSERT_EQ(lines.size(), 1u) << err.str();
    EXPECT_FALSE(lines[0].empty());
  }
}

struct ChosenPlace {
  std::vector<std::string> args;
  int region;
  int area;
  int place;
  std::string placeName;
};

TEST_F(CommandTest, PlaceArgumentSelectsTheSite) {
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
    std::vector<std::string> args = c.args;
    std::string error;
    ASSERT_TRUE(TakePlaceArgument(args, error)) << c.args[0] << ": " << error;
    EXPECT_TRUE(args.empty());
    EXPECT_EQ(Site.regionIndex, c.region) << c.args[0];
    EXPECT_EQ(Site.areaIndex, c.area) << c.args[0];
    EXPECT_EQ(Site.placeIndex, c.place) << c.args[0];
    EXPECT_EQ(Site.placeName, c.placeName);
  }
}

TEST_F(CommandTest, PlaceArgumentFindsSpecialPlacesByName) {
  ASSERT_TRUE(AddSpecialPlace("Uncle's Dock", 4720, 12250, 8));
  std::vector<std::string> args = {"--place", "uncle's dock"};
  std::string error;
  ASSERT_TRUE(TakePlaceArgument(args, error)) << error;
  EXPECT_EQ(Site.regionIndex, 7);
  EXPECT_EQ(Site.areaIndex, 10);
  EXPECT_EQ(Site.placeIndex, 0);
  EXPECT_EQ(Site.areaName, "'Special' Places");
  EXPECT_FALSE(IsCoastalSite());
}

TEST_F(CommandTest, PlaceArgumentLeavesOtherArgumentsInOrder) {
  std::vector<std::string> args = {"--date", "06-15", "--site", "0,0,0", "--json"};
  std::string error;
  ASSERT_TRUE(TakePlaceArgument(args, error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"--date", "06-15", "--json"}));
  EXPECT_EQ(Site.placeName, "Ankeny");
}

TEST_F(CommandTest, CoordinatesBecomeASpecialPlace) {
  struct Case {
    std::string value;
    std::int16_t latitude;
    std::int16_t longitude;
    std::int16_t zone;
    std::string name;
  };
  const Case cases[] = {
      {"4736,12220", 4736, 12220, 8, "47 36'N 122 20'W"},
      {"4500,11600,5", 4500, 11600, 5, "45 00'N 116 00'W"},
      {"5000,12500,10", 5000, 12500, 10, "50 00'N 125 00'W"},
  };
  for (const Case& c : cases) {
    Select(7, 4, 6);  // a coastal place before: its tide fields stay, but do not apply
    std::vector<std::string> args = {"--coords", c.value};
    std::string error;
    ASSERT_TRUE(TakePlaceArgument(args, error)) << c.value << ": " << error;
    EXPECT_EQ(Site.regionIndex, 7);
    EXPECT_EQ(Site.areaIndex, 10);
    EXPECT_FALSE(IsCoastalSite());
    EXPECT_EQ(Site.areaName, "'Special' Places");
    EXPECT_EQ(Site.placeName, c.name);
    EXPECT_LE(Site.placeName.size(), MAX_SPECIAL_NAME);
    EXPECT_EQ(Site.latitude, c.latitude);
    EXPECT_EQ(Site.longitude, c.longitude);
    EXPECT_EQ(Site.timeZone, c.zone);
  }
}

struct BadPlace {
  std::vector<std::string> args;
  std::vector<std::string> mentions;  // parts the message must hold
};

TEST_F(CommandTest, PlaceArgumentErrorsSayWhatIsWrong) {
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
    Reset();
    std::vector<std::string> args = c.args;
    std::string error;
    EXPECT_FALSE(TakePlaceArgument(args, error)) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& part : c.mentions) {
      EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;
    }
    EXPECT_EQ(Site.placeName, "") << "Site changed by a failed argument: " << error;
  }
}

TEST_F(CommandTest, CandidateListsStopAtTen) {
  std::vector<std::string> args = {"--place", "Lake"};
  std::string error;
  ASSERT_FALSE(TakePlaceArgument(args, error));
  EXPECT_EQ(std::count(error.begin(), error.end(), ')'), 10) << error;  // one per candidate
  EXPECT_NE(error.find(" more"), std::string::npos) << error;
}

}  // namespace
}  // namespace marshwick::cli
