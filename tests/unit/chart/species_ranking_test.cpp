#include "chart/species_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_clock.h"
#include "chart/chart_state.h"
#include "cli/chart_commands.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "support/chart_fixture.h"
#include "support/default_zone.h"

namespace marshwick {
namespace {

const SpeciesSeason& Species(const std::string& name) {
  for (const SpeciesSeason& s : SpeciesSeasons) {
    if (name == s.name) return s;
  }
  ADD_FAILURE() << "no species " << name;
  return SpeciesSeasons[0];
}

TEST(SpeciesSeasons, HoldEightFreshwaterAndTenSaltwaterRowsWithDaysAscending) {
  EXPECT_STREQ(SpeciesSeasons[0].name, "Catfish");
  EXPECT_STREQ(SpeciesSeasons[7].name, "White Bass");
  EXPECT_STREQ(SpeciesSeasons[8].name, "Speckled Trout");
  EXPECT_STREQ(SpeciesSeasons[17].name, "Tarpon");
  for (const SpeciesSeason& s : SpeciesSeasons) {
    EXPECT_LE(std::string(s.name).size(), 17U) << s.name;
    EXPECT_EQ(s.points.front().day, 0) << s.name;
    EXPECT_EQ(s.points.back().day, 365) << s.name;
    for (std::size_t i = 1; i < s.points.size(); ++i) {
      EXPECT_LE(s.points[i - 1].day, s.points[i].day) << s.name << " point " << i;
    }
  }
}

TEST(SeasonScore, RunsAlongTheSlopeOfThePointBefore) {
  struct Case {
    const char* species;
    int day;
    int score;
  };
  const Case cases[] = {
      {"Crappie", 50, 10 + 13 * 13 / 4},  // rising: 13 units per 4 days from day 37
      {"Crappie", 37, 10},                // a point's own day still runs from the point before
      {"Crappie", 38, 10 + 13 / 4},
      {"Striped Bass", 3, 79},  // falling 2 per 4 days: -6 / 4 truncates to -1
      {"Walleye", 151, 1},      // day 133: 5 + trunc(18 * -1 / 4)
      {"Walleye", 152, 2},      // the last of the three points on day 151
      {"Walleye", 300, 2},
      {"Walleye", 304, 3},  // day 300 rising 1 per 4 days
      {"Catfish", 309, 1},  // falling 1 a day from 100 on day 210
      {"Catfish", 310, 0},
      {"Catfish", 311, 0},  // below 0 shows 0
      {"Catfish", 312, 0},
      {"Catfish", 313, 2},
      {"Trout", 365, 51},  // day 332 falling 3 per 4 days
      {"Trout", 366, 50},  // past every point: the last point
      {"Walleye", 365, 18},
      {"Walleye", 366, 25},
      {"Redfish", 2, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeasonScore(Species(c.species), c.day), c.score) << c.species << " day " << c.day;
  }
}

std::vector<std::string> Names(const std::vector<RankingEntry>& ranking) {
  std::vector<std::string> names;
  for (const RankingEntry& e : ranking) names.push_back(e.name);
  return names;
}

TEST(RankSpeciesScores, SortsHighestFirstAndKeepsTableOrderForEqualScores) {
  // Day 366: the last points. Catfish, Sunfish and White Bass all have 2.
  const std::vector<RankingEntry> fresh = RankSpeciesScores(ChartView::kFreshwaterRanking, 366);
  EXPECT_EQ(Names(fresh),
            (std::vector<std::string>{"Striped Bass", "Trout", "Walleye", "Crappie",
                                      "Largemouth Bass", "Catfish", "Sunfish", "White Bass"}));
  std::vector<int> scores;
  for (const RankingEntry& e : fresh) scores.push_back(e.score);
  EXPECT_EQ(scores, (std::vector<int>{90, 50, 25, 10, 5, 2, 2, 2}));

  // Any state but 0 ranks the ten saltwater species; the five at 0 keep table order.
  const std::vector<RankingEntry> salt = RankSpeciesScores(ChartView::kSaltwaterRanking, 366);
  EXPECT_EQ(Names(salt), (std::vector<std::string>{"Sheepshead", "Flounder", "Speckled Trout",
                                                   "Redfish", "Black Drum", "Croaker", "Pompano",
                                                   "Spanish Mackerel", "Sailfish", "Tarpon"}));
  EXPECT_EQ(RankSpeciesScores(ChartView::kTide, 200).size(), 10U);
}

TEST(RankSpeciesScores, MatchesEachSpeciesScoreOnEveryDay) {
  for (const ChartView state : {ChartView::kFreshwaterRanking, ChartView::kSaltwaterRanking}) {
    for (int day = 2; day <= 366; ++day) {
      const std::vector<RankingEntry> ranking = RankSpeciesScores(state, day);
      for (std::size_t i = 0; i < ranking.size(); ++i) {
        EXPECT_EQ(ranking[i].score, SeasonScore(Species(ranking[i].name), day));
        EXPECT_GE(ranking[i].score, 0);
        if (i > 0) {
          EXPECT_GE(ranking[i - 1].score, ranking[i].score) << day;
        }
      }
    }
  }
}

// The ranking day of a chart comes from the reading of its last column.
class RankingDayTest : public ::testing::Test {
 protected:
  static int ChartRankingDay(int month, int day) {
    const std::int32_t last =
        ColumnClock(ChartStartClock(PREDICTION_YEAR, month, day), CHART_LAST_COLUMN);
    return RankingDay(ReadColumnClock(last).dayOfYear);
  }

  static std::string Ranking(std::vector<std::string> args, int& status, std::string& err) {
    std::ostringstream out;
    std::ostringstream errors;
    status = cli::RunRankingCommand(std::move(args), out, errors);
    err = errors.str();
    return out.str();
  }

 private:
  testing::DefaultZone zone_;
};

TEST_F(RankingDayTest, IsTheChosenDayOfTheYearPlusThree) {
  struct Case {
    int month, day, rankingDay;
  };
  const Case cases[] = {
      {0, 1, 4}, {5, 15, 169}, {11, 28, 365}, {11, 29, 366}, {11, 30, 2}, {11, 31, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChartRankingDay(c.month, c.day), c.rankingDay) << c.month + 1 << "-" << c.day;
  }
}

TEST_F(RankingDayTest, CommandPrintsTheRankingOfTheChart) {
  int status = 0;
  std::string err;
  // 29 December ranks on day 366, the last points.
  EXPECT_EQ(Ranking({"--date", "12-29", "--state", "0", "--csv"}, status, err),
            "species,score\nStriped Bass,90\nTrout,50\nWalleye,25\nCrappie,10\n"
            "Largemouth Bass,5\nCatfish,2\nSunfish,2\nWhite Bass,2\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");
  const std::string table = Ranking({"--date", "12-29", "--state", "0"}, status, err);
  EXPECT_EQ(table.substr(0, table.find('\n', table.find('\n') + 1) + 1),
            "species                   score\nStriped Bass              90\n");

  // 30 December's chart ends in the next year: day 2.
  std::string expected = "species,score\n";
  for (const RankingEntry& e : RankSpeciesScores(ChartView::kSaltwaterRanking, 2)) {
    expected += e.name + "," + std::to_string(e.score) + "\n";
  }
  EXPECT_EQ(Ranking({"--state", "2", "--date", "12-30", "--csv"}, status, err), expected);
  EXPECT_EQ(status, 0);
}

TEST_F(RankingDayTest, CommandRejectsBadArguments) {
  const std::vector<std::vector<std::string>> bad = {
      {"--date", "12-29"},
      {"--state", "0"},
      {"--date", "12-29", "--state", "1"},
      {"--date", "12-29", "--state"},
      {"--date", "02-29", "--state", "0"},
      {"--date", "13-01", "--state", "0"},
      {"--date", "1229", "--state", "0"},
      {"--date", "12-29", "--state", "0", "--csv", "--json"},
      {"--date", "12-29", "--state", "0", "--state", "0"},
  };
  for (const auto& args : bad) {
    int status = 0;
    std::string err;
    EXPECT_EQ(Ranking(args, status, err), "");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// The list and leader lines as drawn beside the Best scale, on a fresh screen in the state
// the scales leave: light green, the 8 x 8 font, the empty black fill, XOR.
class RankSpeciesDrawingTest : public testing::ChartTest {
 protected:
  void SetUp() override { platform::ResetPc(); }
  void TearDown() override {
    platform::Pc().graphics.Close();
    platform::ResetPc();
  }

  // Opens the adapter of a display mode and draws the ranking of a state and day.
  platform::Graphics& Draw(int mode, int state, int lastDayOfYear,
                           void (*before)(platform::Graphics&) = nullptr) {
    namespace gfx = platform::gfx;
    platform::Graphics& g = platform::Pc().graphics;
    const platform::GraphicsAdapter adapters[] = {platform::GraphicsAdapter::kCga,
                                                  platform::GraphicsAdapter::kEga,
                                                  platform::GraphicsAdapter::kVga};
    g.SetAdapter(adapters[mode]);
    g.RegisterDriver(mode == 0 ? gfx::kCgaDriver : gfx::kEgaVgaDriver);
    g.Open();
    EXPECT_EQ(g.Result(), gfx::kOk);
    chart.DisplayMode = mode;
    chart.DisplayState = static_cast<ChartView>(state);
    chart.pixelsPerUnit = static_cast<float>(chart.Layout().scaleHeight / 100.0);
    chart.LastColumnReading.dayOfYear = lastDayOfYear;
    g.SetColour(gfx::kLightGreen);
    g.SetFillStyle(gfx::kEmptyFill, gfx::kBlack);
    g.SetTextJustify(gfx::kCentreText, gfx::kTopText);
    g.SetWriteMode(gfx::kXorPut);
    if (before != nullptr) before(g);
    RankSpecies(chart);
    return g;
  }

  // Whether any pixel of the box has the value.
  static bool AnyPixel(const platform::Graphics& g, int left, int top, int right, int bottom,
                       int value) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (g.GetPixel(x, y) == value) return true;
      }
    }
    return false;
  }
};

TEST_F(RankSpeciesDrawingTest, ListsTheNamesAndJoinsThemToTheirScores) {
  // Day 366 in freshwater: Striped Bass 90, Trout 50, ... and three species at 2.
  platform::Graphics& g = Draw(2, 0, 364);
  const int w = g.TextWidth("Spanish Mackerel");  // the longest name of either list
  ASSERT_EQ(w, 128);
  // The top of the scale lies just above 80 (chart.pixelsPerUnit is -1.83 in single precision).
  const int names[] = {103, 115, 127, 139, 151, 163, 175, 187};
  const int scores[] = {90, 50, 25, 10, 5, 2, 2, 2};
  const int n = 8;
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(AnyPixel(g, 636 - w, names[i], 636, names[i] + 7, platform::gfx::kLightGreen))
        << "name " << i;
    EXPECT_FALSE(AnyPixel(g, 636 - w, names[i] - 1, 636, names[i] - 1, platform::gfx::kLightGreen))
        << "name " << i << " starts at its row";
    const int ys = static_cast<int>((scores[i] - 50) * 2 * -1.83) + 263;
    const int end = 626 - w - (n - i) * 10;
    for (int x = 80; x <= end; ++x) {
      ASSERT_EQ(g.GetPixel(x, ys), platform::gfx::kLightCyan) << "leader " << i << " x " << x;
    }
    EXPECT_NE(g.GetPixel(79, ys), platform::gfx::kLightCyan) << "leader " << i;
    // The slanted part ends at the lower edge of the name's text.
    EXPECT_EQ(g.GetPixel(626 - w, names[i] + 8), platform::gfx::kLightCyan) << "leader " << i;
  }
  EXPECT_EQ(g.Colour(), platform::gfx::kLightCyan);
  // The write mode is XOR again: a line drawn twice leaves no trace.
  g.Line(5, 5, 5, 5);
  g.Line(5, 5, 5, 5);
  EXPECT_EQ(g.GetPixel(5, 5), 0);
}

TEST_F(RankSpeciesDrawingTest, ClearsABoxInTheListBeforeEachName) {
  platform::Graphics& g = Draw(2, 2, 150, [](platform::Graphics& screen) {
    for (int y = 90; y < 240; ++y) screen.PutPixel(556, y, 5);
  });
  // Ten names from row 103, 12 rows apart; each box reaches 12 rows below its name's top.
  EXPECT_EQ(g.GetPixel(556, 102), 5);
  for (int y = 103; y <= 103 + 9 * 12 + 12; ++y) EXPECT_NE(g.GetPixel(556, y), 5) << y;
  EXPECT_EQ(g.GetPixel(556, 103 + 9 * 12 + 13), 5);
}

TEST_F(RankSpeciesDrawingTest, LowersTheLinesOfThe200LineMode) {
  // Day 366 in saltwater: Sheepshead 85 leads; -0.76 pixels per unit, zero line at 110.
  platform::Graphics& g = Draw(0, 2, 364);
  const int w = g.TextWidth("Spanish Mackerel");
  const int ys = static_cast<int>((85 - 50) * 2 * static_cast<double>(-0.76F)) + 110 + 5;
  const int end = 626 - w - 10 * 10;
  for (int x = 80; x <= end; ++x) ASSERT_NE(g.GetPixel(x, ys), 0) << x;
  EXPECT_EQ(g.GetPixel(80, ys - 5), 0);
}

}  // namespace
}  // namespace marshwick
