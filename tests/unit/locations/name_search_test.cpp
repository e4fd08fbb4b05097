#include "locations/name_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/machine.h"
#include "shell/banners.h"
#include "support/scripted_front_end.h"
#include "support/select_place.h"
#include "ui/pick_list.h"

namespace marshwick {
namespace {

using testing::AttrAt;
using testing::ScreenRow;
using testing::ScriptedFrontEnd;

std::vector<std::string> Lines(const std::vector<SearchResult>& results) {
  std::vector<std::string> lines;
  for (const SearchResult& r : results) lines.push_back(ResultLine(r));
  return lines;
}

TEST(Soundex, CodesOfNames) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"Ashcraft", "A226"},  // the H between S and C does not separate them
      {"Pfister", "P236"},   // P and F are one class and count once
      {"Seattle", "S340"},
      {"seattle", "S340"},
      {"Ray", "R000"},
      {"Mo", "M000"},
      {"Haro", "H600"},
      {"Tymczak", "T522"},
      {"Jackson", "J250"},
      {"Lloyd", "L300"},
      {"Gutierrez", "G362"},
      {"Haro Strait", "H623"},
      {"....................", ".000"},  // the untouched field: a code that no name has
      {"x", "X000"},
  };
  for (const Case& c : cases) {
    const std::optional<SoundexCode> code = SoundexOf(c.name);
    ASSERT_TRUE(code.has_value()) << c.name;
    EXPECT_EQ(code->View(), c.code) << c.name;
    EXPECT_EQ(code->text[4], '\0') << c.name;
  }
}

TEST(Soundex, NamesLongerThanThirtyCharactersHaveNoCode) {
  EXPECT_TRUE(SoundexOf(std::string(30, 'a')).has_value());
  EXPECT_FALSE(SoundexOf(std::string(31, 'a')).has_value());
  EXPECT_EQ(SoundexCode{}.View(), "?000");
}

TEST(Soundex, KeyDigitsArePrefixesOfTheCandidatesCode) {
  struct Case {
    const char* candidate;
    const char* key;
    bool alike;
  };
  const Case cases[] = {
      {"Seattle,Madsn.St,Eliot.Ba", "Seattle", true},
      {"Steilacoom", "Seattle", true},  // S342 begins with S34
      {"Stella", "Seattle", true},
      {"Spokane", "Seattle", false},
      {"Rainier", "Ray", true},  // R000 matches every name beginning with R
      {"rainier", "Ray", true},
      {"Tacoma", "Ray", false},
      {"#San Juan Channel ...", "Sun", true},  // compared from the first letter
      {"#San Juan Channel ...", "Sanjuan", true},
      {".   Bellingham", "bellingham", true},
      {".   Bellingham", "Bell", true},
      {".   Bellingham", "Belt", false},
      {"....", "....", false},              // no letter at all
      {"Bellingham", "Bellinghamm", true},  // three equal digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundsLike(c.candidate, *SoundexOf(c.key)), c.alike) << c.candidate << " / " << c.key;
  }
}

TEST(NameSearch, FindsNarrowsAndCutsAsTheListNeeds) {
  struct Case {
    const char* typed;
    std::size_t found;                // before narrowing
    std::size_t narrowed;             // the count the narrowing stops at
    std::vector<std::string> listed;  // lines the list holds (after the cut), in order
  };
  const Case cases[] = {
      {"Seattle",
       11,
       11,
       {"Stella, Cowlitz O-Y", "South Elma, Grays Harbor S-W", "Seattle, King S-S",
        "Stillwater, King S-S", "South Hill, Pierce S-T", "Steilacoom, Pierce S-T",
        "Swede Hill, Pierce S-T", "Staley, Whitman P-S", "Steilacoom, Puget Sound, north",
        "Seattle,Madsn.St,Eliot.Ba, Puget Sound, south", "Stella, Columbia River area"}},
      // Narrowing by 'a' stops at 23 in the middle of the list: the coastal names after it
      // were never compared.
      {"Ray",
       113,
       23,
       {"Ralston, Adams M-R",
        "Rayville, Grays Harbor N-R",
        "Raeco, King P-R",
        "Ragnar, King P-R",
        "Rainier Beach, King P-R",
        "Rainier Valley, King P-R",
        "Ravenna, King P-R",
        "Ravensdale, King P-R",
        "Randle, Lewis N-W",
        "Raymond, Pacific O-W",
        "Rahm, Spokane P-S",
        "Rainier, Thurston N-Y",
        "Risbeck, Whitman P-S",
        "Robinson, Whitman P-S",
        "Rosalia, Whitman P-S",
        "Rimrock, Yakima P-S",
        "Rupple, Yakima P-S",
        ".   Richardson, Lopez Is., Rosario Strait,north",
        ".   Roche Hrb,San Juan Is, Rosario Strait,north",
        "Reservation Bay,Fidalgo I, Rosario Strait,south",
        "Rosario, E Snd, Orcas Is., Rosario Strait,south",
        "Rocky Point, Eld Inlet, Puget Sound, north",
        ".   Raymond, Willapa R., Grayland area"}},
      {"....................", 0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSoundAlikes(*SoundexOf(c.typed)).size(), c.found) << c.typed;
    NameSearchResults search = SearchNames(c.typed);
    EXPECT_EQ(search.countAfterNarrowing, c.narrowed) << c.typed;
    KeepLastResults(search.results);
    EXPECT_EQ(Lines(search.results), c.listed) << c.typed;
  }
}

TEST(NameSearch, MoKeepsTheLast23Of44) {
  NameSearchResults search = SearchNames("Mo");
  EXPECT_EQ(FindSoundAlikes(*SoundexOf("Mo")).size(), 194u);
  EXPECT_EQ(search.countAfterNarrowing, 44u);
  EXPECT_EQ(ResultLine(search.results.front()), "Moody, Adams M-R");
  KeepLastResults(search.results);
  ASSERT_EQ(search.results.size(), 23u);
  EXPECT_EQ(ResultLine(search.results.front()), "Mossyrock, Lewis E-M");  // 22nd of the 44
  EXPECT_EQ(ResultLine(search.results.back()), "Moxee City, Yakima G-O");
}

TEST(NameSearch, CaseMattersOnlyToTheNarrowing) {
  // The code ignores case, so the same names are found ...
  EXPECT_EQ(Lines(SearchNames("seattle").results), Lines(SearchNames("Seattle").results));
  EXPECT_EQ(FindSoundAlikes(*SoundexOf("rAY")).size(), 113u);
  // ... but no R name has a capital A second, so narrowing removes from the front until the
  // last 23 found are left.
  const std::vector<SearchResult> all = FindSoundAlikes(*SoundexOf("Ray"));
  const std::vector<SearchResult> last(all.end() - 23, all.end());
  NameSearchResults upper = SearchNames("rAY");
  EXPECT_EQ(upper.countAfterNarrowing, 23u);
  EXPECT_EQ(Lines(upper.results), Lines(last));
  EXPECT_NE(Lines(upper.results), Lines(SearchNames("Ray").results));
}

TEST(NameSearch, ResultsKeepTheirIndicesAndCodes) {
  const NameSearchResults search = SearchNames("Haro");
  bool sawHeading = false;
  for (const SearchResult& r : search.results) {
    EXPECT_EQ(PlaceName(r.regionIndex, r.areaIndex, r.placeIndex, SpecialPlaceTable{}), r.name);
    EXPECT_EQ(r.code.Letter(), 'H') << r.name;
    if (r.name == "#Haro Strait ...") {
      sawHeading = true;
      EXPECT_EQ(r.regionIndex, 7);
      EXPECT_EQ(r.areaIndex, 0);
      EXPECT_EQ(r.placeIndex, 7);
      EXPECT_EQ(r.code.View(), "H623");
    }
  }
  EXPECT_TRUE(sawHeading);
}

// ---- The dialogue, key by key ----

class SearchDialogueTest : public ::testing::Test {
 protected:
  // Runs the dialogue on the test's site, drawing the banners of it.
  void Search() {
    SearchByName(site, [this] { DrawPlaceDateBanners(site, PredictionDateState{}); });
  }

  // After the dialogue: every window and list closed.
  static void ExpectAllClosed() {
    EXPECT_EQ(OpenWindowCount(), 0);
    for (int slot = 0; slot < kPickListSlots; ++slot) {
      EXPECT_EQ(PickListRecord(slot).itemCount, 0) << slot;
    }
  }
  static bool BannersDrawn() { return ScreenRow(2).find("Predictions for") != std::string::npos; }

  CurrentSite site = testing::SiteAt(0, 1, 16);  // Ritzville
  ScriptedFrontEnd fe;
};

TEST_F(SearchDialogueTest, TheFieldAsksForAName) {
  fe.Look([] {
    EXPECT_EQ(ScreenRow(11, 10, 1), "\xD5");  // box style 2
    EXPECT_EQ(ScreenRow(12, 12, 35), "Please input a name for searching: ");
    EXPECT_EQ(ScreenRow(12, 47, 20), "....................");
    EXPECT_EQ(AttrAt(12, 47), 0x4E);
    EXPECT_EQ(AttrAt(12, 12), 0x70);
    EXPECT_EQ(AttrAt(11, 10), 0x3F);
  });
  fe.Key(27);
  Search();
  ExpectAllClosed();
  EXPECT_FALSE(BannersDrawn());  // Escape here ends without the banners
  EXPECT_EQ(site.placeName, "Ritzville");
}

TEST_F(SearchDialogueTest, ChoosingAResultMakesItTheSite) {
  struct Case {
    const char* typed;
    char letter;
    int region, area, place;
    const char* banner;  // the place as the banner shows it
  };
  const Case cases[] = {
      {"Seattle", 'J', 7, 4, 6, "Seattle,Madsn.St,Eliot.Ba"},
      {"Seattle", 'c', 2, 10, 3, "Seattle"},  // lower case letters choose too
      {"Ray", 'W', 7, 8, 8, "Raymond, Willapa R."},
      {"seattle", 'B', 1, 10, 4, "South Elma"},
  };
  for (const Case& c : cases) {
    site = testing::SiteAt(0, 1, 16);
    ScriptedFrontEnd run;
    run.Type(c.typed).Key(13).Key(c.letter);
    Search();
    EXPECT_EQ(site.regionIndex, c.region) << c.typed << " " << c.letter;
    EXPECT_EQ(site.areaIndex, c.area) << c.typed << " " << c.letter;
    EXPECT_EQ(site.placeIndex, c.place) << c.typed << " " << c.letter;
    EXPECT_NE(ScreenRow(2).find(std::string("Predictions for ") + c.banner), std::string::npos)
        << ScreenRow(2);
    ExpectAllClosed();
  }
}

TEST_F(SearchDialogueTest, TheListShowsNamesWithTheirAreas) {
  fe.Type("Seattle").Key(13).Look([] {
    EXPECT_NE(ScreenRow(0, 20).find(" ENT keeps ESC exits "), std::string::npos);
    EXPECT_EQ(ScreenRow(1, 21, 23), " A. Stella, Cowlitz O-Y");
    EXPECT_EQ(ScreenRow(10, 21, 49), " J. Seattle,Madsn.St,Eliot.Ba, Puget Sound, south");
    EXPECT_EQ(ScreenRow(12, 20, 1), "\xC0");  // 11 items: the bottom border on row 12
    EXPECT_EQ(ScreenRow(12).find("More!"), std::string::npos);
    EXPECT_EQ(AttrAt(1, 21), 0x4E);  // item 0 highlighted
    EXPECT_EQ(AttrAt(2, 21), 0x70);
    EXPECT_EQ(AttrAt(0, 20), 0x3F);
  });
  fe.Key(27);
  Search();
  EXPECT_EQ(site.placeName, "Ritzville");  // Escape on the list changes nothing ...
  EXPECT_TRUE(BannersDrawn());             // ... but the banners are drawn again
  ExpectAllClosed();
}

TEST_F(SearchDialogueTest, MoreIsShownWhenTheNarrowingLeftMoreThan23) {
  struct Case {
    const char* typed;
    bool more;
    const char* first;
  };
  const Case cases[] = {
      {"Mo", true, " A. Mossyrock, Lewis E-M"},
      {"Ray", false, " A. Ralston, Adams M-R"},
      {"R", true, " A. Rosburg, Wahkiakum"},  // one letter: nothing to narrow by
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd run;
    run.Type(c.typed).Key(13).Look([&c] {
      EXPECT_EQ(ScreenRow(1, 21, static_cast<int>(std::string(c.first).size())), c.first)
          << c.typed;
      EXPECT_EQ(ScreenRow(24, 20, 1), "\xC0") << c.typed;  // 23 items fill rows 0-24
      EXPECT_EQ(ScreenRow(24).find(" More! ") != std::string::npos, c.more) << c.typed;
    });
    run.Key(27);
    Search();
    ExpectAllClosed();
  }
}

TEST_F(SearchDialogueTest, AHeadingIsListedButCannotBeChosen) {
  // "#Haro Strait ..." is item V: shown without its '#', its letter does nothing.
  fe.Type("Haro").Key(13).Look(
      [] { EXPECT_EQ(ScreenRow(22, 21, 41), " V. Haro Strait ..., Rosario Strait,north"); });
  fe.Key('V').Extended(72).Extended(72).Key(13);  // Up twice from item 0: W, then past V to U
  Search();
  EXPECT_EQ(site.placeName, "Harwood");  // item U, "Harwood, Yakima G-O"
  ExpectAllClosed();
}

TEST_F(SearchDialogueTest, NothingToChooseGivesTheSorryMessage) {
  struct Case {
    std::vector<int> keys;
    const char* what;
  };
  const Case cases[] = {
      {{13}, "the untouched dots"},
      {{'H', 'a', 'r', 'o', ' ', 'S', 't', 'r', 'a', 'i', 't', 13}, "a heading alone"},
      {{8, 13}, "an empty name"},
  };
  for (const Case& c : cases) {
    ScriptedFrontEnd run;
    for (int k : c.keys) run.Key(k);
    bool shown = false;
    run.Look([&shown] {
      shown = ScreenRow(12).find(" Sorry, none of the databased selections are similar. ") !=
              std::string::npos;
      EXPECT_EQ(OpenWindowCount(), 1);  // the message box alone
    });
    run.Key('x');
    Search();
    EXPECT_TRUE(shown) << c.what;
    EXPECT_EQ(site.placeName, "Ritzville") << c.what;
    EXPECT_FALSE(BannersDrawn()) << c.what;
    ExpectAllClosed();
  }
}

}  // namespace
}  // namespace marshwick
