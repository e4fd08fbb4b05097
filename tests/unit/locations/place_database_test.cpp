// SelectCurrentSite, the level lists, the display form of names, the state bounds and the
// special-place table.
#include "locations/place_database.h"

#include <gtest/gtest.h>

#include <string>

#include "locations/site.h"
#include "support/select_place.h"

namespace marshwick {
namespace {

// Each test has a site and a special-place table of its own.
class PlaceDatabaseTest : public ::testing::Test {
 protected:
  // Selects a row into the same site, as the dialogues do.
  void Select(int region, int area, int place) {
    // The same site object is passed on each call without being cleared, so a field that
    // SelectCurrentSite does not write still holds the value from the selection before.
    site.regionIndex = static_cast<std::int16_t>(region);
    site.areaIndex = static_cast<std::int16_t>(area);
    site.placeIndex = static_cast<std::int16_t>(place);
    SelectCurrentSite(site, places);
  }
  // The table starts with no places, and gtest builds a new fixture for each test, so places added
  // in one test cannot shift the counts in another.
  SpecialPlaceTable places;
  CurrentSite site;
};

TEST_F(PlaceDatabaseTest, CoastalRowCarriesItsTideFields) {
  Select(7, 4, 6);
  EXPECT_TRUE(IsCoastalSite(site));
  EXPECT_EQ(site.areaName, "Puget Sound, south");
  EXPECT_EQ(site.placeName, "Seattle,Madsn.St,Eliot.Ba");
  // Coordinates are degrees * 100 + minutes, north and west: 4736 is 47 degrees 36 minutes, not
  // 47.36 degrees.
  EXPECT_EQ(site.latitude, 4736);
  EXPECT_EQ(site.longitude, 12220);
  EXPECT_EQ(site.timeZone, 8);
  // The address is compared, not the contents: the site points at the shared station record and
  // holds no copy of it.
  EXPECT_EQ(site.tideStation, &TideStations[0]);
  EXPECT_EQ(site.tideTimeOffset, 0);
  EXPECT_EQ(site.tideHeightRatio, 100);
}

TEST_F(PlaceDatabaseTest, CoastalRowUnderHeadingKeepsItsStoredName) {
  Select(7, 8, 17);
  // The site keeps the leading mark of a row under a heading; PlaceDisplayName is what takes it
  // off for display.
  EXPECT_EQ(site.placeName, ".   Montesano,Chehalis R.");
  EXPECT_EQ(site.areaName, "Grayland area");
  EXPECT_EQ(site.tideStation, &TideStations[2]);
  EXPECT_EQ(site.tideTimeOffset, 135);
  EXPECT_EQ(site.tideHeightRatio, 76);
}

TEST_F(PlaceDatabaseTest, InlandPlaceTakesItsAreaAndLeavesTideFieldsAlone) {
  // Selected first so that the tide fields hold values that could not pass for defaults when they
  // are checked after the inland selection.
  Select(7, 9, 12);  // Vancouver on the Columbia: station 4, offset 642, ratio 20
  Select(0, 1, 16);
  EXPECT_FALSE(IsCoastalSite(site));
  EXPECT_EQ(site.areaName, "Adams M-R");
  EXPECT_EQ(site.placeName, "Ritzville");
  EXPECT_EQ(site.latitude, 4708);
  EXPECT_EQ(site.longitude, 11823);
  EXPECT_EQ(site.timeZone, 8);
  // These three are left over from Vancouver and say nothing about Ritzville. Tide fields have a
  // meaning for the selected site only while IsCoastalSite is true.
  EXPECT_EQ(site.tideStation, &TideStations[3]);
  EXPECT_EQ(site.tideTimeOffset, 642);
  EXPECT_EQ(site.tideHeightRatio, 20);
}

TEST_F(PlaceDatabaseTest, SpecialEntryOfAnyRegionSelectsASpecialPlace) {
  ASSERT_TRUE(AddSpecialPlace(places, "My Cabin", 4705, 12230, 8));
  ASSERT_TRUE(AddSpecialPlace(places, "Spokane Camp", 4740, 11725, 7));
  struct Case {
    int region;
    int area;
  };
  // Each area index equals the area count of its region, one past the last real area: region 0 has
  // areas 0-19, so 20 is the special entry. Place 1 is then the second special place, whichever
  // region was used to reach it.
  const Case cases[] = {{7, 10}, {0, 20}, {1, 15}, {6, 9}};
  for (const Case& c : cases) {
    Select(c.region, c.area, 1);
    EXPECT_FALSE(IsCoastalSite(site)) << c.region << "," << c.area;
    // The site's area name has no leading blank, while AreaName gives the same entry as "
    // 'Special' Places" with one.
    EXPECT_EQ(site.areaName, "'Special' Places") << c.region << "," << c.area;
    EXPECT_EQ(site.placeName, "Spokane Camp");
    EXPECT_EQ(site.latitude, 4740);
    EXPECT_EQ(site.longitude, 11725);
    // The zone comes from the special place itself; the 7 differs from the 8 of the table's areas,
    // so a zone taken from an area would show.
    EXPECT_EQ(site.timeZone, 7);
  }
}

TEST_F(PlaceDatabaseTest, SelectingAnotherSiteLeavesTheFirstAlone) {
  Select(0, 0, 0);
  CurrentSite other;
  other.regionIndex = 7;
  other.areaIndex = 6;
  other.placeIndex = 8;
  SelectCurrentSite(other, places);
  EXPECT_EQ(other.placeName, "Port Townsend");
  EXPECT_EQ(other.tideStation, &TideStations[1]);
  // Selecting into the second site must write nothing that the first one shares.
  EXPECT_EQ(site.placeName, "Ankeny");
}

TEST(IsOutsideStateTest, BoundsAreInclusive) {
  struct Case {
    int latitude;
    int longitude;
    bool outside;
  };
  // Latitudes 4500-5000 and longitudes 11600-12500 are inside, limits included. The comparison is
  // on the plain number, so 4499 is outside although 99 is no count of minutes. The pair 0, 0,
  // which heading rows carry, is outside too.
  const Case cases[] = {
      {4500, 11600, false}, {5000, 12500, false}, {4500, 12500, false},
      {4736, 12220, false}, {4499, 12000, true},  {4700, 12501, true},
      {5001, 12000, true},  {4700, 11599, true},  {0, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOutsideState(c.latitude, c.longitude), c.outside)
        << c.latitude << ", " << c.longitude;
  }
}

TEST(PlaceDisplayNameTest, RowsUnderHeadingsLoseTheirMark) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Only a leading dot triggers the trimming: then the dot, the blanks after it and the blanks at
  // the end go, so ".   " becomes empty. A heading keeps its '#', and a name without the dot keeps
  // its leading blanks.
  const Case cases[] = {
      {".   Bellingham", "Bellingham"},
      {".   Richardson, Lopez Is.", "Richardson, Lopez Is."},
      {".   Raymond, Willapa R.", "Raymond, Willapa R."},
      {".Tight", "Tight"},
      {".   Padded  ", "Padded"},
      {".   ", ""},
      {"Seattle,Madsn.St,Eliot.Ba", "Seattle,Madsn.St,Eliot.Ba"},
      {"#Haro Strait ...", "#Haro Strait ..."},
      {"  Leading blanks stay", "  Leading blanks stay"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceDisplayName(c.stored), c.shown) << '"' << c.stored << '"';
  }
}

TEST_F(PlaceDatabaseTest, LevelListsEndWithTheSpecialEntry) {
  // Seven inland regions have indices 0-6, and the coastal area follows them as region 7.
  EXPECT_EQ(LevelOneCount(), 8);
  EXPECT_EQ(RegionName(0), "Adams - Douglas");
  EXPECT_EQ(RegionName(6), "Whitman - Yakima");
  EXPECT_EQ(RegionName(7), "Coastal Area");

  // The count leaves out the special entry, which answers at the index equal to the count: 20 for
  // region 0, 10 for region 7.
  EXPECT_EQ(AreaCount(0), 20);
  EXPECT_EQ(AreaCount(7), 10);
  EXPECT_EQ(AreaName(0, 19), "Douglas M-W");
  EXPECT_EQ(AreaName(7, 9), "Columbia River area");
  EXPECT_EQ(AreaName(0, 20), " 'Special' Places");
  EXPECT_EQ(AreaName(7, 10), " 'Special' Places");
  EXPECT_TRUE(IsSpecialEntry(7, 10));
  EXPECT_TRUE(IsSpecialEntry(6, 9));
  EXPECT_FALSE(IsSpecialEntry(7, 9));

  EXPECT_EQ(PlaceCount(0, 0, places), 18);
  EXPECT_EQ(PlaceCount(7, 0, places), 12);
  EXPECT_EQ(PlaceName(7, 0, 7, places), "#Haro Strait ...");
  EXPECT_EQ(PlaceName(0, 1, 16, places), "Ritzville");

  EXPECT_EQ(PlaceCount(7, 10, places), 0);
  ASSERT_TRUE(AddSpecialPlace(places, "Home", 4600, 12000, 8));
  EXPECT_EQ(PlaceCount(7, 10, places), 1);
  // Region 3 has 18 areas, so 18 is its special entry. It shows the place added above because all
  // regions share one special-place table.
  EXPECT_EQ(PlaceCount(3, 18, places), 1);
  EXPECT_EQ(PlaceName(3, 18, 0, places), "Home");
}

TEST_F(PlaceDatabaseTest, LevelListsAnswerEmptyOutsideTheirRange) {
  struct Case {
    int region;
    int area;
    int place;
  };
  // The rows step just past each end: region 8 of 0-7, area 21 when 20 is the special entry, place
  // 18 of 0-17. In the last row the area is valid, but its list is empty.
  const Case cases[] = {
      {-1, 0, 0}, {8, 0, 0},  {0, -1, 0}, {0, 21, 0},
      {7, 11, 0}, {0, 0, 18}, {0, 0, -1}, {7, 10, 0},  // no special places
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(IsValidSelection(c.region, c.area, c.place, places))
        << c.region << "," << c.area << "," << c.place;
    EXPECT_TRUE(PlaceName(c.region, c.area, c.place, places).empty());
  }
  EXPECT_TRUE(RegionName(8).empty());
  // A count of 0 for a bad index means that a loop over it simply does not run.
  EXPECT_EQ(AreaCount(-1), 0);
  EXPECT_TRUE(AreaName(0, 21).empty());
  EXPECT_EQ(PlaceCount(0, 21, places), 0);
}

TEST(IsHeadingNameTest, OnlyHashRowsAreHeadings) {
  EXPECT_TRUE(IsHeadingName("#Haro Strait ..."));
  EXPECT_FALSE(IsHeadingName(".   Bellingham"));
  EXPECT_FALSE(IsHeadingName("Ankeny"));
  EXPECT_FALSE(IsHeadingName(""));
}

TEST_F(PlaceDatabaseTest, SpecialPlacesAreCheckedAndCapped) {
  struct Case {
    std::int16_t latitude;
    std::int16_t longitude;
    std::int16_t zone;
    bool accepted;
  };
  // The first two rows sit on the corners of the state's bounds and on the zone limits 5 and 10.
  // 4459 is one minute south of 4500, and zones 4 and 11 lie just outside.
  const Case cases[] = {
      {4500, 11600, 5, true},  {5000, 12500, 10, true}, {4459, 12000, 8, false},
      {4700, 12501, 8, false}, {4700, 12000, 4, false}, {4700, 12000, 11, false},
  };
  for (const Case& c : cases) {
    // A refused place must leave the count as it was, so each case is measured against the count
    // just before it.
    const int before = places.count;
    EXPECT_EQ(AddSpecialPlace(places, "Test", c.latitude, c.longitude, c.zone), c.accepted)
        << c.latitude << " " << c.longitude << " zone " << c.zone;
    EXPECT_EQ(places.count, before + (c.accepted ? 1 : 0));
  }
  // The two places accepted above would otherwise take up slots, and the filling loop would reach
  // the cap early.
  places = SpecialPlaceTable{};
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    ASSERT_TRUE(AddSpecialPlace(places, "Place " + std::to_string(i), 4700, 12000, 8));
  }
  EXPECT_FALSE(AddSpecialPlace(places, "One too many", 4700, 12000, 8));
  EXPECT_EQ(places.count, 21);
}

TEST_F(PlaceDatabaseTest, SpecialPlaceNamesAreCutToTwentyCharacters) {
  ASSERT_TRUE(AddSpecialPlace(places, "A very long place name indeed", 4700, 12000, 8));
  // The cut falls after exactly 20 characters, even inside a word, and the place is still
  // accepted.
  EXPECT_EQ(places.places[0].name, "A very long place na");
}

TEST_F(PlaceDatabaseTest, RemovingASpecialPlaceMovesTheLaterOnesUp) {
  ASSERT_TRUE(AddSpecialPlace(places, "First", 4700, 12000, 8));
  ASSERT_TRUE(AddSpecialPlace(places, "Second", 4701, 12001, 7));
  ASSERT_TRUE(AddSpecialPlace(places, "Third", 4702, 12002, 6));
  RemoveSpecialPlace(places, 0);
  ASSERT_EQ(places.count, 2);
  EXPECT_EQ(places.places[0].name, "Second");
  // The zones differ from place to place, so this shows that the whole entry moved up and not just
  // its name.
  EXPECT_EQ(places.places[0].timeZone, 7);
  EXPECT_EQ(places.places[1].name, "Third");
  // The slot freed at the end is cleared, so no second copy of "Third" remains beyond the count.
  EXPECT_TRUE(places.places[2].name.empty());
  RemoveSpecialPlace(places, 5);  // no such place: nothing changes
  EXPECT_EQ(places.count, 2);
}

}  // namespace
}  // namespace marshwick
