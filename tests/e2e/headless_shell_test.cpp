// The interactive program driven through its headless front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_program.h"

namespace marshwick::e2e {
namespace {

// The tests play a script of keys and mouse moves in a temporary folder, or run a batch command
// there, and then compare the named snaps, the exit status and the profile left behind. Rows and
// columns count from 0. The menu's frame covers rows 7 to 16 and columns 18 to 59, so item i lies
// on row 8 + i with its text from column 19; item E, index 4, is on row 12.
constexpr int kMenuRow = 8;  // the first item's row
constexpr int kMenuColumn = 19;

// The texts are plain ASCII, so their byte length is also the number of screen cells to compare.
const char* const kMenuLines[] = {
    " A. Pick a location for predictions",     " B. Set the date for the predictions",
    " C. Graphically display the predictions", " D. Search DataBase for a Specific name",
    " E. Add or Remove a Special selection",   " F. Assign a printer and output port",
    " G. Read information about this program", " H. Quit/Exit/End/Abort/Stop/Escape",
};

// The menu item drawn in the highlight colour, or -1.
int Highlighted(const HeadlessRun& run, const std::string& snap) {
  int found = -1;
  for (int i = 0; i < 8; ++i) {
    if (run.Attribute(snap, kMenuRow + i, kMenuColumn) == "4E") {
      // Two highlighted items give -2, which no test expects, so a highlight that was not erased
      // fails instead of passing as the first match.
      if (found != -1) return -2;
      found = i;
    }
  }
  return found;
}

// Without a profile in the folder the highlight starts on C, index 2, which other tests take as
// their starting point.
TEST(HeadlessShell, TheFirstScreenShowsTheMainMenu) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "snap first Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto text = run.Text("first");
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(
      text[0], "╔" + [] {
        // The line character takes several bytes in UTF-8, so the 78 copies are appended as
        // strings; the two corners bring the row to 80 cells.
        std::string s;
        for (int i = 0; i < 78; ++i) s += "═";
        return s;
      }() + "╗");
  EXPECT_EQ(Cells(text[12], 0, 1), "║");
  EXPECT_EQ(Cells(text[24], 0, 1), "╚");
  EXPECT_EQ(Cells(text[7], 26, 25), "╣ Marshwick Predictions ╠");
  EXPECT_EQ(Cells(text[7], 18, 1), "╔");
  EXPECT_EQ(Cells(text[16], 59, 1), "╝");
  for (int i = 0; i < 8; ++i) {
    const std::string line = kMenuLines[i];
    EXPECT_EQ(Cells(text[kMenuRow + i], kMenuColumn, static_cast<int>(line.size())), line);
  }
  EXPECT_EQ(Highlighted(run, "first"), 2);
  EXPECT_EQ(run.Attribute("first", 1, 1), "1E");
  EXPECT_EQ(run.Attribute("first", 0, 0), "1E");
  // Item A is not highlighted, so this is the normal item colour, to be told from the 4E that
  // Highlighted looks for.
  EXPECT_EQ(run.Attribute("first", kMenuRow, kMenuColumn), "70");
  EXPECT_EQ(run.Attribute("first", 7, 18), "6E");
  // Column 60 is just right of the frame's edge at 59, and row 17 in the next check is just below
  // its bottom at 16.
  EXPECT_EQ(run.Attribute("first", 9, 60), "07");  // the shadow
  EXPECT_EQ(run.Attribute("first", 17, 21), "07");
}

// The highlight moves on to the step that usually follows: A leads to B, B to C, and D and F also
// to C, while C and E go back to A. G keeps the highlight on itself.
TEST(HeadlessShell, TheHighlightFollowsTheLastChoice) {
  struct Case {
    const char* keys;
    int highlighted;
  };
  // Each entry must end back at the main menu, or the snap shows a dialogue. The date dialogue
  // needs two Esc, one for the day field and one for the month menu. In the last entry two Downs
  // go from index 2 to 4, so Enter chooses E.
  const Case cases[] = {
      {"a Esc", 1},   {"b Esc Esc", 2},
      {"c Esc", 0},   {"d Esc", 2},
      {"e Esc", 0},   {"f Esc", 2},
      {"g Enter", 6}, {"Down Down Enter Esc", 0},  // E by the arrows
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the profile written by one run from being read by the next.
    TempFolder folder;
    const HeadlessRun run = RunHeadless(folder.Path(), std::string(c.keys) + " snap after Esc");
    ASSERT_EQ(run.result.status, 0) << c.keys << ": " << run.result.err;
    EXPECT_EQ(Highlighted(run, "after"), c.highlighted) << c.keys;
  }
}

TEST(HeadlessShell, EscapeEndsTheRunLikeQuit) {
  // Three Ups from index 2 go 1, 0 and then round to 7, which is H. The right button acts as Esc.
  for (const char* keys : {"Esc", "h", "H", "Up Up Up Enter", "click right"}) {
    TempFolder folder;
    const HeadlessRun run = RunHeadless(folder.Path(), std::string(keys) + " snap never");
    EXPECT_EQ(run.result.status, 0) << keys;
    EXPECT_EQ(run.result.out, "") << keys;
    // The program has already ended when the script reaches this snap, so its file must not
    // appear.
    EXPECT_FALSE(std::filesystem::exists(run.snaps / "never.txt")) << keys;
  }
}

TEST(HeadlessShell, TheEndOfTheScriptEndsTheProgramInOrder) {
  TempFolder folder;
  // The script stops with the dialogue still open; running out of keys has to unwind it and end
  // with status 0, not wait for more input.
  const HeadlessRun run = RunHeadless(folder.Path(), "b");  // inside the date dialogue
  EXPECT_EQ(run.result.status, 0) << run.result.err;
}

TEST(HeadlessShell, TheMouseMovesTheHighlightAndItsButtonsChoose) {
  TempFolder folder;
  // Small movements add up: 30 leaves the highlight alone, and 1 more moves it from 2 to 3. A
  // movement of -96 still moves it by one item, to 2, and -48 takes it to 1, so the left click
  // chooses B.
  const HeadlessRun run = RunHeadless(
      folder.Path(),
      "mouse 0 30 snap still mouse 0 1 snap down mouse 0 -96 snap one mouse 0 -48 snap up "
      "click left snap chosen Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(Highlighted(run, "still"), 2);
  EXPECT_EQ(Highlighted(run, "down"), 3);
  EXPECT_EQ(Highlighted(run, "one"), 2);  // one arrow per movement, however far
  EXPECT_EQ(Highlighted(run, "up"), 1);
  // The left button chose B: the date dialogue is open.
  EXPECT_NE(run.Text("chosen")[13].find("Su Mo Tu We Th Fr Sa"), std::string::npos);
}

TEST(HeadlessShell, AProfileThatCannotBeWrittenEndsTheRunWithTheMessage) {
  TempFolder folder;
  // A folder under the profile's name makes writing fail even for root, whom permission bits would
  // not stop.
  std::filesystem::create_directory(folder.Path() / "userpro.fil");
  const HeadlessRun run = RunHeadless(folder.Path(), "snap never Esc");
  // The message goes to standard output and the status is 1, unlike the refused options below,
  // which report on standard error with status 2.
  EXPECT_EQ(run.result.out, "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  EXPECT_EQ(run.result.status, 1);
  // The failure has to show before the first key is played, not when the profile is written at the
  // end.
  EXPECT_FALSE(std::filesystem::exists(run.snaps / "never.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "userpro.fil"));
}

TEST(HeadlessShell, TheProfileChoosesThePlaceAndIsWrittenBackAtTheEnd) {
  TempFolder folder;
  // The three letters count from A = 0, so H E G is the place 7, 4, 6.
  const std::string profile =
      "H E G  46 LPT1        LAT    LON  TimeZone \r\n"
      "........NAME........ ##,## ###,## ##\r\n"
      "My Cabin             47,05 122,30  8\r\n";
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << profile;
  const HeadlessRun run = RunHeadless(folder.Path(), "snap s Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto text = run.Text("s");
  EXPECT_NE(text[2].find("► Predictions for Seattle,Madsn.St,Eliot.Ba on June 21, 1994 ◄"),
            std::string::npos)
      << text[2];
  EXPECT_NE(text[5].find(" Puget Sound, south, Washington "), std::string::npos) << text[5];
  EXPECT_NE(text[22].find(" Located 47°36' N, 122°20' W; Time Zone 8 "), std::string::npos)
      << text[22];
  // Choosing nothing must give back the same bytes, with the CRLF endings and the special place
  // kept.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), profile);
  // No file whose name continues the profile's, such as a leftover from writing it, may stay in
  // the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("userpro.fil."), std::string::npos);
  }
}

TEST(CommandLine, BatchCommandsKnowTheSpecialPlacesOfTheProfile) {
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary)
      << "A A A  46 LPT1        LAT    LON  TimeZone \r\n"
         "........NAME........ ##,## ###,## ##\r\n"
         "My Cabin             47,05 122,30  8\r\n";
  // Kept to show at the end that batch commands leave the profile as it was, while an interactive
  // run writes it back.
  const std::string before = ReadText(folder.Path() / "userpro.fil");
  const RunResult places = RunBinary({"places", "--csv"}, folder.Path());
  EXPECT_EQ(places.status, 0) << places.err;
  // Degrees and minutes become decimal degrees: 47,05 is 47 + 5/60 = 47.0833, and 122,30 west is
  // -122.5. The place's code holds commas and is therefore quoted.
  EXPECT_EQ(Lines(places.out).back(),
            "My Cabin,'Special' Places,\"7,10,0\",47.083333333333336,-122.5,8,false,,,");
  // The name is given in lower case, so the lookup must ignore case, while the output keeps the
  // profile's spelling.
  const RunResult events =
      RunBinary({"events", "--place", "my cabin", "--date", "06-21"}, folder.Path());
  EXPECT_EQ(events.status, 0) << events.err;
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test.
  EXPECT_EQ(events.out.rfind("My Cabin", 0), 0u) << events.out;
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), before);
}

TEST(HeadlessShell, WithoutAProfileTheDefaultsAreWrittenAtTheEnd) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // A first run leaves a complete profile with its two heading lines and no special place.
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            "A A A  46 LPT1        LAT    LON  TimeZone \r\n"
            "........NAME........ ##,## ###,## ##\r\n");
}

TEST(HeadlessShell, TheInformationScreenWaitsForAKey) {
  TempFolder folder;
  // The x has no meaning of its own here; it stands for any key, and it must be used up by the
  // information screen and not reach the menu.
  const HeadlessRun run = RunHeadless(folder.Path(), "g snap info x snap back Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto info = run.Text("info");
  EXPECT_NE(info[2].find("Welcome to Marshwick Prediction"), std::string::npos);
  EXPECT_NE(info[13].find("Good Luck Fishin' !"), std::string::npos);
  EXPECT_NE(info[23].find("<<< Strike a key when ready to proceed >>>"), std::string::npos);
  EXPECT_EQ(run.Attribute("info", 2, 5), "1F");
  EXPECT_EQ(Highlighted(run, "back"), 6);
}

TEST(HeadlessShell, MonochromeMapsTheColours) {
  TempFolder folder;
  // The clock is spelled out because the extra options come after it in the argument list.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "snap mono Esc", "1994-06-21T08:00", {"--mono"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.Attribute("mono", 1, 1), "0F");
  EXPECT_EQ(run.Attribute("mono", kMenuRow, kMenuColumn), "70");
  // This is the highlighted item C, drawn as 0F instead of 4E, so Highlighted would not find it in
  // monochrome.
  EXPECT_EQ(run.Attribute("mono", kMenuRow + 2, kMenuColumn), "0F");
}

TEST(HeadlessShell, BadOptionsAndScriptsAreRefusedClearly) {
  TempFolder folder;
  // The first word is a good key and the second is not, so the message must come from reading the
  // script and name the bad word.
  std::ofstream(folder.Path() / "bad.txt") << "Enter Bogus";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // With no arguments the interactive program is asked for, which fails because the test's streams
  // are no terminal. The window case depends on whether that front end was built in.
  const Case cases[] = {
      {{"--headless"}, "--headless needs --script"},
      {{"--headless", "--script", "missing.txt"}, "cannot read the script"},
      {{"--headless", "--script", "bad.txt"}, "line 1: unknown key 'Bogus'"},
      {{"--headless", "--script", "bad.txt", "--out", "nowhere"}, "line 1"},
      {{"--clock", "1994-13-01T00:00"}, "--clock wants a time"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{}, "not a terminal"},
#ifdef MARSHWICK_WINDOW_BUILT
      {{"--window"}, "no window can be opened: DISPLAY is not set"},
#else
      {{"--window"}, "built without the window front end"},
#endif
  };
  // No display, and no video driver SDL could fall back on.
  const std::vector<std::string> noDisplay = {"-DISPLAY", "-WAYLAND_DISPLAY",
                                              "SDL_VIDEODRIVER=no-such-driver"};
  // Every refusal has status 2, its reason on standard error and nothing on standard output.
  for (const Case& c : cases) {
    const RunResult result = RunBinary(c.args, folder.Path(), noDisplay);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(CommandLine, HelpAndVersion) {
  TempFolder folder;
  const RunResult help = RunBinary({"--help"}, folder.Path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("events"), std::string::npos);
  const RunResult version = RunBinary({"--version"}, folder.Path());
  EXPECT_EQ(version.status, 0);
  // Just the prefix is checked, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("marshwick ", 0), 0u);
}

// The date dialogue.

TEST(HeadlessDate, TheFirstOpenShowsTheCalendarWithoutAKey) {
  TempFolder folder;
  // Nothing is typed between b and the snap, so the calendar must be drawn from the clock's date
  // alone.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "b snap calendar Esc Esc Esc", "1994-02-10T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto text = run.Text("calendar");
  EXPECT_EQ(Cells(text[12], 49, 22), "       February       ");
  EXPECT_EQ(Cells(text[13], 49, 22), " Su Mo Tu We Th Fr Sa ");
  EXPECT_EQ(Cells(text[14], 49, 22), "        1  2  3  4  5 ");
  EXPECT_EQ(Cells(text[18], 49, 22), " 27 28                ");
  // February 1994 fills five week lines; the sixth must be blank, not show days of another month.
  EXPECT_EQ(Cells(text[19], 49, 22), "                      ");
  // A day takes three columns, a blank and two digits. Thursday is the fifth day of the week, so
  // its digits start at 49 + 4 * 3 + 1 = 62; column 59 is the 9th, which keeps the normal colour.
  EXPECT_EQ(run.Attribute("calendar", 15, 62), "4E");  // the 10th
  EXPECT_EQ(run.Attribute("calendar", 15, 59), "70");
  EXPECT_EQ(Cells(text[12], 15, 25), "Enter the beginning day: ");
  EXPECT_EQ(Cells(text[12], 41, 2), "10");
  EXPECT_EQ(run.Attribute("calendar", 12, 41), "6F");
  EXPECT_EQ(Cells(text[5], 8, 1), "╓");
  EXPECT_NE(text[5].find("╢ Month ? ╟"), std::string::npos);
  EXPECT_EQ(run.Attribute("calendar", 7, 9), "4E");  // February in the month menu
}

TEST(HeadlessDate, TheTwentyNinthOfFebruaryIsRefused) {
  TempFolder folder;
  // The quoted digits are typed into the day field. February 1994 has 28 days, so 29 is refused
  // and the field stays open for 28 to be typed straight away. One Esc at the end is enough, since
  // the dialogue has closed by then.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "b \"29\" Enter snap refused \"28\" Enter snap accepted Esc",
                  "1994-02-10T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.Text("refused")[13].find(" Out of Range, Rekey "), std::string::npos);
  // Accepted: the dialogue is gone and the menu highlights C.
  EXPECT_EQ(run.Text("accepted")[13].find("Su Mo"), std::string::npos);
  EXPECT_EQ(Highlighted(run, "accepted"), 2);
}

TEST(HeadlessDate, ArrowsWalkAcrossMonthEnds) {
  TempFolder folder;
  // Down adds a week: 28 + 7 = 35, less January's 31 days, is 4 February. Up goes back to 28
  // January, and three Lefts lead to the 25th.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "b Down snap feb Up snap jan Left Left Left snap back Esc Esc Esc",
                  "1994-01-28T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(Cells(run.Text("feb")[12], 49, 22), "       February       ");
  EXPECT_EQ(Cells(run.Text("feb")[12], 41, 2), " 4");
  EXPECT_EQ(Cells(run.Text("jan")[12], 49, 22), "       January        ");
  EXPECT_EQ(Cells(run.Text("jan")[12], 41, 2), "28");
  EXPECT_EQ(Cells(run.Text("back")[12], 41, 2), "25");
  // January 1994 starts on a Saturday: the 28th is a Friday in the fifth week line.
  EXPECT_EQ(run.Attribute("jan", 18, 65), "4E");
}

TEST(HeadlessDate, EscapeInTheMonthMenuPutsTheDateBack) {
  TempFolder folder;
  // Walk to February, leave the field (back to the month menu), leave the menu, open again.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "b Down Esc Esc b snap again Esc Esc Esc", "1994-01-28T08:00");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // Down had moved the date to 4 February; had leaving the menu kept it, February would show here.
  EXPECT_EQ(Cells(run.Text("again")[12], 49, 22), "       January        ");
  EXPECT_EQ(Cells(run.Text("again")[12], 41, 2), "28");
}

}  // namespace
}  // namespace marshwick::e2e
