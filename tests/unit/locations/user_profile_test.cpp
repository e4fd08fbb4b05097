#include "locations/user_profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "locations/place_database.h"
#include "printing/printer_selection.h"
#include "shell/program.h"

namespace marshwick {
namespace {

// Runs each test in a temporary current directory.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/marshwick-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    ClearSpecialPlaces();
  }
  static void Write(const std::string& text) {
    std::ofstream(kUserProfilePath, std::ios::binary) << text;
  }
  static std::string Read() {
    std::ifstream file(kUserProfilePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

constexpr char kCaptions[] = "........NAME........ ##,## ###,## ##\r\n";

TEST_F(ProfileTest, AMissingFileGivesTheDefaults) {
  LoadProfile();
  EXPECT_EQ(Site.regionIndex, 0);
  EXPECT_EQ(Site.areaIndex, 0);
  EXPECT_EQ(Site.placeIndex, 0);
  EXPECT_EQ(Site.placeName, "Ankeny");
  EXPECT_EQ(PrinterSelection.printerNumber, 46);
  EXPECT_EQ(PrinterSelection.portName, "LPT1");
  EXPECT_EQ(SpecialPlaces.count, 0);
}

TEST_F(ProfileTest, BadValuesAreRepaired) {
  Write(std::string("Z Z Z 999 XYZ         LAT    LON  TimeZone \r\n") + kCaptions);
  LoadProfile();
  EXPECT_EQ(Site.regionIndex, 0);
  EXPECT_EQ(Site.areaIndex, 0);
  EXPECT_EQ(Site.placeIndex, 0);
  EXPECT_EQ(PrinterSelection.printerNumber, 46);
  EXPECT_EQ(PrinterSelection.portName, "LPT1");
}

TEST_F(ProfileTest, SpecialPlaceLinesAreCheckedOneByOne) {
  Write(std::string("A A A  46 COM2        LAT    LON  TimeZone \r\n") + kCaptions +
        "Zone four            47,05 122,30  4\r\n"
        "Zone eleven          47,05 122,30 11\r\n"
        "Too far south        44,59 120,00  8\r\n"
        "Edge of the state    45,00 116,00  5\r\n"
        "garbage\r\n"
        "  My Cabin           47,05 122,30  8\r\n");
  LoadProfile();
  ASSERT_EQ(SpecialPlaces.count, 2);
  EXPECT_EQ(SpecialPlaces.places[0].name, "Edge of the state");
  EXPECT_EQ(SpecialPlaces.places[0].latitude, 4500);
  EXPECT_EQ(SpecialPlaces.places[1].name, "My Cabin");
  EXPECT_EQ(SpecialPlaces.places[1].longitude, 12230);
  EXPECT_EQ(PrinterSelection.portName, "COM2");
}

TEST_F(ProfileTest, AtMostTwentyOneSpecialPlacesAreLoaded) {
  std::string text = std::string("A A A  46 LPT1        LAT    LON  TimeZone \r\n") + kCaptions;
  for (int i = 0; i < 25; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Place %-14d 47,%02d 122,30  8\r\n", i, i);
    text += line;
  }
  Write(text);
  LoadProfile();
  EXPECT_EQ(SpecialPlaces.count, 21);
  EXPECT_EQ(SpecialPlaces.places[20].name, "Place 20");
}

TEST_F(ProfileTest, IndicesOnHeadingsOrMissingSpecialPlacesMoveToAChoosableRow) {
  struct Case {
    const char* letters;
    int region, area, place;
  };
  const Case cases[] = {
      {"H A A", 7, 0, 1},  // the coastal heading row 0 is passed over
      {"H A D", 7, 0, 4},  // "#Strait of Georgia ..." moves to the row after it
      {"H K A", 7, 0, 1},  // the coastal special entry without special places
      {"A U C", 0, 0, 0},  // region 0's special entry without special places
      {"A A Z", 0, 0, 0},  // beyond the area's places
      {"H E G", 7, 4, 6},
  };
  for (const Case& c : cases) {
    Write(std::string(c.letters) + "  46 LPT1        LAT    LON  TimeZone \r\n" + kCaptions);
    LoadProfile();
    EXPECT_EQ(Site.regionIndex, c.region) << c.letters;
    EXPECT_EQ(Site.areaIndex, c.area) << c.letters;
    EXPECT_EQ(Site.placeIndex, c.place) << c.letters;
  }
}

TEST_F(ProfileTest, SaveAndLoadGiveTheSameProfile) {
  Write(std::string("H K B  12 F0621.DAT   LAT    LON  TimeZone \r\n") + kCaptions +
        "First                47,05 122,30  8\r\n"
        "Second               46,59 117,01  7\r\n");
  LoadProfile();
  EXPECT_EQ(Site.placeName, "Second");
  EXPECT_EQ(Site.areaName, "'Special' Places");
  ASSERT_TRUE(SaveProfile());
  const std::string saved = Read();
  EXPECT_EQ(saved.substr(0, saved.find('\r')), "H K B  12 F0621.DAT   LAT    LON  TimeZone ");
  EXPECT_EQ(saved.find('\r'), 43u);
  LoadProfile();
  EXPECT_EQ(Site.placeName, "Second");
  EXPECT_EQ(PrinterSelection.printerNumber, 12);
  EXPECT_EQ(PrinterSelection.portName, "F0621.DAT");
  ASSERT_TRUE(SaveProfile());
  EXPECT_EQ(Read(), saved);
}

TEST_F(ProfileTest, TheWritabilityTestLeavesAnExistingFileAlone) {
  Write("keep me\n");
  EXPECT_TRUE(ProfileWritable());
  EXPECT_EQ(Read(), "keep me\n");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string(), kUserProfilePath);
  }
  std::filesystem::remove(kUserProfilePath);
  std::filesystem::create_directory(kUserProfilePath);
  EXPECT_FALSE(ProfileWritable());
  EXPECT_FALSE(SaveProfile());
}

}  // namespace
}  // namespace marshwick
