/*
 * Checks the yearly table of tide constituents and the command that prints it. The 1994 table
 * compiled into the program serves as the reference: the computed table is held against it row by
 * row, with a short list of accepted one-unit roundings, and the command's CSV must reproduce it
 * as text. For other years there is no such reference, so the lookup and the command are compared
 * with a fresh computation of the same year. The command tests run the command in-process on
 * string streams and judge its status, output lines and error text.
 */
#include "chart/tide_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chart/tide.h"
#include "cli/chart_commands.h"

namespace marshwick {
namespace {

// Turns a table speed from table units per hour into degrees per hour. S2, at 682.66669 units with
// 8192 to the turn, comes to 30.000001.
double TableDegreesPerHour(const TideConstituent& constituent) {
  return static_cast<double>(constituent.speed) * 360.0 / TIDE_TABLE_TURN;
}

// Every row's astronomical argument advances at the row's speed: a wrong coefficient of T, s,
// h, p or p1, or a row out of the table's order, shows here.
TEST(TideArguments, EachArgumentAdvancesAtItsConstituentsSpeed) {
  for (int k = 0; k < TIDE_CONSTITUENT_COUNT; ++k) {
    const TideConstituent& constituent = TideConstituents[static_cast<std::size_t>(k)];
    // The table's speeds are single precision in 1/8192 revolution per hour.
    EXPECT_NEAR(TideArgumentSpeed(k), TableDegreesPerHour(constituent), 2e-5) << constituent.name;
  }
}

// A row of 1994 where the computed table rounds one unit away from the compiled-in one.
struct KeptRow {
  // The constituent's name as the table spells it; it is the key by which a kept row finds its
  // table row.
  const char* name;
  // In thousandths, as in the table: 688 stands for 0.688, where the compiled OO1 has 0.689.
  int computedNodeFactor;
  // In tenths of a degree: 3349 stands for 334.9, where the compiled N2 has 335.0.
  int computedArgument;
};

// Rows outside the kept list must match the compiled table exactly. A row on the list must match
// its listed values exactly, so a change in the computation shows even where it would bring the
// row closer to the compiled one.
TEST(TideArguments, Computed1994DiffersFromTheCompiledTableOnlyInTheKeptRoundings) {
  const std::vector<KeptRow> kept = {
      {"N2", 1024, 3349},  {"OO1", 688, 3277}, {"J1", 914, 3250}, {"Q1", 897, 3130},
      {"2MK3", 982, 1779}, {"K2", 841, 2154},  {"M8", 1098, 319},
  };
  const TideYearTable computed = ComputeTideYearTable(1994);
  for (std::size_t k = 0; k < computed.size(); ++k) {
    const TideConstituent& compiled = TideConstituents[k];
    SCOPED_TRACE(compiled.name);
    EXPECT_STREQ(computed[k].name, compiled.name);
    EXPECT_EQ(computed[k].speed, compiled.speed);
    // The compiled values are what is expected unless a kept row replaces them below.
    int nodeFactor = compiled.nodeFactor;
    int argument = compiled.equilibriumArgument;
    for (const KeptRow& row : kept) {
      // One side is made a std::string so that the texts are compared; two char pointers would
      // compare by address.
      if (std::string(row.name) != compiled.name) continue;
      nodeFactor = row.computedNodeFactor;
      argument = row.computedArgument;
      // The two differences are added, so a kept row may be one unit off in its factor or in its
      // argument, not in both. This keeps the list from excusing a larger error: OO1 gives 1 + 0,
      // K2 gives 0 + 1.
      EXPECT_LE(std::abs(nodeFactor - compiled.nodeFactor) +
                    std::abs(argument - compiled.equilibriumArgument),
                1);
    }
    EXPECT_EQ(computed[k].nodeFactor, nodeFactor);
    EXPECT_EQ(computed[k].equilibriumArgument, argument);
  }
}

// Addresses are compared here, not contents. For 1994 the lookup must hand out the compiled table
// itself, kept roundings included, and a second request for 2026 must give the object that the
// first one gave.
TEST(TideArguments, The1994TableIsTheCompiledOneAndOtherYearsAreComputedOnce) {
  EXPECT_EQ(&TideConstituentsForYear(1994), &TideConstituents);
  const TideYearTable& first = TideConstituentsForYear(2026);
  EXPECT_EQ(&TideConstituentsForYear(2026), &first);
  // A table computed apart from the lookup, so that a stored table with the wrong year's values is
  // noticed.
  const TideYearTable expected = ComputeTideYearTable(2026);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(first[k].nodeFactor, expected[k].nodeFactor) << expected[k].name;
    EXPECT_EQ(first[k].equilibriumArgument, expected[k].equilibriumArgument) << expected[k].name;
  }
  // The node cycle of 18.6 years moves the lunar factors from year to year.
  EXPECT_NE(first[0].nodeFactor, TideConstituents[0].nodeFactor);
}

TEST(TideArguments, StoredArgumentsStayWithinOneTurnInEveryYear) {
  // A V0 + u just below 360 degrees rounds to 0, never to 3600 tenths.
  for (int year = kTideFirstYear; year <= kTideLastYear; ++year) {
    const TideYearTable table = ComputeTideYearTable(year);
    // The unrounded arguments, in degrees. They are checked beside the rounded table because a
    // value may lie within the turn before rounding and leave it afterwards: 359.97 degrees is
    // 3599.7 tenths, which rounds to 3600 and has to be stored as 0.
    const TideArguments exact = ComputeTideArguments(year);
    for (std::size_t k = 0; k < table.size(); ++k) {
      ASSERT_GE(exact[k].equilibriumArgument, 0.0) << year << ' ' << table[k].name;
      ASSERT_LT(exact[k].equilibriumArgument, 360.0) << year << ' ' << table[k].name;
      ASSERT_GE(table[k].equilibriumArgument, 0) << year << ' ' << table[k].name;
      ASSERT_LT(table[k].equilibriumArgument, 3600) << year << ' ' << table[k].name;
      // The factor multiplies the constituent's amplitude, so a factor rounded to 0 would silence
      // the constituent for the whole year.
      ASSERT_GT(table[k].nodeFactor, 0) << year << ' ' << table[k].name;
    }
  }
}

// Both ends belong to the range, so each is tested together with the year just outside it.
TEST(TideArguments, TheYearRangeIs1901To2099) {
  EXPECT_FALSE(IsTideYear(1900));
  EXPECT_TRUE(IsTideYear(1901));
  EXPECT_TRUE(IsTideYear(2099));
  EXPECT_FALSE(IsTideYear(2100));
}

struct CommandResult {
  int status;
  std::vector<std::string> lines;
  std::string err;
};

// Runs the command on string streams and splits its output into lines. The line ends are dropped
// in the split, so a missing newline after the last line would not show in lines; err is kept
// whole, and its newline counts in comparisons.
CommandResult RunConstituents(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  CommandResult r;
  r.status = cli::RunConstituentsCommand(std::move(args), out, err);
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) r.lines.push_back(line);
  r.err = err.str();
  return r;
}

// The compiled 1994 table, as the command prints it.
const std::vector<std::string> k1994Csv = {
    "name,degreesPerHour,nodeFactor,equilibriumArgument",
    "M2,28.98410,1.024,278.0",
    "S2,30.00000,1.000,0.0",
    "N2,28.43973,1.024,335.0",
    "K1,15.04107,0.937,18.0",
    "M4,57.96821,1.048,196.0",
    "O1,13.94304,0.897,256.1",
    "M6,86.95231,1.072,114.0",
    "MK3,44.02517,0.959,296.0",
    "S4,60.00000,1.000,0.0",
    "MN4,57.42383,1.048,252.9",
    "NU2,28.51258,1.024,137.4",
    "S6,90.00000,1.000,0.0",
    "MU2,27.96821,1.024,194.3",
    "2N2,27.89535,1.024,31.9",
    "OO1,16.13910,0.689,327.7",
    "LAM2,29.45563,1.024,238.6",
    "S1,15.00000,1.000,180.0",
    "M1,14.49669,1.285,79.1",
    "J1,15.58544,0.914,324.9",
    "MM,0.54437,1.081,303.0",
    "SSA,0.08214,1.000,200.8",
    "SA,0.04107,1.000,280.4",
    "MSF,1.01590,1.024,82.0",
    "MF,1.09803,0.786,305.8",
    "RHO1,13.47151,0.897,115.5",
    "Q1,13.39866,0.897,313.1",
    "T2,29.95893,1.000,2.4",
    "R2,30.04107,1.000,177.6",
    "2Q1,12.85429,0.897,10.0",
    "P1,14.95893,1.000,349.6",
    "2SM2,31.01590,1.024,82.0",
    "M3,43.47616,1.036,237.0",
    "L2,29.52849,1.079,30.4",
    "2MK3,42.92714,0.982,178.0",
    "K2,30.08214,0.841,215.3",
    "M8,115.93641,1.098,32.0",
    "MS4,58.98410,1.024,278.0",
};

// Without a year the command must mean 1994. The three forms also cover the value as a separate
// argument, the value after an equals sign, and the options in either order.
TEST(ConstituentsCommand, CsvOf1994IsTheCompiledInTable) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--csv"}, {"--year", "1994", "--csv"}, {"--csv", "--year=1994"}}) {
    const CommandResult r = RunConstituents(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.lines, k1994Csv);
  }
}

TEST(ConstituentsCommand, CsvOfAnotherYearGivesThatYearsComputedTable) {
  const CommandResult r = RunConstituents({"--year", "2026", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The heading and 37 constituents.
  ASSERT_EQ(r.lines.size(), 38U);
  EXPECT_EQ(r.lines[0], k1994Csv[0]);
  // The groups are name, speed, node factor and argument, with the number of decimals fixed. The
  // name allows digits and capitals only, in any order, for names such as 2MK3.
  const std::regex row(R"(([0-9A-Z]+),(\d+\.\d{5}),(\d\.\d{3}),(\d{1,3}\.\d))");
  const TideYearTable table = ComputeTideYearTable(2026);
  for (std::size_t k = 0; k < table.size(); ++k) {
    const std::string& line = r.lines[k + 1];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, row)) << line;
    EXPECT_EQ(m[1], table[k].name);
    // The speeds are the same in every year.
    EXPECT_EQ(m[2], k1994Csv[k + 1].substr(m[1].length() + 1, m[2].length()));
    // The printed decimal is scaled back to the table's whole thousandths. Rounding is needed
    // because a decimal such as 1.024 has no exact double, and cutting off the fraction could give
    // 1023.
    EXPECT_EQ(std::lround(std::stod(m[3]) * 1000), table[k].nodeFactor) << line;
    EXPECT_EQ(std::lround(std::stod(m[4]) * 10), table[k].equilibriumArgument) << line;
  }
  // Shows that the year given took effect.
  EXPECT_NE(r.lines, k1994Csv);
}

TEST(ConstituentsCommand, PlainTextHasATitleAHeadingAndOneLinePerConstituent) {
  const CommandResult r = RunConstituents({"--year", "2000"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 40U);
  EXPECT_EQ(r.lines[0], "Tide constituents of 2000");
  EXPECT_EQ(r.lines[1], "");
  // The name is padded with blanks, so at least five characters are taken up before the next
  // column.
  EXPECT_EQ(r.lines[3].substr(0, 5), "M2   ");
  EXPECT_EQ(r.lines[39].substr(0, 5), "MS4  ");
}

// The messages are compared whole, newline included, so a change of wording has to be made here
// too. The cases also fix that -2000 after --year is read as its value and not as another option,
// and that an empty value and a missing one get the same message.
TEST(ConstituentsCommand, RefusesBadArgumentsWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"--year", "1900", "--csv"},
       "marshwick constituents: --year: 1900 is outside the years 1901 to 2099 that predictions "
       "are made for\n"},
      {{"--year", "2100"},
       "marshwick constituents: --year: 2100 is outside the years 1901 to 2099 that predictions "
       "are made for\n"},
      {{"--year", "19x4"},
       "marshwick constituents: --year needs a year like 2026, or today, not '19x4'\n"},
      {{"--year="}, "marshwick constituents: --year needs a value (YYYY|today)\n"},
      {{"--year", "-2000"},
       "marshwick constituents: --year needs a year like 2026, or today, not '-2000'\n"},
      {{"--csv", "--year"}, "marshwick constituents: --year needs a value (YYYY|today)\n"},
      {{"--year", "2000", "--year", "2001"},
       "marshwick constituents: --year is given more than once\n"},
      {{"--bogus"},
       "marshwick constituents: unknown option '--bogus' (see marshwick constituents --help)\n"},
  };
  for (const Case& c : cases) {
    const CommandResult r = RunConstituents(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    // A refused command must leave the output empty, without even a heading.
    EXPECT_TRUE(r.lines.empty()) << c.message;
  }
}

}  // namespace
}  // namespace marshwick
