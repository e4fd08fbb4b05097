#include "locations/special_places_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/machine.h"
#include "support/scripted_front_end.h"
#include "support/select_place.h"
#include "ui/pick_list.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;

TEST(AddMinutes, KeepsTheMinutesWithin0To59) {
  struct Case {
    int coordinate, sign;
    double minutes;
    int expected;
  };
  const Case cases[] = {
      {4736, -1, 8.6887, 4727},      // 10 miles south: 8.69 minutes rounded to 9
      {4736, +1, 26.0661, 4802},     // 30 miles north: 62 minutes carry into a degree
      {4736, -1, 43.4435, 4653},     // 50 miles south: a degree borrowed as 60 minutes
      {4736, +1, 0.0, 4736},         // no distance north ...
      {4736, -1, 0.0, 4736},         // ... nor south
      {4700, -1, 1.0, 4659},         // borrow from whole degrees
      {4759, +1, 1.0, 4800},         // carry onto whole degrees
      {4736, +1, 8.5, 4745},         // halves round up
      {4736, +1, 8.49, 4744},        // less than half rounds down
      {4736, +1, 125.0, 4941},       // 2 whole degrees first, then 5 minutes
      {12220, -1, 59.5, 12120},      // 60 minutes are one degree
      {12220, -1, 38.6564, 12141},   // 30 miles east at 47 36'
      {12220, +1, 128.8547, 12429},  // 100 miles west at 47 36'
      {4750, +1, 50.0, 4840},        // minutes parts adding up to 100 still carry one degree
      {12250, +1, 59.4, 12349},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddMinutes(c.coordinate, c.sign, c.minutes), c.expected)
        << c.coordinate << " " << c.sign << " " << c.minutes;
  }
}

// The texts of the message boxes, to know which one is showing.
constexpr char kAddFirst[] = "Type 'A' to add a fishin hole. Anything else leaves.";
constexpr char kChoice[] = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
constexpr char kFull[] = "Sorry, selections are limited to 21 maximum.";
constexpr char kNoneToRemove[] = "Sorry, there are no places to be removed!";
constexpr char kAnother[] = "Care to add another? Y/n:";
constexpr char kDeleteAnother[] = "Care to DELETE another? y/N:";
constexpr char kOutOfState[] = "\xB5Sorry, That's too far out of state.\xC6";

bool Showing(const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (ScreenRow(row).find(text) != std::string::npos) return true;
  }
  return false;
}

class EditorTest : public ::testing::Test {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < places.count; ++i) names.push_back(places.places[i].name);
    return names;
  }
  void Select(int region, int area, int place) {
    site = testing::SiteAt(region, area, place, places);
  }
  void Edit() { EditSpecialPlaces(places, site); }

  static void ExpectAllClosed() {
    EXPECT_EQ(OpenWindowCount(), 0);
    for (int slot = 0; slot < kPickListSlots; ++slot) {
      EXPECT_EQ(PickListRecord(slot).itemCount, 0) << slot;
    }
  }
  void AddPlaces(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(AddSpecialPlace(places, "Hole " + std::to_string(i), 4700, 12200, 8));
    }
  }

  SpecialPlaceTable places;
  CurrentSite site = testing::SiteAt(7, 4, 6);  // Seattle: 47 36' N, 122 20' W
  ScriptedFrontEnd fe;
};

// From no places: 'A', the name, miles, and then no other place and quit.
TEST_F(EditorTest, MilesFromTheCurrentPlaceGiveTheNewPosition) {
  struct Case {
    const char* miles;  // north-south distance and key, east-west distance and key
    int latitude, longitude;
  };
  const Case cases[] = {
      {"10\rS0\rW", 4727, 12220},       {"30\rN0\rE", 4802, 12220},
      {"50\rs0\rw", 4653, 12220},       {"0\rN0\rE", 4736, 12220},
      {"\rn\rw", 4736, 12220},                                        // Enter keeps the default 0
      {"0\rN10\rW", 4736, 12233},       {"30\rN10\rE", 4802, 12207},  // the new latitude's cosine
      {"0\rS30\re", 4736, 12141},       {"0\rN100\rW", 4736, 12429},
      {"127\rx\x32N0\rW", 4926, 12220},  // keys other than the two directions are ignored
  };
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    ScriptedFrontEnd run;
    run.Type("A").Type("Cabin\r").Type("y").Type(c.miles).Type("nq");
    Edit();
    ASSERT_EQ(places.count, 1) << c.miles;
    const SpecialPlace& place = places.places[0];
    EXPECT_EQ(place.name, "Cabin");
    EXPECT_EQ(place.latitude, c.latitude) << c.miles;
    EXPECT_EQ(place.longitude, c.longitude) << c.miles;
    EXPECT_EQ(place.timeZone, 8);
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, MilesFromASpecialPlaceKeepItsZone) {
  ASSERT_TRUE(AddSpecialPlace(places, "Far East", 4640, 11705, 6));
  Select(7, 10, 0);
  fe.Type("a").Type("Camp\r").Type("\r").Type("0\rN0\rW").Type("nq");
  Edit();
  ASSERT_EQ(places.count, 2);
  EXPECT_EQ(places.places[1].latitude, 4640);
  EXPECT_EQ(places.places[1].longitude, 11705);
  EXPECT_EQ(places.places[1].timeZone, 6);
  EXPECT_EQ(site.placeName, "Far East");
}

TEST_F(EditorTest, TheMilesPromptNamesBothPlaces) {
  fe.Type("A").Type("Cabin\r").Look(
      [] { EXPECT_TRUE(Showing("Will input be in miles from Seattle,Madsn.St,Eliot.Ba [Y/n]?")); });
  fe.Type("y").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 51), "Cabin is 0   miles N/S of Seattle,Madsn.St,Eliot.Ba");
    EXPECT_EQ(AttrAt(12, 31), 0x6F);
    EXPECT_EQ(AttrAt(12, 21), 0x6F);
  });
  fe.Type("5\rN").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 51), "Cabin is 0   miles E/W of Seattle,Madsn.St,Eliot.Ba");
  });
  fe.Key(27).Type("q");
  Edit();
  EXPECT_EQ(places.count, 0);
  ExpectAllClosed();
}

TEST_F(EditorTest, ACoastalRowUnderAHeadingIsNamedWithoutItsFullStop) {
  Select(7, 1, 11);  // ".   Bellingham"
  fe.Type("A").Type("Cove\r").Look(
      [] { EXPECT_TRUE(Showing("Will input be in miles from Bellingham [Y/n]?")); });
  fe.Type("y").Look([] { EXPECT_TRUE(Showing("Cove is 0   miles N/S of Bellingham")); });
  fe.Key(27).Type("q");
  Edit();
}

TEST_F(EditorTest, TypedCoordinates) {
  struct Case {
    const char* keys;  // zone, latitude degrees and minutes, longitude degrees and minutes
    int latitude, longitude, zone;
  };
  const Case cases[] = {
      {"7\r46\r15\r118\r5\r", 4615, 11805, 7},
      {"\r\r\r\r\r", 4730, 12030, 5},  // the defaults
      {"10\r45\r0\r125\r0\r", 4500, 12500, 10},
      {"4\r11\r8\r51\r48\r60\r44\r99\r124\r30\r", 4844, 12430, 8},  // out of range: keyed again
  };
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    ScriptedFrontEnd run;
    run.Type("A").Type("Lake\r").Type("N").Type(c.keys).Type("nq");
    Edit();
    ASSERT_EQ(places.count, 1) << c.keys;
    EXPECT_EQ(places.places[0].latitude, c.latitude) << c.keys;
    EXPECT_EQ(places.places[0].longitude, c.longitude) << c.keys;
    EXPECT_EQ(places.places[0].timeZone, c.zone) << c.keys;
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, TheTypedPromptsAndTheirFields) {
  // Each prompt from interior column 1, its field at interior column 54 (screen 65).
  fe.Type("A").Type("Lake\r").Type("n").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 42), "Please input the Time Zone for this area :");
    EXPECT_EQ(ScreenRow(12, 65, 3), "5  ");
  });
  fe.Type("\r").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 51), "Please input the whole number DEGREES of Latitude :");
    EXPECT_EQ(ScreenRow(12, 65, 3), "47 ");
  });
  fe.Type("\r").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 51), "Please input the whole number MINUTES of Latitude :");
    EXPECT_EQ(ScreenRow(12, 65, 3), "30 ");
  });
  fe.Type("\r").Look([] {
    EXPECT_EQ(ScreenRow(12, 12, 52), "Please input the whole number DEGREES of Longitude :");
    EXPECT_EQ(ScreenRow(12, 65, 3), "120");
  });
  fe.Type("\r").Look([] {
    // The interior was blanked: nothing of the wider degrees field is left.
    EXPECT_EQ(ScreenRow(12, 12, 52), "Please input the whole number MINUTES of Longitude :");
    EXPECT_EQ(ScreenRow(12, 65, 3), "30 ");
  });
  fe.Key(27).Type("q");
  Edit();
  EXPECT_EQ(places.count, 0);
}

TEST_F(EditorTest, PlacesOutsideTheStateAreRefused) {
  struct Case {
    const char* entry;
  };
  const Case cases[] = {
      {"N8\r50\r30\r120\r30\r"},  // typed 50 30' N
      {"y999\rN0\rW"},            // far north of Seattle
      {"y0\rN200\rW"},            // far west
  };
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    ScriptedFrontEnd run;
    bool refused = false;
    run.Type("A").Type("Peak\r").Type(c.entry).Look(
        [&refused] { refused = ScreenRow(13).find(kOutOfState) != std::string::npos; });
    run.Type(" ").Look([] { EXPECT_TRUE(Showing(kChoice)); }).Type("q");
    Edit();
    EXPECT_TRUE(refused) << c.entry;
    EXPECT_EQ(places.count, 0) << c.entry;
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, EscapeDiscardsOnlyTheEntryInProgress) {
  struct Case {
    const char* entry;  // the second place's keys, ending in Escape
  };
  const Case cases[] = {
      {"\x1b"},                        // at the name
      {"Two\ry\x1b"},                  // at the north-south distance
      {"Two\ry5\r\x1b"},               // at the north-south key
      {"Two\ry5\rN\x1b"},              // at the east-west distance
      {"Two\ry5\rN5\r\x1b"},           // at the east-west key
      {"Two\rn\x1b"},                  // at the time zone
      {"Two\rn8\r47\r30\r120\r\x1b"},  // at the last minutes
  };
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    ScriptedFrontEnd run;
    run.Type("A").Type("One\ry0\rN0\rW").Type("y").Type(c.entry).Type("q");
    Edit();
    EXPECT_EQ(Names(), std::vector<std::string>{"One"}) << c.entry;
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, AnUntouchedNameIsTheTwentyDots) {
  fe.Type("A").Type("\r").Type("y0\rN0\rW").Type("nq");
  Edit();
  EXPECT_EQ(Names(), std::vector<std::string>{"...................."});
}

TEST_F(EditorTest, TheLocationsListFollowsTheTable) {
  AddPlaces(2);
  fe.Look([] {
    EXPECT_NE(ScreenRow(1, 20).find("Locations"), std::string::npos);
    EXPECT_EQ(ScreenRow(2, 21, 10), " A. Hole 0");
    EXPECT_EQ(ScreenRow(3, 21, 10), " B. Hole 1");
    EXPECT_EQ(ScreenRow(1, 20, 1), "\xD5");  // box style 2
    EXPECT_EQ(AttrAt(1, 20), 0x3F);
    EXPECT_EQ(AttrAt(3, 21), 0x70);
    EXPECT_TRUE(Showing(kChoice));
  });
  fe.Type("A").Type("Pond\ry0\rN0\rW").Look([] {
    EXPECT_EQ(ScreenRow(4, 21, 8), " C. Pond");  // rebuilt before the question
    EXPECT_TRUE(Showing(kAnother));
  });
  fe.Type("y").Type("Bay\ry").Key(27).Type("x").Look([] {
    EXPECT_TRUE(Showing(kChoice));  // any other key asks again
  });
  fe.Key(13);  // Enter quits
  Edit();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Hole 0", "Hole 1", "Pond"}));
  ExpectAllClosed();
}

TEST_F(EditorTest, AnyKeyButNAddsAnother) {
  fe.Type("A").Type("One\ry0\rN0\rW").Type("\r").Type("Two\r\r0\rS0\rE").Type("N").Key(27);
  Edit();
  EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(EditorTest, WithNoPlacesOnlyAStartsTheEditor) {
  struct Case {
    const char* keys;
    int count;
  };
  const Case cases[] = {{"x", 0}, {"\r", 0}, {"\x1b", 0}, {"aKnoll\ry0\rN0\rWnq", 1}};
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    ScriptedFrontEnd run;
    bool asked = false;
    run.Look([&asked] { asked = Showing(kAddFirst); }).Type(c.keys);
    Edit();
    EXPECT_TRUE(asked) << c.keys;
    EXPECT_EQ(places.count, c.count) << c.keys;
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, TheTableHoldsAtMost21) {
  AddPlaces(20);
  // The 21st is added without asking for another; a 22nd is refused.
  fe.Type("A").Type("Last\ry0\rN0\rW").Look([] {
    EXPECT_FALSE(Showing(kAnother));
    EXPECT_TRUE(Showing(kChoice));
  });
  fe.Type("A").Look([] { EXPECT_TRUE(Showing(kFull)); }).Type(" ").Type("q");
  Edit();
  ASSERT_EQ(places.count, 21);
  EXPECT_EQ(places.places[20].name, "Last");
  ExpectAllClosed();
}

TEST_F(EditorTest, DeletingPlaces) {
  struct Case {
    int before;
    const char* keys;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {3,
       "Db"
       "\r"
       "q",
       {"Hole 0", "Hole 2"}},  // the rest move up
      {3,
       "DbyA\r"
       "q",
       {"Hole 2"}},  // y deletes another
      {3,
       "Dd\x1b"
       "q",
       {"Hole 0", "Hole 1", "Hole 2"}},  // no item D; Escape at the list
      {3,
       "D\x1b"
       "q",
       {"Hole 0", "Hole 1", "Hole 2"}},
      {1,
       "Da"
       "q",
       {}},  // the only one: no question, no list
  };
  for (const Case& c : cases) {
    places = SpecialPlaceTable{};
    AddPlaces(c.before);
    ScriptedFrontEnd run;
    run.Type(c.keys);
    Edit();
    EXPECT_EQ(Names(), c.left) << c.keys;
    ExpectAllClosed();
  }
}

TEST_F(EditorTest, DeletingTheOnlyPlaceLeavesNoList) {
  AddPlaces(1);
  Select(7, 10, 0);
  fe.Type("D").Look([] { EXPECT_EQ(ScreenRow(2, 21, 10), " A. Hole 0"); });
  fe.Type("A").Look([] {
    EXPECT_FALSE(Showing(kDeleteAnother));
    EXPECT_TRUE(Showing(kChoice));
    EXPECT_FALSE(Showing("Locations"));
    EXPECT_EQ(OpenWindowCount(), 1);  // the question alone
  });
  fe.Type("D").Look([] { EXPECT_TRUE(Showing(kNoneToRemove)); }).Type(" ").Type("q");
  Edit();
  EXPECT_EQ(places.count, 0);
  EXPECT_EQ(PlaceCount(7, 10, places), 0);
  // The site keeps the place it had.
  EXPECT_EQ(site.placeName, "Hole 0");
  EXPECT_EQ(site.latitude, 4700);
  ExpectAllClosed();
}

}  // namespace
}  // namespace marshwick
