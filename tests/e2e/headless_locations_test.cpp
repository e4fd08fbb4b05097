// The name search and the special places editor, driven through the real program's headless
// front end from the main menu, with the profile as the program leaves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_program.h"

namespace marshwick::e2e {
namespace {

// The profile for Ankeny with no special places. Its first three letters hold the chosen place,
// and added places follow as further lines. The tests compare whole files with it, so its spacing
// and CR LF endings matter.
constexpr char kProfileHeader[] =
    "A A A  46 LPT1        LAT    LON  TimeZone \r\n"
    "........NAME........ ##,## ###,## ##\r\n";

// Looks anywhere in the row, for texts whose column does not matter; Cells is used where it does.
bool Has(const std::string& row, const std::string& text) {
  return row.find(text) != std::string::npos;
}

TEST(HeadlessLocations, TheSearchMakesTheChosenNameThePlace) {
  TempFolder folder;
  // Each snap names the screen at that moment: the empty field, the names found, and the menu
  // after J has chosen the tenth name.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "d snap field \"Seattle\" Enter snap list J snap after Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;

  const auto field = run.Text("field");
  EXPECT_TRUE(Has(field[12], "Please input a name for searching: ...................."))
      << field[12];
  EXPECT_EQ(run.Attribute("field", 12, 47), "4E");

  const auto list = run.Text("list");
  EXPECT_TRUE(Has(list[0], " ENT keeps ESC exits ")) << list[0];
  // The search goes by likeness, not by spelling: Stella is listed for "Seattle". Row 1 holds
  // letter A, so J is on row 10.
  EXPECT_EQ(Cells(list[1], 21, 23), " A. Stella, Cowlitz O-Y");
  EXPECT_EQ(Cells(list[10], 21, 49), " J. Seattle,Madsn.St,Eliot.Ba, Puget Sound, south");
  // The frame's lower corner directly under row 11 shows that the list ends there.
  EXPECT_EQ(Cells(list[12], 20, 1), "└");  // eleven names
  EXPECT_EQ(run.Attribute("list", 0, 20), "3F");

  const auto after = run.Text("after");
  EXPECT_TRUE(Has(after[2], "► Predictions for Seattle,Madsn.St,Eliot.Ba on June 21, 1994 ◄"))
      << after[2];
  EXPECT_TRUE(Has(after[5], " Puget Sound, south, Washington ")) << after[5];
  EXPECT_TRUE(Has(after[22], " Located 47°36' N, 122°20' W; Time Zone 8 ")) << after[22];
  // The place is remembered in the profile: region H, area E, place G.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil").substr(0, 6), "H E G ");
}

TEST(HeadlessLocations, ALongListSaysMoreAndEscapeKeepsThePlace) {
  TempFolder folder;
  // Two searches in one run: the first list is left with Esc, the second search is entered with
  // nothing typed.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "d \"Mo\" Enter snap more Esc snap back d Enter snap none x Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto more = run.Text("more");
  EXPECT_EQ(Cells(more[1], 21, 24), " A. Mossyrock, Lewis E-M");
  EXPECT_TRUE(Has(more[24], " More! ")) << more[24];
  EXPECT_TRUE(Has(run.Text("back")[2], "► Predictions for Ankeny on June 21, 1994 ◄"));
  // The untouched field of dots sounds like nothing.
  EXPECT_TRUE(Has(run.Text("none")[12], " Sorry, none of the databased selections are similar. "));
  // Comparing the whole file shows that neither the abandoned list nor the failed search changed
  // the place or added a line.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), kProfileHeader);
}

TEST(HeadlessLocations, AnAddedPlaceIsWrittenToTheProfile) {
  TempFolder folder;
  // From Ankeny (46 51' N, 118 09' W): 10 miles south, none east or west.
  const HeadlessRun run =
      RunHeadless(folder.Path(),
                  "e snap first a \"My Cabin\" Enter snap question y \"10\" Enter s \"0\" Enter w "
                  "snap another n q snap menu Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_TRUE(Has(run.Text("first")[12], "Type 'A' to add a fishin hole. Anything else leaves."));
  EXPECT_TRUE(Has(run.Text("question")[12], "Will input be in miles from Ankeny [Y/n]?"));
  const auto another = run.Text("another");
  EXPECT_TRUE(Has(another[1], "Locations")) << another[1];
  // Row 2, because the heading takes row 1.
  EXPECT_EQ(Cells(another[2], 21, 12), " A. My Cabin");
  EXPECT_TRUE(Has(another[12], "Care to add another? Y/n:")) << another[12];
  // The editor leaves the place as it was.
  EXPECT_TRUE(Has(run.Text("menu")[2], "► Predictions for Ankeny on June 21, 1994 ◄"));
  // Ten miles south takes 9 minutes off the latitude, 46 51' to 46 42'. Zero miles leaves the
  // longitude at 118 09', and the zone is 8.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            std::string(kProfileHeader) + "My Cabin             46,42 118,09  8\r\n");
}

TEST(HeadlessLocations, ADeletedPlaceLeavesTheProfile) {
  TempFolder folder;
  // Binary mode keeps the CR LF endings exactly as written, and the file is closed before the
  // program starts.
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
      << kProfileHeader << "My Cabin             47,05 122,30  8\r\n"
      << "Far Camp             46,40 117,05  7\r\n";
  // The snap comes before the deletion, so it shows both places; b then picks the second by its
  // letter.
  const HeadlessRun run = RunHeadless(folder.Path(), "e snap list d b Enter q Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto list = run.Text("list");
  EXPECT_EQ(Cells(list[2], 21, 12), " A. My Cabin");
  EXPECT_EQ(Cells(list[3], 21, 12), " B. Far Camp");
  EXPECT_TRUE(Has(list[12], "Do you wish to 'A'dd, 'D'elete or 'Q'uit?")) << list[12];
  // The remaining place must be unchanged to the byte, with nothing left of the deleted line.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            std::string(kProfileHeader) + "My Cabin             47,05 122,30  8\r\n");
}

}  // namespace
}  // namespace marshwick::e2e
