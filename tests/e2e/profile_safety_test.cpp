// The profile in hostile or unlucky folders, through the real program: a folder the user
// cannot write or list or that was deleted, a profile that cannot be read, a profile that is
// not a file at all, many runs at once, and another program's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

constexpr char kProfile[] =
    "A A A  46 LPT1        LAT    LON  TimeZone \r\n"
    "........NAME........ ##,## ###,## ##\r\n"
    "My Cabin             47,05 122,30  8\r\n";

// Adds "Lake Spot" 10 miles south of Ankeny and quits.
constexpr char kAddAPlace[] =
    "e a \"Lake Spot\" Enter y \"10\" Enter s \"0\" Enter w n q snap menu Esc";

// A headless run in folder, as the unprivileged user when asked; the snaps, standard output
// and standard error go to folder/snaps.
Child StartHeadless(const std::filesystem::path& folder, const std::string& script,
                    bool unprivileged = true) {
  std::filesystem::create_directories(folder / "snaps");
  std::ofstream(folder / "snaps" / "keys.txt") << script;
  if (unprivileged) GiveToNobody(folder);
  ChildOptions options;
  options.args = {"--headless",
                  "--script",
                  (folder / "snaps" / "keys.txt").string(),
                  "--out",
                  (folder / "snaps").string(),
                  "--clock",
                  "1994-06-21T08:00"};
  options.folder = folder;
  options.outputFolder = folder / "snaps";
  options.unprivileged = unprivileged;
  return Child(options);
}

// Makes the folder read-only for the test's span and writable again after it.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path path) : path_(std::move(path)) {
    ok_ = ::chmod(path_.c_str(), 0555) == 0;
  }
  ~ReadOnlyFolder() { ::chmod(path_.c_str(), 0755); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

TEST(ProfileSafety, AReadOnlyFolderWithAWritableProfileIsUsedAndTheProfileWrittenInPlace) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "needs an unprivileged user";
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << kProfile;
  ASSERT_EQ(::chmod((folder.Path() / "userpro.fil").c_str(), 0640), 0);
  std::filesystem::create_directories(folder.Path() / "snaps");
  GiveToNobody(folder.Path());
  const ReadOnlyFolder readOnly(folder.Path());
  ASSERT_TRUE(readOnly.Ok());
  Child run = StartHeadless(folder.Path(), kAddAPlace);
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.Status(), 0) << run.Out() << run.Err();
  EXPECT_EQ(run.Out().find("Sorry"), std::string::npos) << run.Out();
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
            std::string(kProfile) + "Lake Spot            46,42 118,09  8\r\n");
  struct stat info {};
  ASSERT_EQ(::stat((folder.Path() / "userpro.fil").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? kNobody : ::geteuid());
}

TEST(ProfileSafety, AReadOnlyFolderWithoutAProfileStillGivesTheMessage) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "needs an unprivileged user";
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "snaps");
  GiveToNobody(folder.Path());
  const ReadOnlyFolder readOnly(folder.Path());
  ASSERT_TRUE(readOnly.Ok());
  Child run = StartHeadless(folder.Path(), "snap never Esc");
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.Out(), "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  EXPECT_EQ(run.Status(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "userpro.fil"));
}

TEST(ProfileSafety, AProfileThatCannotBeReadIsRefusedAndLeftAsItIs) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "needs an unprivileged user";
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << kProfile;
  ASSERT_EQ(::chmod((folder.Path() / "userpro.fil").c_str(), 0200), 0);
  Child run = StartHeadless(folder.Path(), kAddAPlace);
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.Status(), 1);
  EXPECT_NE(run.Out().find("userpro.fil cannot be read (Permission denied)"), std::string::npos)
      << run.Out();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "snaps" / "menu.txt"));
  // The test may not read what it made unreadable either: it gives the permission back.
  ASSERT_EQ(::chmod((folder.Path() / "userpro.fil").c_str(), 0600), 0);
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), kProfile);
  ASSERT_EQ(::chmod((folder.Path() / "userpro.fil").c_str(), 0200), 0);

  ChildOptions batch;
  batch.args = {"places"};
  batch.folder = folder.Path();
  batch.outputFolder = folder.Path() / "snaps";
  batch.unprivileged = true;
  Child places(batch);
  ASSERT_TRUE(places.Wait());
  EXPECT_EQ(places.Status(), 2);  // a command's error, like its other errors
  EXPECT_EQ(places.Err().rfind("marshwick places: the profile userpro.fil cannot be read", 0), 0u)
      << places.Err();
  EXPECT_TRUE(places.Out().empty());
  ASSERT_EQ(::chmod((folder.Path() / "userpro.fil").c_str(), 0600), 0);
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), kProfile);
}

TEST(ProfileSafety, AProfileThatIsNotAFileIsRefusedAtOnce) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder.Path() / "userpro.fil").c_str(), 0644), 0);
  for (bool headless : {true, false}) {
    ChildOptions batch;
    batch.args = {"places"};
    batch.folder = folder.Path();
    Child run = headless ? StartHeadless(folder.Path(), "snap never Esc", false) : Child(batch);
    ASSERT_TRUE(run.Wait(std::chrono::seconds(20))) << "blocked on the FIFO";
    EXPECT_EQ(run.Status(), headless ? 1 : 2);
    const std::string message = headless ? run.Out() : run.Err();
    EXPECT_NE(message.find("userpro.fil is not a regular file"), std::string::npos) << message;
  }
  struct stat info {};
  ASSERT_EQ(::lstat((folder.Path() / "userpro.fil").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Runs that share a folder which can be written and searched but not listed still take
// turns at the save: every run's place is kept.
TEST(ProfileSafety, RunsAtOnceInAFolderThatCannotBeListedKeepEveryPlace) {
  if (!CanRunUnprivileged()) GTEST_SKIP() << "needs an unprivileged user";
  constexpr int kRuns = 16;
  TempFolder folder;
  const std::filesystem::path home = folder.Path() / "home";
  std::filesystem::create_directories(home);
  std::ofstream(home / "userpro.fil", std::ios::binary) << kProfile;
  for (int i = 0; i < kRuns; ++i) {
    const std::filesystem::path run = folder.Path() / ("run" + std::to_string(i));
    std::filesystem::create_directories(run);
    std::ofstream(run / "keys.txt")
        << "e a \"Spot " << i << "\" Enter y \"10\" Enter s \"0\" Enter w n q Esc";
  }
  GiveToNobody(folder.Path());
  ASSERT_EQ(::chmod(home.c_str(), 0300), 0);
  std::vector<std::unique_ptr<Child>> runs;
  for (int i = 0; i < kRuns; ++i) {
    const std::filesystem::path run = folder.Path() / ("run" + std::to_string(i));
    ChildOptions options;
    options.args = {"--headless", "--script", (run / "keys.txt").string(), "--out",
                    run.string(), "--clock",  "1994-06-21T08:00"};
    options.folder = home;
    options.outputFolder = run;
    options.unprivileged = true;
    runs.push_back(std::make_unique<Child>(options));
  }
  for (auto& run : runs) {
    ASSERT_TRUE(run->Wait());
    EXPECT_EQ(run->Status(), 0) << run->Err();
  }
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const std::string saved = ReadText(home / "userpro.fil");
  for (int i = 0; i < kRuns; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%-20s 46,42 118,09  8\r\n",
                  ("Spot " + std::to_string(i)).c_str());
    EXPECT_NE(saved.find(line), std::string::npos) << "lost: Spot " << i << "\n" << saved;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home),
                          std::filesystem::directory_iterator()),
            1)
      << "the save left a file of its own";
}

// Another program's lock on the folder is no concern of the save; one on the profile is
// waited for a few seconds only, not at all once the program is asked to end, and the save
// then says that it went ahead without it.
TEST(ProfileSafety, AnotherProgramsLockDoesNotHoldTheEndOfTheRun) {
  struct Case {
    const char* what;
    bool lockProfile;
    const char* script;
    const char* told;
  };
  const Case cases[] = {
      {"the folder locked", false, "e a \"Lake Spot\" Enter y \"10\" Enter s \"0\" Enter w n q Esc",
       ""},
      {"the profile locked", true, "e a \"Lake Spot\" Enter y \"10\" Enter s \"0\" Enter w n q Esc",
       "held the lock on the profile userpro.fil for 5 s; saved it without waiting"},
      // The script runs out: the program is asked to end, as by SIGTERM.
      {"the profile locked, the run asked to end", true,
       "e a \"Lake Spot\" Enter y \"10\" Enter s \"0\" Enter w n q",
       "when the program was asked to end; saved it without waiting"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << kProfile;
    const int holder =
        ::open((c.lockProfile ? folder.Path() / "userpro.fil" : folder.Path()).c_str(),
               O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    Child run = StartHeadless(folder.Path(), c.script, false);
    const bool ended = run.Wait(std::chrono::seconds(30));
    ::close(holder);
    ASSERT_TRUE(ended) << c.what << ": the run waited for the lock";
    EXPECT_EQ(run.Status(), 0) << c.what << ": " << run.Err();
    if (*c.told == '\0') {
      EXPECT_EQ(run.Err(), "") << c.what;
    } else {
      EXPECT_NE(run.Err().find(c.told), std::string::npos) << c.what << ": " << run.Err();
    }
    EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"),
              std::string(kProfile) + "Lake Spot            46,42 118,09  8\r\n")
        << c.what;
  }
}

// A working folder deleted before the start is seen by the start-up check: the run ends at
// once with the message, as in a folder that cannot be written.
TEST(ProfileSafety, AWorkingFolderThatWasDeletedEndsTheRunAtOnce) {
  TempFolder folder;
  const std::filesystem::path gone = folder.Path() / "gone";
  std::filesystem::create_directories(gone);
  std::ofstream(folder.Path() / "keys.txt") << "snap never Esc";
  ChildOptions options;
  options.args = {"--headless", "--script", (folder.Path() / "keys.txt").string(), "--out",
                  folder.Path().string()};
  options.folder = gone;
  options.outputFolder = folder.Path();
  const std::string path = gone.string();
  options.prepare = [path] {
    if (::rmdir(path.c_str()) != 0) ::_exit(125);
  };
  Child run(options);
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.Out(), "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n");
  EXPECT_EQ(run.Status(), 1) << run.Err();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "never.txt"));
}

}  // namespace
}  // namespace marshwick::e2e
