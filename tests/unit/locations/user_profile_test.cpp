/*
 * Checks how the profile is parsed, loaded, repaired and saved, using real files in a temporary
 * directory and comparing the bytes that a save leaves. A test writes a file and loads it, which
 * fills the site, the special places, the global printer selection and a record of what was
 * loaded. It then changes some of these, or the file itself, and saves. The save takes that record
 * to tell this run's changes from those made by others, so a load has to come before the changes.
 * The printer selection outlives each test, and is therefore loaded before it is checked.
 */
#include "locations/user_profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "locations/place_database.h"
#include "printing/printer_selection.h"
#include "shell/program.h"

namespace marshwick {
namespace {

// Runs each test in a temporary current directory, with the parts of the state that the
// profile fills its own.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the X
    // characters.
    char pattern[] = "/tmp/marshwick-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // Kept before the change of directory, so that TearDown can go back.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it; otherwise the process would stand in a directory that
    // no longer exists, and relative paths would fail.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  // Fills the record along with the site and the places. Save compares against it, so calling Load
  // again also sets a new starting point for what counts as a change.
  ProfileLoad Load() { return LoadProfile(site, places, loaded); }
  bool Save(const ProfileSaveOptions& options = {}, std::string* notice = nullptr) {
    return SaveProfile(site, places, loaded, kUserProfilePath, options, notice);
  }
  // Replaces the whole file. Binary mode keeps "\r\n" byte for byte, and the temporary stream is
  // closed at the end of the statement, so the text is on disk before the next call.
  static void Write(const std::string& text) {
    std::ofstream(kUserProfilePath, std::ios::binary) << text;
  }
  // Gives the exact bytes, following a symbolic link if the profile is one. A missing file reads
  // as an empty string.
  static std::string Read() {
    std::ifstream file(kUserProfilePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  CurrentSite site;
  SpecialPlaceTable places;
  // What the file held at the last load. A place in this record but not in the table was removed
  // by this run; one in the table but not here was added.
  ProfileRecord loaded;

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// The second line of a profile; the place lines start after it. The name column is 20 characters
// wide and is followed by a blank.
constexpr char kCaptions[] = "........NAME........ ##,## ###,## ##\r\n";

TEST_F(ProfileTest, AMissingFileGivesTheDefaults) {
  // Nothing was written, so the folder is still empty here.
  Load();
  EXPECT_EQ(site.regionIndex, 0);
  EXPECT_EQ(site.areaIndex, 0);
  EXPECT_EQ(site.placeIndex, 0);
  EXPECT_EQ(site.placeName, "Ankeny");
  EXPECT_EQ(PrinterSelection.printerNumber, 46);
  EXPECT_EQ(PrinterSelection.portName, "LPT1");
  EXPECT_EQ(places.count, 0);
}

TEST_F(ProfileTest, BadValuesAreRepaired) {
  // The letters count from A = 0, so Z asks for index 25 in each position. Along with the printer
  // number 999, all of these fall back to the values that a missing file gives.
  Write(std::string("Z Z Z 999 XYZ         LAT    LON  TimeZone \r\n") + kCaptions);
  Load();
  EXPECT_EQ(site.regionIndex, 0);
  EXPECT_EQ(site.areaIndex, 0);
  EXPECT_EQ(site.placeIndex, 0);
  EXPECT_EQ(PrinterSelection.printerNumber, 46);
  EXPECT_EQ(PrinterSelection.portName, "LPT1");
}

TEST_F(ProfileTest, SpecialPlaceLinesAreCheckedOneByOne) {
  // A refused line is passed over and reading goes on, so the good lines behind it still count.
  // 44,59 lies one minute south of the border and zones 4 and 11 lie just outside 5 to 10, while
  // 45,00 116,00 with zone 5 is right on the edge.
  Write(std::string("A A A  46 COM2        LAT    LON  TimeZone \r\n") + kCaptions +
        "Zone four            47,05 122,30  4\r\n"
        "Zone eleven          47,05 122,30 11\r\n"
        "Too far south        44,59 120,00  8\r\n"
        "Edge of the state    45,00 116,00  5\r\n"
        "garbage\r\n"
        "  My Cabin           47,05 122,30  8\r\n");
  Load();
  ASSERT_EQ(places.count, 2);
  // Positions in the table count accepted lines only: the fourth line of the list becomes place 0,
  // and the sixth becomes place 1 with the blanks before its name removed.
  EXPECT_EQ(places.places[0].name, "Edge of the state");
  EXPECT_EQ(places.places[0].latitude, 4500);
  EXPECT_EQ(places.places[1].name, "My Cabin");
  EXPECT_EQ(places.places[1].longitude, 12230);
  EXPECT_EQ(PrinterSelection.portName, "COM2");
}

TEST_F(ProfileTest, AtMostTwentyOneSpecialPlacesAreLoaded) {
  std::string text = std::string("A A A  46 LPT1        LAT    LON  TimeZone \r\n") + kCaptions;
  for (int i = 0; i < 25; ++i) {
    char line[64];
    // "Place " and a number padded to 14 fill the 20 characters of the name column. The latitudes
    // run from 47,00 to 47,24, all valid, so nothing but the limit can stop the loading.
    std::snprintf(line, sizeof line, "Place %-14d 47,%02d 122,30  8\r\n", i, i);
    text += line;
  }
  Write(text);
  Load();
  EXPECT_EQ(places.count, 21);
  // The first 21 lines in file order are kept, numbered 0 to 20, and the padding after the name is
  // dropped.
  EXPECT_EQ(places.places[20].name, "Place 20");
}

TEST_F(ProfileTest, IndicesOnHeadingsOrMissingSpecialPlacesMoveToAChoosableRow) {
  struct Case {
    const char* letters;
    int region, area, place;
  };
  // With A = 0, "H A D" is region 7, area 0, place 3, a heading, and so becomes place 4. "H K A"
  // is area 10 and "A U C" is area 20, the special entries of their regions, both empty here since
  // the file has no place lines.
  const Case cases[] = {
      {"H A A", 7, 0, 1},  // the coastal heading row 0 is passed over
      {"H A D", 7, 0, 4},  // "#Strait of Georgia ..." moves to the row after it
      {"H K A", 7, 0, 1},  // the coastal special entry without special places
      {"A U C", 0, 0, 0},  // region 0's special entry without special places
      {"A A Z", 0, 0, 0},  // beyond the area's places
      {"H E G", 7, 4, 6},
  };
  for (const Case& c : cases) {
    Write(std::string(c.letters) + "  46 LPT1        LAT    LON  TimeZone \r\n" + kCaptions);
    Load();
    EXPECT_EQ(site.regionIndex, c.region) << c.letters;
    EXPECT_EQ(site.areaIndex, c.area) << c.letters;
    EXPECT_EQ(site.placeIndex, c.place) << c.letters;
  }
}

TEST_F(ProfileTest, SaveAndLoadGiveTheSameProfile) {
  // H K B is region 7, area 10, place 1: the second special place of this same file. The port may
  // be a file name as well as a device.
  Write(std::string("H K B  12 F0621.DAT   LAT    LON  TimeZone \r\n") + kCaptions +
        "First                47,05 122,30  8\r\n"
        "Second               46,59 117,01  7\r\n");
  Load();
  EXPECT_EQ(site.placeName, "Second");
  EXPECT_EQ(site.areaName, "'Special' Places");
  ASSERT_TRUE(Save());
  const std::string saved = Read();
  EXPECT_EQ(saved.substr(0, saved.find('\r')), "H K B  12 F0621.DAT   LAT    LON  TimeZone ");
  // The first line has fixed columns and is 43 characters long before its line end; the port field
  // takes 12 of them, whatever the length of the name.
  EXPECT_EQ(saved.find('\r'), 43u);
  Load();
  EXPECT_EQ(site.placeName, "Second");
  EXPECT_EQ(PrinterSelection.printerNumber, 12);
  EXPECT_EQ(PrinterSelection.portName, "F0621.DAT");
  ASSERT_TRUE(Save());
  // Saving what was just loaded must give the same bytes again, or the file would drift a little
  // with every run.
  EXPECT_EQ(Read(), saved);
}

TEST_F(ProfileTest, TheWritabilityTestLeavesAnExistingFileAlone) {
  // This is no valid profile, so a test that rewrote the file, even with repaired values, would
  // show.
  Write("keep me\n");
  EXPECT_TRUE(ProfileWritable());
  EXPECT_EQ(Read(), "keep me\n");
  // Also shows that no trial file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string(), kUserProfilePath);
  }
  std::filesystem::remove(kUserProfilePath);
  // A directory can't be opened for writing or replaced by a file, whatever the user's rights, so
  // this holds for root too.
  std::filesystem::create_directory(kUserProfilePath);
  EXPECT_FALSE(ProfileWritable());
  EXPECT_FALSE(Save());
}

// Builds the two heading lines with printer 46. Tests compare saved files with this text directly,
// so it has to match the layout that a save writes, down to the blank before the line end.
std::string Header(const char* letters = "A A A", const char* port = "LPT1") {
  char line[64];
  std::snprintf(line, sizeof line, "%s  46 %-12sLAT    LON  TimeZone \r\n", letters, port);
  return std::string(line) + kCaptions;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // The order in which a directory is read is not specified, so the names are sorted to make the
  // lists comparable. Hidden files are among them.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ProfileTest, NumbersOutOfRangeMakeThePlaceLineInvalid) {
  struct Case {
    const char* line;
    bool accepted;
  };
  // The values are chosen so that careless arithmetic would accept them. 42949720,04 becomes
  // 4294972004, which less 2^32 is 4708, a good latitude; 4294967304 would wrap to zone 8; and
  // 327,68 becomes 32768, one more than a signed 16-bit number holds.
  const Case cases[] = {
      {"Overflow latitude    42949720,04 122,30  8", false},  // wraps to 47,08 in 32 bits
      {"Overflow degrees     2147483647,00 122,30  8", false},
      {"Overflow minutes     47,2147483648 122,30  8", false},
      {"Overflow longitude   47,05 99999999999,30  8", false},
      {"Overflow zone        47,05 122,30 4294967304", false},  // 8 in 32 bits
      {"Too big for 16 bits  327,68 122,30  8", false},
      {"Two signs            +-47,05 122,30  8", false},
      {"Plus sign            +47,05 122,30  8", true},
      {"Blank after comma    47, 05 122, 30 8", true},
      {"Blank before comma   47 ,05 122,30  8", false},
      {"Plain                47,05 122,30  8", true},
  };
  for (const Case& c : cases) {
    const ProfileRecord record = ParseProfile(Header() + c.line + "\r\n");
    EXPECT_EQ(record.places.size(), c.accepted ? 1u : 0u) << c.line;
  }
  // The printer number of line 1 too: out of range gives the default.
  EXPECT_EQ(ParseProfile("A A A 4294967342 COM2\r\n").printerNumber, 46);
  // This check tells a refusal from a wrapped number. 4294967342 less 2^32 is 46, the same as the
  // default, so the number alone proves nothing; the port falls back to LPT1 only if the number
  // was refused.
  EXPECT_EQ(ParseProfile("A A A 4294967342 COM2\r\n").portName, "LPT1");
  EXPECT_EQ(ParseProfile("A A A 12 COM2\r\n").portName, "COM2");
}

TEST_F(ProfileTest, OnlyTheFirst64KilobytesAreRead) {
  const std::string place = "My Cabin             47,05 122,30  8\r\n";
  std::string text = Header() + place;
  // Brings the text to 8 bytes short of the limit. Of the next line just "My Cabin" is then read,
  // a name without coordinates, which makes no place.
  text += std::string(kProfileReadLimit - text.size() - 10, 'x') + "\r\n";
  // This line is cut by the limit; the next lies past it.
  text += place + place;
  Write(text);
  // A file that is too long still counts as loaded; what lies past the limit is ignored.
  EXPECT_EQ(Load(), ProfileLoad::kLoaded);
  EXPECT_EQ(places.count, 1);
}

// Opening a FIFO to read normally blocks until there is a writer, and a device such as this one
// never ends. The file's type therefore has to be found out without waiting, and a save must not
// put a regular file in its place.
TEST_F(ProfileTest, FilesThatAreNotPlainFilesAreRefusedAtOnceAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<bool()> make;
  };
  const Case cases[] = {
      {"FIFO", [] { return ::mkfifo(kUserProfilePath, 0644) == 0; }},
      {"socket",
       [] {
         // bind makes the socket's entry in the directory, and that entry stays after the
         // descriptor is closed.
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", kUserProfilePath);
         const bool bound =
             ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       }},
      // The zero device's numbers, made here (root only).
      {"zero device",
       [] { return ::mknod(kUserProfilePath, S_IFCHR | 0666, ::makedev(1, 5)) == 0; }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(kUserProfilePath);
    if (!c.make()) {
      // A FIFO needs no special rights, so failing to make one is an error; the other kinds may be
      // passed over.
      ASSERT_STRNE(c.what, "FIFO");
      continue;  // no privilege for a device node
    }
    // Taken with lstat before the calls, so that it describes the entry itself and can be compared
    // with what is there afterwards.
    struct stat before {};
    ASSERT_EQ(::lstat(kUserProfilePath, &before), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(), ProfileLoad::kNotRegular) << c.what;
    EXPECT_EQ(places.count, 0) << c.what;
    EXPECT_NE(ProfileLoadMessage(ProfileLoad::kNotRegular).find("not a regular file"),
              std::string::npos);
    EXPECT_FALSE(Save()) << c.what;
    // One time limit for the load and the save together, so a call that waited on the FIFO for a
    // while and then gave up would fail as well.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    struct stat after {};
    ASSERT_EQ(::lstat(kUserProfilePath, &after), 0) << c.what;
    // A new file renamed over the entry would have another inode number, and as a regular file
    // another mode.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kUserProfilePath}) << c.what;
  }
}

TEST_F(ProfileTest, SavingKeepsTheModeTheLinkAndTheHardLinks) {
  const std::string text = Header("H E G") + "My Cabin             47,05 122,30  8\r\n";

  // A private profile stays private.
  Write(text);
  ::chmod(kUserProfilePath, 0600);
  Load();
  ASSERT_TRUE(Save());
  struct stat info {};
  ASSERT_EQ(::stat(kUserProfilePath, &info), 0);
  // The mask drops the bits for the file type and leaves the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // A symbolic link stays a link, and its target gets the text.
  std::filesystem::remove(kUserProfilePath);
  std::filesystem::create_directory("store");
  std::ofstream("store/profile.txt", std::ios::binary) << text;
  // The path in the link is relative to the folder of the link, so the target is the file made
  // just above.
  std::filesystem::create_symlink("store/profile.txt", kUserProfilePath);
  Load();
  PrinterSelection.portName = "COM2";
  ASSERT_TRUE(Save());
  EXPECT_TRUE(std::filesystem::is_symlink(kUserProfilePath));
  // Read follows the link, so this is the text of the target. It has the new port and everything
  // else as loaded.
  EXPECT_EQ(Read(), Header("H E G", "COM2") + "My Cabin             47,05 122,30  8\r\n");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"store", kUserProfilePath}));
  // A link whose target is not there yet: the target is made, the link stays.
  std::filesystem::remove("store/profile.txt");
  // The link now points to nothing, and the load has to cope with that as with a missing file
  // before the save makes the target.
  Load();
  ASSERT_TRUE(Save());
  EXPECT_TRUE(std::filesystem::is_symlink(kUserProfilePath));
  EXPECT_TRUE(std::filesystem::is_regular_file("store/profile.txt"));
  std::filesystem::remove(kUserProfilePath);
  std::filesystem::remove_all("store");

  // Every name of a file with several sees the change.
  Write(text);
  // With a second name the file has to be written in place. Renaming a new file over the profile
  // would leave backup.fil with the old text and bring the link count down to 1.
  std::filesystem::create_hard_link(kUserProfilePath, "backup.fil");
  Load();
  PrinterSelection.portName = "COM3";
  ASSERT_TRUE(Save());
  std::ifstream other("backup.fil", std::ios::binary);
  std::ostringstream otherText;
  otherText << other.rdbuf();
  EXPECT_EQ(otherText.str(), Read());
  EXPECT_EQ(std::filesystem::hard_link_count(kUserProfilePath), 2u);
  // Without this the comparison above would also pass if the save had written nothing.
  EXPECT_NE(Read().find("COM3"), std::string::npos);
}

// Each case loads a file, changes the state, changes the file behind its back and saves. The
// expected text is the file as the others left it, with only this run's own changes since the load
// applied to it.
TEST_F(ProfileTest, ASaveKeepsWhatOthersSavedMeanwhile) {
  const std::string cabin = "My Cabin             47,05 122,30  8\r\n";
  const std::string camp = "Far Camp             46,40 117,05  7\r\n";
  const std::string lake = "Lake Spot            47,30 120,00  8\r\n";
  const std::string pond = "Pond                 47,10 121,00  8\r\n";
  struct Case {
    const char* what;
    std::string atStart;                              // the file when this run starts
    std::function<void(SpecialPlaceTable&)> thisRun;  // what this run changes
    // An empty string means that the file is deleted, not that it is left empty.
    std::string meanwhile;  // the file as another run or an editor leaves it
    std::string expected;
  };
  // In the second case the load saw cabin and camp, and this run dropped cabin. The file has
  // gained pond by then, so cabin goes and camp and pond stay. In the third case each side changed
  // another part of the first line, and both changes survive.
  const Case cases[] = {
      {"both add a place", Header() + cabin,
       [](SpecialPlaceTable& own) {
         EXPECT_TRUE(AddSpecialPlace(own, "Lake Spot", 4730, 12000, 8));
       },
       Header() + cabin + camp, Header() + cabin + camp + lake},
      {"this run removes, the other adds", Header() + cabin + camp,
       [](SpecialPlaceTable& own) { RemoveSpecialPlace(own, 0); }, Header() + cabin + camp + pond,
       Header() + camp + pond},
      {"this run changes the port, an editor the place", Header() + cabin,
       [](SpecialPlaceTable&) { PrinterSelection.portName = "COM2"; }, Header("H E G") + cabin,
       Header("H E G", "COM2") + cabin},
      {"nothing changed here", Header() + cabin, [](SpecialPlaceTable&) {},
       Header("B A A", "COM4") + camp, Header("B A A", "COM4") + camp},
      {"the file went away", Header() + cabin,
       [](SpecialPlaceTable& own) { RemoveSpecialPlace(own, 0); }, "", Header()},
  };
  for (const Case& c : cases) {
    Write(c.atStart);
    Load();
    // Comes after the load, which fills the table that the change works on.
    c.thisRun(places);
    if (c.meanwhile.empty()) {
      std::filesystem::remove(kUserProfilePath);
    } else {
      Write(c.meanwhile);
    }
    ASSERT_TRUE(Save()) << c.what;
    EXPECT_EQ(Read(), c.expected) << c.what;
  }
}

TEST_F(ProfileTest, AChosenSpecialPlaceStaysChosenWhenOthersMoveIt) {
  const std::string cabin = "My Cabin             47,05 122,30  8\r\n";
  const std::string camp = "Far Camp             46,40 117,05  7\r\n";
  Write(Header() + cabin + camp);
  Load();
  // This run chooses Far Camp (region A's special entry, place B).
  site.areaIndex = static_cast<std::int16_t>(AreaCount(0));
  // Far Camp is place 1 in this run's table but place 0 in the file once My Cabin is gone. Saving
  // the index as it stands would point past the end of the list, so the save has to follow the
  // place and not its number.
  site.placeIndex = 1;
  // Another run removed My Cabin meanwhile.
  Write(Header() + camp);
  ASSERT_TRUE(Save());
  Load();
  EXPECT_EQ(site.placeName, "Far Camp");
}

// Sets a file's times an hour back.
void MakeOld(const char* name) {
  const timespec hourAgo{std::time(nullptr) - 3600, 0};
  const timespec times[2] = {hourAgo, hourAgo};
  // Sets the times of a symbolic link itself; without the flag they would go to the file it points
  // to.
  ASSERT_EQ(::utimensat(AT_FDCWD, name, times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

TEST_F(ProfileTest, ASaveRemovesNothingButItsOwnOldLeftovers) {
  // The user's own files, whatever their names, even old ones.
  const char* users[] = {"userpro.fil.backup", "userpro.fil.ABC123", "userpro.fil.a1B2c3",
                         ".userpro.fil.backup", ".userpro.fil.marshwick-notes"};
  // Hidden files of the program's kind that a save may still be about to rename, or that
  // another name shares.
  const char* kept[] = {".userpro.fil.marshwick-New123", ".userpro.fil.marshwick-Linked"};
  Write(Header());
  for (const char* name : users) {
    std::ofstream(name) << "the user's own";
    MakeOld(name);
  }
  // Not made old, so its age is all that sets it apart from the leftover that goes.
  std::ofstream(kept[0]) << "a save still running";
  std::ofstream(kept[1]) << "old, with another name";
  // Tied to a second name, so this old file is not just a leftover.
  std::filesystem::create_hard_link(kept[1], "mine.txt");
  MakeOld(kept[1]);
  std::ofstream(".userpro.fil.marshwick-Old123") << "an old leftover";
  MakeOld(".userpro.fil.marshwick-Old123");
  // Has the right form of name and is old, but is a link and not a file, so it stays.
  std::filesystem::create_symlink("mine.txt", ".userpro.fil.marshwick-Link12");
  MakeOld(".userpro.fil.marshwick-Link12");

  Load();
  ASSERT_TRUE(Save());
  // Everything made above except the file ending in Old123, the one that the save has to remove.
  std::vector<std::string> expected = {kUserProfilePath, "mine.txt",
                                       ".userpro.fil.marshwick-Link12"};
  expected.insert(expected.end(), std::begin(users), std::end(users));
  expected.insert(expected.end(), std::begin(kept), std::end(kept));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(), expected);

  // Beside the target of a profile that is a symbolic link, the same.
  for (const auto& name : FolderNames()) std::filesystem::remove(name);
  std::filesystem::create_directory("store");
  std::ofstream("store/settings.txt", std::ios::binary) << Header();
  std::ofstream("store/settings.txt.backup") << "the user's own";
  std::filesystem::create_symlink("store/settings.txt", kUserProfilePath);
  Load();
  ASSERT_TRUE(Save());
  EXPECT_TRUE(std::filesystem::exists("store/settings.txt.backup"));
}

// Every name that appears in the folder while a save runs: only the profile itself, and at
// most a hidden name of the program's own for the moment of the rename.
TEST_F(ProfileTest, ASaveShowsNoNameAUserCouldTakeForTheirOwn) {
  Write(Header());
  Load();
  PrinterSelection.portName = "COM2";
  // Non-blocking, so that a save which made no name at all fails the check on n below and doesn't
  // hang the test.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Set up after the profile was written and loaded, so only names from the save are reported. A
  // name can appear by being created or by a rename, hence the two events.
  ASSERT_GE(::inotify_add_watch(watch, ".", IN_CREATE | IN_MOVED_TO), 0);
  ASSERT_TRUE(Save());
  // The bytes are read as inotify_event records, so the buffer needs the alignment of that type.
  alignas(inotify_event) char events[8192];
  const ssize_t n = ::read(watch, events, sizeof events);
  ::close(watch);
  ASSERT_GT(n, 0);
  bool renamed = false;
  for (ssize_t at = 0; at < n;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    // The name is padded with zero bytes, which the conversion from a C string leaves out; a
    // length of 0 means that there is no name.
    const std::string name = event->len > 0 ? event->name : "";
    // Writing to the existing file in place would raise neither event, so seeing this name shows
    // that the profile was replaced by a new file.
    if (name == kUserProfilePath) {
      renamed = true;
    } else {
      EXPECT_EQ(name.rfind(".userpro.fil.marshwick-", 0), 0u) << name;
    }
    // Records vary in length: the fixed part is followed by len bytes of name.
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  EXPECT_TRUE(renamed);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{kUserProfilePath});
}

// Another program's lock on the profile is waited for a bounded time, or until the wait is
// given up; the profile is then replaced whole without the lock, or, where it can be written
// only in place, not at all. Each outcome is told.
TEST_F(ProfileTest, AHeldLockIsWaitedForOnlySoLong) {
  const std::string cabin = "My Cabin             47,05 122,30  8\r\n";
  struct Case {
    const char* what;
    bool interrupted;
    bool hardLink;  // the profile has two names: it can be written only in place
    bool saved;
    const char* told;
  };
  const Case cases[] = {
      {"held for the whole wait", false, false, true,
       "held the lock on the profile userpro.fil for"},
      {"the wait given up", true, false, true, "when the program was asked to end; saved it"},
      {"only in place", false, true, false, "this run's changes were not saved"},
  };
  for (const Case& c : cases) {
    // The list of names is complete before the first file is removed, so removing them doesn't
    // disturb the loop.
    for (const auto& name : FolderNames()) std::filesystem::remove(name);
    Write(Header() + cabin);
    if (c.hardLink) std::filesystem::create_hard_link(kUserProfilePath, "second.fil");
    Load();
    PrinterSelection.portName = "COM2";
    // An flock lock belongs to the open file and not to the process, so this descriptor holds off
    // the save although both are in the same program. Opening for reading is enough for an
    // exclusive lock.
    const int holder = ::open(kUserProfilePath, O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ProfileSaveOptions options;
    options.lockWaitMilliseconds = 300;
    int asked = 0;
    // In the interrupted case the first call says to go on and the second to stop. In the others
    // it always says to go on, so the 300 milliseconds end the wait.
    options.keepWaiting = [&] { return !c.interrupted || ++asked < 2; };
    std::string notice;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Save(options, &notice), c.saved) << c.what;
    // Far more than the 0.3 seconds allowed, so that a slow machine doesn't fail the test but an
    // unbounded wait does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    ::close(holder);
    EXPECT_NE(notice.find(c.told), std::string::npos) << c.what << ": " << notice;
    // A save that was refused must leave the old port in the file, not a half-written text.
    EXPECT_EQ(Read(), c.saved ? Header("A A A", "COM2") + cabin : Header() + cabin) << c.what;
  }
}

TEST_F(ProfileTest, APlaceTheFullProfileHasNoRoomForIsNamed) {
  Write(Header());
  Load();
  ASSERT_TRUE(AddSpecialPlace(places, "Lake Spot", 4730, 12000, 8));
  // Meanwhile another run filled the profile.
  std::string full = Header();
  // Exactly as many places as a profile holds, so there is no room for the one added by this run.
  for (int i = 0; i < MAX_SPECIAL_PLACES; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Place %-14d 47,%02d 120,00  8\r\n", i, i);
    full += line;
  }
  Write(full);
  std::string notice;
  // The save counts as successful although a place was left out; only the notice tells of it.
  ASSERT_TRUE(Save({}, &notice));
  EXPECT_EQ(Read(), full);
  EXPECT_EQ(notice,
            "marshwick: the profile userpro.fil holds 21 places already; \"Lake Spot\" "
            "was left out of it\n");
  // Told once: the next save has nothing to add, and takes nothing away.
  ASSERT_TRUE(Save({}, &notice));
  // The string still held the first message before this call, so the save has to empty it when
  // there is nothing to tell.
  EXPECT_EQ(notice, "");
  EXPECT_EQ(Read(), full);
}

TEST_F(ProfileTest, AProfileWithoutWriteBitsIsNotWritten) {
  Write(Header());
  ASSERT_EQ(::chmod(kUserProfilePath, 0444), 0);
  Load();
  PrinterSelection.portName = "COM2";
  // Root could open it for writing; the bits say the user does not want it written.
  EXPECT_FALSE(ProfileWritable());
  // Replacing a file by a rename needs rights on the folder only, so without a look at the file's
  // own bits the save would go through.
  EXPECT_FALSE(Save());
  EXPECT_EQ(Read(), Header());
}

}  // namespace
}  // namespace marshwick
