#include "chart/species_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_clock.h"
#include "cli/chart_commands.h"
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
  const std::vector<RankingEntry> fresh = RankSpeciesScores(0, 366);
  EXPECT_EQ(Names(fresh),
            (std::vector<std::string>{"Striped Bass", "Trout", "Walleye", "Crappie",
                                      "Largemouth Bass", "Catfish", "Sunfish", "White Bass"}));
  std::vector<int> scores;
  for (const RankingEntry& e : fresh) scores.push_back(e.score);
  EXPECT_EQ(scores, (std::vector<int>{90, 50, 25, 10, 5, 2, 2, 2}));

  // Any state but 0 ranks the ten saltwater species; the five at 0 keep table order.
  const std::vector<RankingEntry> salt = RankSpeciesScores(2, 366);
  EXPECT_EQ(Names(salt), (std::vector<std::string>{"Sheepshead", "Flounder", "Speckled Trout",
                                                   "Redfish", "Black Drum", "Croaker", "Pompano",
                                                   "Spanish Mackerel", "Sailfish", "Tarpon"}));
  EXPECT_EQ(RankSpeciesScores(3, 200).size(), 10U);
}

TEST(RankSpeciesScores, MatchesEachSpeciesScoreOnEveryDay) {
  for (const int state : {0, 2}) {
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
    const std::int32_t last = ColumnClock(ChartStartClock(month, day), CHART_LAST_COLUMN);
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
  EXPECT_EQ(Ranking({"--date", "12-29", "--state", "0"}, status, err),
            "Striped Bass\t90\nTrout\t50\nWalleye\t25\nCrappie\t10\nLargemouth Bass\t5\n"
            "Catfish\t2\nSunfish\t2\nWhite Bass\t2\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");

  // 30 December's chart ends in the next year: day 2.
  std::string expected;
  for (const RankingEntry& e : RankSpeciesScores(2, 2)) {
    expected += e.name + "\t" + std::to_string(e.score) + "\n";
  }
  EXPECT_EQ(Ranking({"--state", "2", "--date", "12-30"}, status, err), expected);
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
      {"--date", "12-29", "--state", "0", "--csv"},
  };
  for (const auto& args : bad) {
    int status = 0;
    std::string err;
    EXPECT_EQ(Ranking(args, status, err), "");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace marshwick
