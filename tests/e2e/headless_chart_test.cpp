// The chart in the interactive program, through the headless front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "run_program.h"

namespace marshwick::e2e {
namespace {

platform::RgbImage Picture(const HeadlessRun& run, const std::string& snap) {
  platform::RgbImage image;
  std::string error;
  EXPECT_TRUE(platform::ReadPng((run.snaps / (snap + ".png")).string(), image, error)) << error;
  return image;
}

// Pixels that differ between two pictures of one size inside a rectangle.
int Differences(const platform::RgbImage& a, const platform::RgbImage& b, int left, int top,
                int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += a.At(x, y) != b.At(x, y);
  }
  return count;
}

constexpr char kSeattleProfile[] =
    "H E G  46 LPT1        LAT    LON  TimeZone \r\n"
    "........NAME........ ##,## ###,## ##\r\n";

TEST(HeadlessChart, TheChartIsShownAndTheTextScreenComesBackHoweverItIsLeft) {
  for (const char* leave : {"Esc", "x", "F1", "Ctrl+C", "click left", "click right", "Down"}) {
    TempFolder folder;
    const HeadlessRun run = RunHeadless(
        folder.Path(), std::string("snap before c snap chart ") + leave + " snap after Esc");
    ASSERT_EQ(run.result.status, 0) << leave << ": " << run.result.err;
    const platform::RgbImage chart = Picture(run, "chart");
    EXPECT_EQ(chart.width, 640) << leave;
    EXPECT_EQ(chart.height, 480) << leave;
    // Beside the picture, its texts: one a line, the text last.
    const std::vector<std::string> texts = run.Text("chart");
    EXPECT_NE(std::find_if(
                  texts.begin(), texts.end(),
                  [](const std::string& line) { return line.ends_with("\tMarshwick Prediction"); }),
              texts.end())
        << leave;
    EXPECT_EQ(run.Text("after"), run.Text("before")) << leave;
    // Only the menu's highlight moved: from C to A.
    auto before = run.Attributes("before");
    auto after = run.Attributes("after");
    ASSERT_EQ(before.size(), 25u);
    for (int row : {8, 10}) before[row] = after[row] = "";
    EXPECT_EQ(after, before) << leave;
    EXPECT_EQ(run.Attribute("after", 8, 19), "4E") << leave;
  }
}

TEST(HeadlessChart, TheCursorMovesAndTheReadoutFollows) {
  TempFolder folder;
  const HeadlessRun run =
      RunHeadless(folder.Path(), "c snap start Left snap left Ctrl+Left snap jump Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto start = Picture(run, "start");
  const auto left = Picture(run, "left");
  const auto jump = Picture(run, "jump");
  // The readout at the top right shows the time of the cursor's column.
  EXPECT_EQ(Differences(start, start, 573, 18, 637, 25), 0);
  EXPECT_GT(Differences(start, left, 573, 18, 637, 25), 10);
  EXPECT_GT(Differences(left, jump, 573, 18, 637, 25), 10);
  // The first move leaves the line at column 638 (it was not drawn before) and draws 637.
  EXPECT_GT(Differences(start, left, 637, 100, 638, 400), 100);
  EXPECT_EQ(Differences(start, left, 300, 100, 300, 400), 0);
  // The jump of ten columns removes the line at 637 and draws one at 627.
  EXPECT_GT(Differences(left, jump, 627, 100, 627, 400), 100);
  EXPECT_GT(Differences(left, jump, 637, 100, 637, 400), 100);
  // The texts beside the pictures have the readout, and only the last one: column 1 is 16:00
  // standard time, 17:00 on June's clock, and each column six minutes more.
  const auto readouts = [&](const std::string& snap) {
    std::vector<std::string> found;
    for (const std::string& line : run.Text(snap)) {
      // the readout's point is (605, 18)
      if (line.starts_with("605\t18\t")) found.push_back(line.substr(line.rfind('\t') + 1));
    }
    return found;
  };
  EXPECT_EQ(readouts("start"), std::vector<std::string>{});
  EXPECT_EQ(readouts("left"), std::vector<std::string>{"8:36"});
  EXPECT_EQ(readouts("jump"), std::vector<std::string>{"7:36"});
}

TEST(HeadlessChart, TogglingTwiceDrawsTheFirstPictureAgain) {
  TempFolder folder;
  std::ofstream(folder.Path() / "userpro.fil", std::ios::binary) << kSeattleProfile;
  const HeadlessRun run =
      RunHeadless(folder.Path(), "c snap tide T snap ranking T snap again Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const auto tide = Picture(run, "tide");
  const auto ranking = Picture(run, "ranking");
  const auto again = Picture(run, "again");
  EXPECT_GT(Differences(tide, ranking, 0, 0, 639, 479), 1000);
  EXPECT_EQ(Differences(tide, again, 0, 0, 639, 479), 0);
}

TEST(HeadlessChart, TheGraphicsAdapterSetsTheScreen) {
  struct Case {
    const char* adapter;
    int height;
  };
  for (const Case c : {Case{"vga", 480}, Case{"ega", 350}, Case{"cga", 200}}) {
    TempFolder folder;
    const HeadlessRun run = RunHeadless(folder.Path(), "c snap chart Esc Esc", "1994-06-21T08:00",
                                        {"--graphics", c.adapter});
    ASSERT_EQ(run.result.status, 0) << c.adapter << ": " << run.result.err;
    const auto chart = Picture(run, "chart");
    EXPECT_EQ(chart.width, 640) << c.adapter;
    EXPECT_EQ(chart.height, c.height) << c.adapter;
  }
}

TEST(HeadlessChart, TheDateBannerAndTheChartFollowTheChosenDate) {
  TempFolder folder;
  // Choose March 15 in the date dialogue, then show the chart.
  const HeadlessRun run =
      RunHeadless(folder.Path(), "b Esc c \"15\" Enter snap menu c snap march Esc Esc");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.Text("menu")[2].find("on March 15, 1994"), std::string::npos)
      << run.Text("menu")[2];
  TempFolder other;
  const HeadlessRun june = RunHeadless(other.Path(), "c snap june Esc Esc");
  EXPECT_GT(Differences(Picture(run, "march"), Picture(june, "june"), 0, 60, 639, 479), 1000);
}

TEST(HeadlessChart, WithoutGraphicsHardwareTheProgramEndsWithTheGraphicsError) {
  TempFolder folder;
  const HeadlessRun run =
      RunHeadless(folder.Path(), "c snap never Esc", "1994-06-21T08:00", {"--graphics", "none"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.out, " Graphics System Error: Graphics hardware not detected\n");
  EXPECT_FALSE(std::filesystem::exists(run.snaps / "never.png"));
  const RunResult batch = RunBinary(
      {"chart", "--site", "0,0,0", "--date", "06-21", "--graphics", "none", "--png", "x.png"},
      folder.Path());
  // The batch command says so as a mistake in its arguments.
  EXPECT_EQ(batch.status, 2);
  EXPECT_EQ(batch.out, "");
  EXPECT_EQ(batch.err.rfind("marshwick chart: --graphics none ", 0), 0u) << batch.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "x.png"));
}

// The fatal graphics error still ends the run in order: the place chosen in it is kept in the
// profile, the text screen is put back, and only then the message and status 1.
TEST(HeadlessChart, TheGraphicsErrorKeepsTheRunsChoicesInTheProfile) {
  TempFolder folder;
  const HeadlessRun run = RunHeadless(folder.Path(), "d \"Seattle\" Enter J c snap never Esc",
                                      "1994-06-21T08:00", {"--graphics", "none"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.out, " Graphics System Error: Graphics hardware not detected\n");
  ASSERT_TRUE(std::filesystem::exists(folder.Path() / "userpro.fil"));
  EXPECT_EQ(ReadText(folder.Path() / "userpro.fil").substr(0, 6), "H E G ");
}

// The whole chart, pixel for pixel, against pictures looked at and kept on purpose
// (tools/regenerate-golden-charts draws them again).
TEST(ChartPictures, MatchTheGoldenPictures) {
  struct Case {
    std::string site, date, adapter, label;
  };
  std::vector<Case> cases;
  for (const char* place : {"inland:0,1,16", "coastal:7,4,6"}) {
    const std::string spec = place;
    const std::string name = spec.substr(0, spec.find(':'));
    const std::string site = spec.substr(spec.find(':') + 1);
    for (const char* adapter : {"vga", "ega", "cga"}) {
      cases.push_back({site, "06-21", adapter, name + "-" + adapter});
    }
  }
  // A moonset at 23:57, a moonrise at 23:55 the day before, the clocks going back.
  for (const char* date : {"09-12", "07-31", "10-30"}) {
    cases.push_back({"0,1,16", date, "vga", std::string("inland-") + date + "-vga"});
  }
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult result = RunBinary({"chart", "--site", c.site, "--date", c.date, "--graphics",
                                        c.adapter, "--png", "chart.png"},
                                       folder.Path(), {"-TZ"});
    ASSERT_EQ(result.status, 0) << c.label << ": " << result.err;
    platform::RgbImage drawn;
    platform::RgbImage golden;
    std::string error;
    ASSERT_TRUE(platform::ReadPng((folder.Path() / "chart.png").string(), drawn, error)) << error;
    ASSERT_TRUE(platform::ReadPng(std::string(MARSHWICK_GOLDEN_DIR) + "/charts/" + c.label + ".png",
                                  golden, error))
        << error;
    ASSERT_EQ(drawn.width, golden.width) << c.label;
    ASSERT_EQ(drawn.height, golden.height) << c.label;
    EXPECT_EQ(Differences(drawn, golden, 0, 0, golden.width - 1, golden.height - 1), 0)
        << c.label << " differs from its golden picture";
  }
}

}  // namespace
}  // namespace marshwick::e2e
