// The computed tide arguments against an independent reference: the harmonics file of
// Debian's xtide-data, whose constituent table carries the node factors and equilibrium
// arguments of the years 1700-2100, read with libtcd. Only this test reads it; the program
// never does.
#include <gtest/gtest.h>
#include <tcd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chart/tide.h"
#include "chart/tide_arguments.h"

namespace marshwick {
namespace {

// The reference names LAM2 by its other usual name.
std::string ReferenceName(const std::string& name) {
  return name == "LAM2" ? "LDA2" : name;
}

double AngleDifference(double a, double b) {
  return std::remainder(a - b, 360.0);
}

class TideReference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string path = MARSHWICK_TIDE_REFERENCE;
    opened_ = open_tide_db(path.data()) != 0;
    if (!opened_) return;
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    startYear_ = header.start_year;
    yearCount_ = static_cast<int>(header.number_of_years);
    for (int i = 0; i < static_cast<int>(header.constituents); ++i) index_[get_constituent(i)] = i;
  }
  static void TearDownTestSuite() {
    if (opened_) close_tide_db();
    opened_ = false;
  }
  void SetUp() override {
    if (!opened_) GTEST_SKIP() << "cannot open " << MARSHWICK_TIDE_REFERENCE;
  }

  struct Reference {
    double nodeFactor;
    double equilibriumArgument;  // degrees
  };
  static Reference At(const std::string& name, int year) {
    const auto found = index_.find(ReferenceName(name));
    EXPECT_NE(found, index_.end()) << name << " is not in the reference";
    EXPECT_TRUE(year >= startYear_ && year < startYear_ + yearCount_) << year;
    if (found == index_.end()) return {0.0, 0.0};
    return {static_cast<double>(get_node_factor(found->second, year - startYear_)),
            static_cast<double>(get_equilibrium(found->second, year - startYear_))};
  }

  static inline bool opened_ = false;
  static inline int startYear_ = 0;
  static inline int yearCount_ = 0;
  static inline std::map<std::string, int> index_;
};

// The reference holds node factors to 0.0001 and equilibrium arguments to 0.01 degree, both
// computed by the same method with the middle of the year as the time of f and u. Half a unit
// of its rounding, plus a little for its single-precision storage, bounds the difference of
// the exact arguments.
constexpr double kExactNodeFactor = 0.00006;
constexpr double kExactArgument = 0.006;
// The rounded table adds half a unit of its own resolution (0.001, 0.1 degree).
constexpr double kRoundedNodeFactor = 0.0005 + kExactNodeFactor;
constexpr double kRoundedArgument = 0.05 + kExactArgument;
// The table the prediction uses keeps 1994's compiled-in rows, seven of which lie one unit
// beyond the computed rounding: one and a half units of the stored resolution.
constexpr double kUsedNodeFactor = 0.0015 + kExactNodeFactor;
constexpr double kUsedArgument = 0.15 + kExactArgument;

class TideReferenceYear : public TideReference, public ::testing::WithParamInterface<int> {};

TEST_P(TideReferenceYear, ComputedArgumentsAgreeWithTheReference) {
  const int year = GetParam();
  const TideArguments exact = ComputeTideArguments(year);
  const TideYearTable rounded = ComputeTideYearTable(year);
  const TideYearTable& used = TideConstituentsForYear(year);
  for (std::size_t k = 0; k < exact.size(); ++k) {
    const std::string name = TideConstituents[k].name;
    SCOPED_TRACE(name);
    const Reference reference = At(name, year);
    EXPECT_NEAR(exact[k].nodeFactor, reference.nodeFactor, kExactNodeFactor);
    EXPECT_NEAR(AngleDifference(exact[k].equilibriumArgument, reference.equilibriumArgument), 0.0,
                kExactArgument);
    EXPECT_NEAR(rounded[k].nodeFactor / 1000.0, reference.nodeFactor, kRoundedNodeFactor);
    EXPECT_NEAR(
        AngleDifference(rounded[k].equilibriumArgument / 10.0, reference.equilibriumArgument), 0.0,
        kRoundedArgument);
    EXPECT_NEAR(used[k].nodeFactor / 1000.0, reference.nodeFactor, kUsedNodeFactor);
    EXPECT_NEAR(AngleDifference(used[k].equilibriumArgument / 10.0, reference.equilibriumArgument),
                0.0, kUsedArgument);
  }
}

INSTANTIATE_TEST_SUITE_P(Years, TideReferenceYear,
                         ::testing::Values(1901, 1994, 2000, 2024, 2026, 2099));

TEST_F(TideReference, EveryYearOfTheRangeAgreesWithinTheReferencesRounding) {
  double worstNodeFactor = 0.0;
  double worstArgument = 0.0;
  for (int year = kTideFirstYear; year <= kTideLastYear; ++year) {
    const TideArguments exact = ComputeTideArguments(year);
    for (std::size_t k = 0; k < exact.size(); ++k) {
      const Reference reference = At(TideConstituents[k].name, year);
      worstNodeFactor =
          std::max(worstNodeFactor, std::abs(exact[k].nodeFactor - reference.nodeFactor));
      worstArgument = std::max(
          worstArgument,
          std::abs(AngleDifference(exact[k].equilibriumArgument, reference.equilibriumArgument)));
    }
  }
  RecordProperty("worstNodeFactor", std::to_string(worstNodeFactor));
  RecordProperty("worstArgument", std::to_string(worstArgument));
  EXPECT_LE(worstNodeFactor, kExactNodeFactor);
  EXPECT_LE(worstArgument, kExactArgument);
}

}  // namespace
}  // namespace marshwick
