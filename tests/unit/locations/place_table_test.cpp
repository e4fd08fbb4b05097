// Properties of the compiled-in place tables: the regions and areas with their counts, the
// inland rows' order, names, letter ranges and coordinates, the coastal rows and the tide
// station records.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "locations/place_database.h"

namespace marshwick {
namespace {

std::string Lowered(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// "King B-C" -> county "King", letters B and C; "Ferry" -> all letters.
struct AreaRange {
  std::string county;
  // The defaults span the whole alphabet, so an area without a range, such as "Ferry", passes the
  // initial-letter check with any capital.
  char first = 'A';
  char last = 'Z';
  bool ranged = false;
};

// Reads the range from the end of the name, so counties of several words work. In "King B-C", 8
// characters long, position 6 is '-' and position 4 is a blank, which leaves B at 5, C at 7 and
// "King" before them. A name without that pattern becomes the county as a whole.
AreaRange RangeOf(std::string_view name) {
  AreaRange range{std::string(name)};
  // The length is tested first because size() is unsigned: on a shorter name the subtraction would
  // wrap round and index far outside it.
  if (name.size() > 4 && name[name.size() - 2] == '-' && name[name.size() - 4] == ' ') {
    range.county = std::string(name.substr(0, name.size() - 4));
    range.first = name[name.size() - 3];
    range.last = name[name.size() - 1];
    range.ranged = true;
  }
  return range;
}

// The last two digits are minutes, so 4459 passes and 4460 does not. The sign has to be tested as
// well, since the remainder of a negative number is zero or negative and would pass the second
// test.
bool ValidMinutes(int value) {
  return value >= 0 && value % 100 <= 59;
}

// The position in the case array is the region's index, so the rows must stay in table order.
struct RegionCase {
  const char* name;
  int areaCount;
  int placeCount;
};

TEST(PlaceTableTest, RegionsHaveTheirAreasAndPlaces) {
  const RegionCase cases[] = {
      {"Adams - Douglas", 20, 335},    {"Ferry - Jefferson", 15, 267},
      {"King - Kittitas", 20, 389},    {"Klickitat - Pend Oreille", 18, 310},
      {"Pierce - Snohomish", 18, 341}, {"Spokane - Whatcom", 19, 343},
      {"Whitman - Yakima", 9, 162},
  };
  int total = 0;
  for (int r = 0; r < INLAND_REGION_COUNT; ++r) {
    const Region& region = InlandRegions[r];
    EXPECT_STREQ(region.name, cases[r].name);
    EXPECT_EQ(region.areaCount, cases[r].areaCount) << region.name;
    int places = 0;
    // Summed from the areas' own counts, so the region's expected total fails if an area gains or
    // loses a place.
    for (int a = 0; a < region.areaCount; ++a) places += region.areas[a].placeCount;
    EXPECT_EQ(places, cases[r].placeCount) << region.name;
    total += places;
  }
  // The seven regions add up to 335 + 267 + 389 + 310 + 341 + 343 + 162 = 2147, so the constant
  // has to change together with the rows.
  EXPECT_EQ(total, INLAND_PLACE_COUNT);
}

// Unlike RegionCase, each row names its region and area, so a failure points at one entry and not
// at a shifted position.
struct AreaCase {
  int region;
  int area;
  const char* name;
  int count;
};

TEST(PlaceTableTest, AreasComeInOrderWithTheirPlaceCounts) {
  const AreaCase cases[] = {
      {0, 0, "Adams A-L", 18},
      {0, 1, "Adams M-R", 19},
      {0, 2, "Adams S-W", 11},
      {0, 3, "Asotin", 10},
      {0, 4, "Benton A-N", 22},
      {0, 5, "Benton P-Y", 21},
      {0, 6, "Chelan A-L", 19},
      {0, 7, "Chelan M-W", 21},
      {0, 8, "Clallam A-L", 21},
      {0, 9, "Clallam M-R", 15},
      {0, 10, "Clallam S-W", 11},
      {0, 11, "Clark A-G", 20},
      {0, 12, "Clark H-M", 18},
      {0, 13, "Clark O-Y", 19},
      {0, 14, "Columbia A-L", 9},
      {0, 15, "Columbia M-W", 15},
      {0, 16, "Cowlitz A-L", 21},
      {0, 17, "Cowlitz O-Y", 17},
      {0, 18, "Douglas A-L", 15},
      {0, 19, "Douglas M-W", 13},
      {1, 0, "Ferry", 22},
      {1, 1, "Franklin A-J", 15},
      {1, 2, "Franklin K-W", 14},
      {1, 3, "Garfield", 16},
      {1, 4, "Grant A-J", 20},
      {1, 5, "Grant L-R", 15},
      {1, 6, "Grant S-W", 14},
      {1, 7, "Grays Harbor A-E", 21},
      {1, 8, "Grays Harbor F-M", 20},
      {1, 9, "Grays Harbor N-R", 15},
      {1, 10, "Grays Harbor S-W", 16},
      {1, 11, "Island A-L", 22},
      {1, 12, "Island M-T", 20},
      {1, 13, "Jefferson A-G", 17},
      {1, 14, "Jefferson H-W", 20},
      {2, 0, "King A-B", 19},
      {2, 1, "King B-C", 21},
      {2, 2, "King C-E", 19},
      {2, 3, "King E-G", 20},
      {2, 4, "King G-I", 21},
      {2, 5, "King J-L", 21},
      {2, 6, "King L-M", 19},
      {2, 7, "King M-N", 18},
      {2, 8, "King N-P", 20},
      {2, 9, "King P-R", 22},
      {2, 10, "King S-S", 22},
      {2, 11, "King S-V", 17},
      {2, 12, "King W-Z", 17},
      {2, 13, "Kitsap A-C", 20},
      {2, 14, "Kitsap E-H", 20},
      {2, 15, "Kitsap I-O", 20},
      {2, 16, "Kitsap P-S", 20},
      {2, 17, "Kitsap T-Y", 15},
      {2, 18, "Kittitas B-L", 20},
      {2, 19, "Kittitas M-W", 18},
      {3, 0, "Klickitat A-H", 20},
      {3, 1, "Klickitat K-R", 14},
      {3, 2, "Klickitat S-W", 14},
      {3, 3, "Lewis A-D", 20},
      {3, 4, "Lewis E-M", 20},
      {3, 5, "Lewis N-W", 21},
      {3, 6, "Lincoln A-I", 18},
      {3, 7, "Lincoln L-W", 18},
      {3, 8, "Mason A-K", 20},
      {3, 9, "Mason L-W", 17},
      {3, 10, "Okanogan A-G", 20},
      {3, 11, "Okanogan H-O", 19},
      {3, 12, "Okanogan P-W", 14},
      {3, 13, "Pacific B-H", 20},
      {3, 14, "Pacific I-N", 16},
      {3, 15, "Pacific O-W", 14},
      {3, 16, "Pend Oreille B-L", 15},
      {3, 17, "Pend Oreille M-U", 10},
      {4, 0, "Pierce A-C", 20},
      {4, 1, "Pierce C-F", 22},
      {4, 2, "Pierce G-K", 18},
      {4, 3, "Pierce L-M", 21},
      {4, 4, "Pierce N-R", 23},
      {4, 5, "Pierce S-T", 18},
      {4, 6, "Pierce U-Y", 9},
      {4, 7, "San Juan", 23},
      {4, 8, "Skagit A-D", 20},
      {4, 9, "Skagit E-M", 22},
      {4, 10, "Skagit P-Y", 18},
      {4, 11, "Skamania", 18},
      {4, 12, "Snohomish A-D", 19},
      {4, 13, "Snohomish E-H", 22},
      {4, 14, "Snohomish I-M", 19},
      {4, 15, "Snohomish M-R", 19},
      {4, 16, "Snohomish S-S", 17},
      {4, 17, "Snohomish T-W", 13},
      {5, 0, "Spokane A-D", 19},
      {5, 1, "Spokane E-H", 22},
      {5, 2, "Spokane I-O", 21},
      {5, 3, "Spokane P-S", 15},
      {5, 4, "Spokane T-Y", 12},
      {5, 5, "Stevens A-D", 18},
      {5, 6, "Stevens E-O", 17},
      {5, 7, "Stevens P-W", 13},
      {5, 8, "Thurston B-M", 20},
      {5, 9, "Thurston N-Y", 22},
      {5, 10, "Wahkiakum", 15},
      {5, 11, "Walla Walla A-D", 19},
      {5, 12, "Walla Walla E-L", 22},
      {5, 13, "Walla Walla M-R", 18},
      {5, 14, "Walla Walla S-Z", 20},
      {5, 15, "Whatcom A-C", 20},
      {5, 16, "Whatcom D-L", 21},
      {5, 17, "Whatcom M-P", 14},
      {5, 18, "Whatcom S-W", 15},
      {6, 0, "Whitman A-E", 19},
      {6, 1, "Whitman F-K", 17},
      {6, 2, "Whitman L-P", 20},
      {6, 3, "Whitman P-S", 20},
      {6, 4, "Whitman S-W", 18},
      {6, 5, "Yakima A-F", 20},
      {6, 6, "Yakima G-O", 20},
      {6, 7, "Yakima P-S", 11},
      {6, 8, "Yakima T-Z", 17},
  };
  std::size_t seen = 0;
  for (const AreaCase& c : cases) {
    // An assertion, not an expectation: the next line indexes the area array and must not run with
    // an index past its end.
    ASSERT_LT(c.area, InlandRegions[c.region].areaCount) << c.name;
    const InlandArea& area = InlandRegions[c.region].areas[c.area];
    EXPECT_STREQ(area.name, c.name);
    EXPECT_EQ(area.placeCount, c.count) << c.name;
    EXPECT_EQ(area.timeZone, 8) << c.name;
    ++seen;
  }
  // Comparing the number of rows with the number of areas in the table makes an area added without
  // a row here fail the test.
  std::size_t areas = 0;
  for (const Region& region : InlandRegions) areas += static_cast<std::size_t>(region.areaCount);
  EXPECT_EQ(seen, areas);
}

TEST(PlaceTableTest, InlandNamesArePlainAndShort) {
  for (const Region& region : InlandRegions) {
    for (int a = 0; a < region.areaCount; ++a) {
      const InlandArea& area = region.areas[a];
      for (int p = 0; p < area.placeCount; ++p) {
        const std::string_view name = area.places[p].name;
        EXPECT_FALSE(name.empty()) << area.name << " " << p;
        EXPECT_LE(name.size(), MAX_INLAND_NAME) << name;
        // The letter-range test compares initials with capital letters, so a name in lower case
        // would fall outside every range.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front()))) << name;
        EXPECT_NE(name.back(), ' ') << name;
        for (char c : name) {
          // This also catches bytes of 0x80 and above whether char is signed or not: they are
          // either negative, and below 0x20, or larger than 0x7f.
          EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "non-ASCII in " << name;
        }
        EXPECT_EQ(name.find('('), std::string_view::npos) << name;
      }
    }
  }
}

// Each county's areas, read in order, form one alphabetical list; every name's initial lies in
// its area's range, and a ranged area begins and ends with its range's letters.
TEST(PlaceTableTest, CountyAreasRunThroughTheirLetterRanges) {
  // Keyed by county and not by area, so the order is checked across area borders too: the last
  // name of "King A-B" is compared with the first of "King B-C".
  std::map<std::string, std::string> lastNameOfCounty;
  std::map<std::string, std::set<std::string>> namesOfCounty;
  for (const Region& region : InlandRegions) {
    for (int a = 0; a < region.areaCount; ++a) {
      const InlandArea& area = region.areas[a];
      const AreaRange range = RangeOf(area.name);
      for (int p = 0; p < area.placeCount; ++p) {
        const std::string name = area.places[p].name;
        const char initial = name.front();
        EXPECT_GE(initial, range.first) << area.name << ": " << name;
        EXPECT_LE(initial, range.last) << area.name << ": " << name;
        // The first lookup of a county creates an empty string, which sorts before every name, so
        // the first place needs no special case. The reference lets the assignment below update
        // the map.
        std::string& previous = lastNameOfCounty[range.county];
        // Strictly less, so a repeated neighbour fails as well. Both sides are in lower case,
        // which keeps capitals inside a name from affecting the order.
        EXPECT_LT(previous, Lowered(name)) << area.name << ": " << name << " after " << previous;
        previous = Lowered(name);
        // The set finds a repeated name even when the two are not neighbours, as can happen once
        // the order is broken. The same name in two different counties is allowed.
        EXPECT_TRUE(namesOfCounty[range.county].insert(Lowered(name)).second)
            << name << " twice in " << range.county;
      }
      // Unranged areas are left out because their A and Z are only defaults; "Ferry" need not
      // start with an A name.
      if (range.ranged && area.placeCount > 0) {
        EXPECT_EQ(area.places[0].name[0], range.first) << area.name;
        EXPECT_EQ(area.places[area.placeCount - 1].name[0], range.last) << area.name;
      }
    }
  }
  EXPECT_EQ(lastNameOfCounty.size(), 39u);  // every county of the state
}

TEST(PlaceTableTest, InlandCoordinatesLieInsideTheState) {
  for (const Region& region : InlandRegions) {
    for (int a = 0; a < region.areaCount; ++a) {
      const InlandArea& area = region.areas[a];
      for (int p = 0; p < area.placeCount; ++p) {
        const InlandPlace& place = area.places[p];
        // The minutes need their own check because the state bounds compare plain numbers: 4799
        // lies between 4500 and 5000 but is no coordinate.
        EXPECT_TRUE(ValidMinutes(place.latitude)) << place.name << " " << place.latitude;
        EXPECT_TRUE(ValidMinutes(place.longitude)) << place.name << " " << place.longitude;
        EXPECT_FALSE(IsOutsideState(place.latitude, place.longitude)) << place.name;
      }
    }
  }
}

// The area and place are indices within region 0; the test below looks in no other region.
struct TellingRow {
  int area;
  int place;
  const char* name;
  std::int16_t latitude;
  std::int16_t longitude;
};

TEST(PlaceTableTest, TellingRowsKeepTheirPlaces) {
  // Other tests select these two rows by index and expect these names, so a row inserted before
  // either of them would break those tests as well.
  const TellingRow rows[] = {
      {0, 0, "Ankeny", 4651, 11809},
      {1, 16, "Ritzville", 4708, 11823},
  };
  for (const TellingRow& row : rows) {
    const InlandPlace& place = InlandRegions[0].areas[row.area].places[row.place];
    EXPECT_STREQ(place.name, row.name);
    EXPECT_EQ(place.latitude, row.latitude) << row.name;
    EXPECT_EQ(place.longitude, row.longitude) << row.name;
  }
}

// The name search finds names by their first letter (after any leading marks) and narrows by
// the second character; the table holds as many such names as the search's users expect.
TEST(PlaceTableTest, WholeDatabaseHoldsTheExpectedInitials) {
  int r = 0, ra = 0, m = 0, mo = 0;
  // Left empty, so only the compiled-in names are counted. The area loop also stops before the
  // special entry, whose index equals AreaCount.
  const SpecialPlaceTable none;
  for (int region = 0; region < LevelOneCount(); ++region) {
    for (int area = 0; area < AreaCount(region); ++area) {
      for (int place = 0; place < PlaceCount(region, area, none); ++place) {
        const std::string_view name = PlaceName(region, area, place, none);
        // Skips the marks of headings and of rows under them, so ".   Raymond, Willapa R." counts
        // as an R name.
        const auto first = name.find_first_not_of("#.- ");
        // Must stop the test, because a name made up of marks alone would give npos as the index
        // below.
        ASSERT_NE(first, std::string_view::npos) << name;
        const char initial =
            static_cast<char>(std::toupper(static_cast<unsigned char>(name[first])));
        r += initial == 'R';
        // The second character is taken from the stored name, marks included, and its case
        // matters. ".   Raymond, Willapa R." therefore adds to r but not to ra, since its second
        // character is a blank.
        ra += initial == 'R' && name.size() > 1 && name[1] == 'a';
        m += initial == 'M';
        mo += initial == 'M' && name.size() > 1 && name[1] == 'o';
      }
    }
  }
  // The same 113 that the name search finds for "Ray", whose code R000 matches every name
  // beginning with R.
  EXPECT_EQ(r, 113);
  // With fewer than 23 such names, narrowing "Ray" by 'a' stops at its floor of 23 and leaves some
  // other R names in the list.
  EXPECT_LT(ra, 23);
  EXPECT_EQ(m, 194);
  // Above 23, so narrowing "Mo" by 'o' ends with exactly these 44 names, and the list then keeps
  // the last 23 of them.
  EXPECT_EQ(mo, 44);
}

struct CoastalAreaCase {
  const char* name;
  int rows;
  int station;  // 1-4
};

TEST(CoastalTableTest, AreasHaveTheirRowsAndStations) {
  const CoastalAreaCase cases[COASTAL_AREA_COUNT] = {
      {"Rosario Strait,north", 12, 2}, {"Rosario Strait,south", 17, 2},
      {"Posession & Saratoga", 14, 1}, {"Puget Sound, north", 17, 1},
      {"Puget Sound, south", 18, 1},   {"Hood Canal", 7, 1},
      {"Admiralty Inlet area", 14, 2}, {"Pacific Beach,south", 9, 3},
      {"Grayland area", 18, 3},        {"Columbia River area", 14, 4},
  };
  int total = 0;
  for (int a = 0; a < COASTAL_AREA_COUNT; ++a) {
    const CoastalArea& area = CoastalAreas[a];
    EXPECT_STREQ(area.name, cases[a].name);
    EXPECT_EQ(area.placeCount, cases[a].rows) << area.name;
    // Stations are numbered from 1 in the cases and from 0 in the array. Comparing addresses shows
    // that areas with the same station point at one record.
    EXPECT_EQ(area.tideStation, &TideStations[cases[a].station - 1]) << area.name;
    EXPECT_EQ(area.timeZone, 8) << area.name;
    total += area.placeCount;
  }
  // The rows add up to 12 + 17 + 14 + 17 + 18 + 7 + 14 + 9 + 18 + 14 = 140, headings included.
  EXPECT_EQ(total, COASTAL_PLACE_COUNT);
}

TEST(CoastalTableTest, HeadingsGroupTheRowsUnderThem) {
  int headings = 0;
  int underHeadings = 0;
  for (const CoastalArea& area : CoastalAreas) {
    // Starts anew for each area, so a heading cannot cover rows of the next area.
    bool inGroup = false;
    for (int p = 0; p < area.placeCount; ++p) {
      const CoastalPlace& row = area.places[p];
      const std::string_view name = row.name;
      EXPECT_LE(name.size(), MAX_COASTAL_NAME) << name;
      if (IsHeadingName(name)) {
        ++headings;
        inGroup = true;
        // A heading is a row of the table but no place, so its coordinates and tide fields are all
        // zero.
        EXPECT_EQ(row.latitude, 0) << name;
        EXPECT_EQ(row.longitude, 0) << name;
        EXPECT_EQ(row.tideTimeOffset, 0) << name;
        EXPECT_EQ(row.tideHeightRatio, 0) << name;
      } else if (name.rfind(".   ", 0) == 0) {
        // The prefix is a dot and exactly these three blanks at the very start. Such a row leaves
        // inGroup as it is, so any number of them may follow one heading.
        ++underHeadings;
        EXPECT_TRUE(inGroup) << name << " follows no heading";
      } else {
        // A row without a mark closes the group; a marked row after it needs a new heading.
        inGroup = false;
      }
      // Headings are left out because their 0, 0 lies outside the state and their ratio is 0. For
      // a real row a ratio of 0 would be an error.
      if (!IsHeadingName(name)) {
        EXPECT_TRUE(ValidMinutes(row.latitude)) << name;
        EXPECT_TRUE(ValidMinutes(row.longitude)) << name;
        EXPECT_FALSE(IsOutsideState(row.latitude, row.longitude)) << name;
        EXPECT_GT(row.tideHeightRatio, 0) << name;
      }
    }
  }
  EXPECT_EQ(headings, 6);
  EXPECT_EQ(underHeadings, 23);
}

struct CoastalRowCase {
  int area;
  int place;
  const char* name;
  std::int16_t latitude;
  std::int16_t longitude;
  std::int16_t offset;
  std::int16_t ratio;
};

TEST(CoastalTableTest, SampleRowsKeepSignedOffsets) {
  // The offsets run from -222 to 707, so the field has to be signed. Seattle, Port Townsend and
  // Aberdeen, in areas of stations 1, 2 and 3, each have offset 0 and ratio 100.
  const CoastalRowCase cases[] = {
      {0, 0, "#San Juan Channel ...", 0, 0, 0, 0},
      {0, 1, ".   Richardson, Lopez Is.", 4827, 12254, -16, 87},
      {0, 4, ".   Echo Bay, Sucia Is.", 4845, 12254, 117, 102},
      {1, 4, "Swino'Chan ent,Padilla Ba", 4828, 12231, 56, 100},
      {4, 6, "Seattle,Madsn.St,Eliot.Ba", 4736, 12220, 0, 100},
      {5, 3, "Zelatched Pt,Dab' Bay", 4743, 12249, -2, 100},
      {6, 0, "Crescent Bay", 4810, 12344, -222, 80},
      {6, 8, "Port Townsend", 4807, 12245, 0, 100},
      {8, 16, ".   Aberdeen", 4658, 12351, 0, 100},
      {9, 13, "Ellsworth", 4536, 12233, 707, 15},
  };
  for (const CoastalRowCase& c : cases) {
    const CoastalPlace& row = CoastalAreas[c.area].places[c.place];
    EXPECT_STREQ(row.name, c.name);
    EXPECT_EQ(row.latitude, c.latitude) << c.name;
    EXPECT_EQ(row.longitude, c.longitude) << c.name;
    EXPECT_EQ(row.tideTimeOffset, c.offset) << c.name;
    EXPECT_EQ(row.tideHeightRatio, c.ratio) << c.name;
  }
}

// One word index with its expected value at each station, in the order of TideStations.
struct StationWordCase {
  int word;
  std::int16_t values[TIDE_STATION_COUNT];
};

// Places that share their name with a published tide station stand where that station is:
// within 3 km of its coordinates (degrees * 100 + minutes, north and west).
TEST(CoastalTableTest, PlacesLieAtTheTideStationsOfTheirNames) {
  struct StationCase {
    const char* name;
    int latitude, longitude;
  };
  const StationCase cases[] = {
      {"Shelton, Oakland Bay", 4713, 12305},
      {"Burns Point, Totten Inlet", 4707, 12303},
      {"Rocky Point, Eld Inlet", 4704, 12300},
      {"Ilwaco, Baker Bay", 4618, 12402},
  };
  // Turns degrees * 100 + minutes into decimal degrees: 4713 gives 47 + 13 / 60.0, about 47.217.
  // Dividing by 60.0 and not 60 keeps the fraction.
  const auto degrees = [](int value) { return value / 100 + (value % 100) / 60.0; };
  for (const StationCase& c : cases) {
    // Rows are looked up by name and not by index, so they may move within the tables without
    // breaking this test.
    const CoastalPlace* found = nullptr;
    for (const CoastalArea& area : CoastalAreas) {
      for (int p = 0; p < area.placeCount; ++p) {
        // Rows under headings carry a dot and blanks that the names in the cases lack, so these
        // are removed before comparing.
        std::string_view name = area.places[p].name;
        while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.remove_prefix(1);
        if (name == c.name) found = &area.places[p];
      }
    }
    // Must stop the test here, since the lines below read through the pointer.
    ASSERT_NE(found, nullptr) << c.name;
    // A degree of latitude is about 111.2 km, so one minute is about 1.85 km.
    const double north = (degrees(found->latitude) - degrees(c.latitude)) * 111.2;
    // Degrees of longitude shrink with the cosine of the latitude, which cos takes in radians. At
    // 47 degrees 13 minutes one is about 75.5 km, or 1.26 km a minute.
    const double west = (degrees(found->longitude) - degrees(c.longitude)) * 111.2 *
                        std::cos(degrees(c.latitude) * 3.14159265358979 / 180.0);
    // A difference of one minute both ways comes to about 2.2 km and passes; two minutes of
    // latitude, about 3.7 km, do not.
    EXPECT_LT(std::hypot(north, west), 3.0) << c.name;
  }
}

TEST(TideStationTest, WordsHoldScaleLevelAmplitudesAndEpochs) {
  // Words 2-38 are the amplitudes and words 39-75 the epochs in the same order, so a constituent's
  // epoch lies 37 words after its amplitude: M2 at 2 and 39, MS4 at 38 and 75. The samples include
  // both ends of each block, where a shift by one word would show.
  const StationWordCase cases[] = {
      {0, {77, 52, 79, 66}},           // scale top
      {1, {67, 50, 54, 44}},           // mean sea level
      {2, {3509, 2243, 3589, 3099}},   // M2 amplitude
      {9, {0, 89, 0, 83}},             // MK3 amplitude
      {31, {828, 784, 414, 373}},      // P1 amplitude
      {38, {33, 69, 102, 24}},         // MS4 amplitude
      {39, {1396, 1187, 308, 324}},    // M2 epoch
      {42, {1570, 1505, 1357, 1359}},  // K1 epoch
      {74, {0, 0, 3549, 0}},           // M8 epoch
      {75, {1190, 3293, 3065, 52}},    // MS4 epoch
  };
  for (const StationWordCase& c : cases) {
    for (int s = 0; s < TIDE_STATION_COUNT; ++s) {
      EXPECT_EQ(TideStations[s].words[static_cast<std::size_t>(c.word)], c.values[s])
          << "station " << s + 1 << " word " << c.word;
    }
  }
}

TEST(TideStationTest, UnusedConstituentsHaveNoEpoch) {
  for (int s = 0; s < TIDE_STATION_COUNT; ++s) {
    const auto& words = TideStations[s].words;
    // Runs over the 37 constituents; k = 0 pairs words 2 and 39, and k = 36 pairs words 38 and 75.
    for (std::size_t k = 0; k < 37; ++k) {
      // Checked in one direction only, since an epoch of 0 is a valid angle for a constituent in
      // use. MK3 has amplitude 0 in word 9 at stations 1 and 3, so k = 7 requires word 46 to be 0
      // there.
      if (words[2 + k] == 0) {
        EXPECT_EQ(words[39 + k], 0) << "station " << s + 1 << " k " << k + 1;
      }
    }
  }
}

}  // namespace
}  // namespace marshwick
