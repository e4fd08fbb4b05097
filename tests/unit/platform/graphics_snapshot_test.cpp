/*
 * Runs a machine under a headless front end with a one-step script and checks the files left in a
 * temporary folder. The first machine is in graphics mode, and its listing and picture are
 * compared with what was drawn; a second machine repeats the step in text mode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/headless_front_end.h"
#include "platform/graphics_test_support.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace marshwick::platform {
namespace {

// Binary mode keeps line ends and UTF-8 bytes as written. A file that cannot be opened gives an
// empty string, so the comparison fails.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The machine's graphics adapter drives its video mode, and a headless snapshot in
// graphics mode is the picture as a PNG file with its texts listed beside it.
TEST(GraphicsSnapshot, TheMachinesVideoFollowsItsGraphicsAndSnapshotsBecomePictures) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("marshwick-snap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder);

  Machine pc;
  testing::OpenWithEverything(pc.graphics, GraphicsAdapter::kEga);
  EXPECT_EQ(pc.video.Mode(), kModeEga);
  pc.graphics.SetColour(gfx::kYellow);
  pc.graphics.Line(1, 71, 638, 71);
  pc.graphics.SetColour(gfx::kLightMagenta);
  pc.graphics.SetTextJustify(gfx::kCentreText, gfx::kTopText);
  // The 29 characters of 8 pixels make 232; centred on 319, they start at 319 - 116 = 203 and end
  // at 434. The listing shows byte 0xB3 and the tab as the Unicode forms of their PC glyphs, so
  // the tab cannot split a column.
  pc.graphics.OutTextXY(319, 340, "Moon is 45% illuminated   \xB3\tx");

  std::vector<frontends::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(frontends::ParseScript("snap chart", steps, error)) << error;
  {
    frontends::HeadlessFrontEnd frontEnd(pc, steps, folder);
    pc.WaitForInput();
    EXPECT_EQ(frontEnd.Failure(), "");
  }
  EXPECT_EQ(ReadText(folder / "chart.txt"),
            "x\ty\tleft\ttop\tright\tbottom\tcolour\tfont\tsize\tdirection\tjustify\ttext\n"
            "319\t340\t203\t340\t434\t347\t13\tdefault\t1\thorizontal\tcentre,top\t"
            "Moon is 45% illuminated   \u2502\u25CBx\n");
  RgbImage image;
  ASSERT_TRUE(ReadPng((folder / "chart.png").string(), image, error)) << error;
  EXPECT_EQ(image.height, 350);
  EXPECT_EQ(image.At(100, 71), 0xFFFF55u);
  // The row below the line is still black: the line is one pixel thick.
  EXPECT_EQ(image.At(100, 72), 0x000000u);

  pc.graphics.Close();
  EXPECT_EQ(pc.video.Mode(), kModeColourText);

  Machine textPc;  // the first machine has been asked to end when its script ran out
  ASSERT_TRUE(frontends::ParseScript("snap menu", steps, error)) << error;
  {
    frontends::HeadlessFrontEnd frontEnd(textPc, steps, folder);
    textPc.WaitForInput();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "menu.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "menu.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace marshwick::platform
