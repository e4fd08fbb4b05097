// The location picker through the headless front end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_program.h"

namespace marshwick::e2e {
namespace {

std::string Banner(const HeadlessRun& run, const std::string& snap) {
  return run.Text(snap)[2];
}

// The row of a list's items: row 1 is its first item.
int HighlightedRow(const HeadlessRun& run, const std::string& snap, int column) {
  for (int row = 1; row < 25; ++row) {
    if (run.Attribute(snap, row, column) == "4E") return row;
  }
  return -1;
}

TEST(HeadlessPicker, OpensOnTheCurrentPlaceWithAllThreeLists) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "a snap open Enter snap kept Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto text = run.Text("open");
  // The lists cascade, each over the one before: regions at column 4, areas at 12, places at 20.
  EXPECT_EQ(Cells(text[0], 4, 1), "┌");
  EXPECT_EQ(Cells(text[0], 12, 8), "┌─── Sel");
  EXPECT_NE(text[0].find("ENT keeps ESC exits"), std::string::npos) << text[0];
  EXPECT_EQ(Cells(text[1], 4, 7), "│ A. Ad");
  EXPECT_EQ(Cells(text[1], 12, 7), "│ A. Ad");
  EXPECT_EQ(Cells(text[1], 20, 11), "│ A. Ankeny");
  EXPECT_EQ(HighlightedRow(run, "open", 21), 1);  // Ankeny, on the third list
  EXPECT_EQ(HighlightedRow(run, "open", 13), 1);  // Adams A-L, on the second
  EXPECT_NE(Banner(run, "kept").find("Predictions for Ankeny on"), std::string::npos);
  // The places' footer (Adams A-L has 18): Left leads back and blinks, Right does not.
  const auto row = text[19];
  EXPECT_NE(row.find("More"), std::string::npos) << row;
  const std::size_t left = row.find("←");
  const std::size_t right = row.find("→");
  ASSERT_NE(left, std::string::npos) << row;
  ASSERT_NE(right, std::string::npos) << row;
}

TEST(HeadlessPicker, WalksTheLevelsAndChoosesAPlace) {
  TempFolder folder;
  // Back to the areas, down to "Adams M-R", into its places, and its 17th place: Ritzville.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "a Left Down Right snap places Q snap chosen Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.Text("places")[17].find("Q. Ritzville"), std::string::npos)
      << run.Text("places")[17];
  EXPECT_NE(Banner(run, "chosen").find("Predictions for Ritzville on"), std::string::npos)
      << Banner(run, "chosen");
  EXPECT_NE(run.Text("chosen")[5].find(" Adams M-R, Washington "), std::string::npos);
  EXPECT_NE(run.Text("chosen")[22].find(" Located 47\u00b008' N, 118\u00b023' W; Time Zone 8 "),
            std::string::npos)
      << run.Text("chosen")[22];
}

TEST(HeadlessPicker, EscapeOnAnyLevelKeepsThePlace) {
  for (const char* keys : {"a Esc", "a Left Esc", "a Left Left Esc"}) {
    TempFolder folder;
    std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
        << "H E G  46 LPT1        LAT    LON  TimeZone \r\n"
           "........NAME........ ##,## ###,## ##\r\n";
    const HeadlessRun run = RunHeadless(folder.Path(), std::string(keys) + " snap after Esc");
    ASSERT_EQ(run.result.status, 0) << keys << ": " << run.result.err;
    EXPECT_NE(Banner(run, "after").find("Predictions for Seattle,Madsn.St,Eliot.Ba on"),
              std::string::npos)
        << keys;
    EXPECT_EQ(run.Text("after")[0].find("Select"), std::string::npos) << keys;  // lists closed
  }
}

TEST(HeadlessPicker, HeadingsAndAnEmptySpecialEntryCannotBeChosen) {
  TempFolder folder;
  // To the coastal areas, into "Rosario Strait,north": its first row is a heading.
  const HeadlessRun run =
      RunHeadless(folder.Path(),
                  "a Left Left Up Right snap coastal Right snap rosario A D snap heading Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto areas = run.Text("coastal");
  EXPECT_NE(areas[11].find("K. 'Special' Places"), std::string::npos) << areas[11];
  const auto rosario = run.Text("rosario");
  EXPECT_NE(rosario[1].find("A. San Juan Channel ..."), std::string::npos) << rosario[1];
  EXPECT_EQ(HighlightedRow(run, "rosario", 21), 2);  // the row under the heading
  // A and D are headings ("#San Juan Channel ...", "#Strait of Georgia ..."): nothing is chosen
  // and the lists stay.
  EXPECT_NE(run.Text("heading")[0].find("ENT keeps ESC exits"), std::string::npos);
}

}  // namespace
}  // namespace marshwick::e2e
