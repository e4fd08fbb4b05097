// The profile in hostile or unlucky folders, through the real program: a folder the user
// cannot write, a profile that cannot be read, and a profile that is not a file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil"), kProfile);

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

}  // namespace
}  // namespace marshwick::e2e
