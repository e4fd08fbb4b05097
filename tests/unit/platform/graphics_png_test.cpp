/*
 * Writes pictures as PNG files, reads them back and compares each pixel with the colour its
 * adapter shows. The library stores colour numbers while the file yields RGB values, so
 * ShownColour links the two sides. Each test works in a folder under the system's temporary
 * directory, made before its body and removed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_test_support.h"
#include "platform/png_file.h"

namespace marshwick::platform {
namespace {

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so the tests of this class do not share files.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("marshwick-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(PngFile, RoundTripShowsEveryPixelInItsAdaptersColour) {
  for (GraphicsAdapter adapter :
       {GraphicsAdapter::kVga, GraphicsAdapter::kEga, GraphicsAdapter::kCga}) {
    Graphics g;
    testing::OpenWithEverything(g, adapter);
    // Sixteen bars of 40 pixels fill the 640 columns, so each colour number is drawn on each
    // adapter.
    for (int colour = 0; colour < 16; ++colour) {
      g.SetFillStyle(gfx::kSolidFill, colour);
      g.Bar(colour * 40, 0, colour * 40 + 39, 20);
    }
    g.SetColour(14);
    g.Line(0, 0, 639, g.MaxY());
    g.PutPixel(639, g.MaxY(), 9);
    // Either compression gives the same pixels, and the bytes in memory are the file's.
    for (const PngCompression compression : {PngCompression::kSmall, PngCompression::kFast}) {
      SCOPED_TRACE(compression == PngCompression::kSmall ? "small" : "fast");
      const std::string path = Path("picture.png");
      std::string error;
      ASSERT_TRUE(WritePng(g, path, error, compression)) << error;

      RgbImage image;
      ASSERT_TRUE(ReadPng(path, image, error)) << error;
      ASSERT_EQ(image.width, 640);
      ASSERT_EQ(image.height, g.Height());
      // Counted instead of expected one by one, so a broken picture gives one failure and not up
      // to 307200.
      int mismatches = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (image.At(x, y) != g.ShownColour(g.GetPixel(x, y))) ++mismatches;
        }
      }
      EXPECT_EQ(mismatches, 0) << "adapter " << static_cast<int>(adapter);
      EXPECT_EQ(image.At(639, g.MaxY()), adapter == GraphicsAdapter::kCga ? 0xFFFFFFu : 0x5555FFu);
      // 100 / 40 is 2, so this point lies in the bar of colour 2, and the diagonal passes column
      // 100 further down. CGA folds that colour to its white foreground.
      EXPECT_EQ(image.At(100, 10), adapter == GraphicsAdapter::kCga ? 0xFFFFFFu : 0x00AA00u);

      std::vector<std::uint8_t> bytes;
      ASSERT_TRUE(EncodePng(g, bytes, error, compression)) << error;
      std::ifstream file(path, std::ios::binary);
      const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, written);
    }
  }
}

TEST_F(PngFile, FailuresAreReportedWithThePath) {
  Graphics g;
  std::string error;
  EXPECT_FALSE(WritePng(g, Path("no/such/folder/x.png"), error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;

  RgbImage image;
  // Cleared so that the message of the call before cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(ReadPng(Path("missing.png"), image, error));
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

  const std::string notPng = Path("text.png");
  {
    std::FILE* file = std::fopen(notPng.c_str(), "w");
    std::fputs("not a picture", file);
    // Closing flushes the text to the disk before ReadPng opens the file.
    std::fclose(file);
  }
  error.clear();
  EXPECT_FALSE(ReadPng(notPng, image, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace marshwick::platform
