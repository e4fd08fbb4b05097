#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontends/terminal/terminal_picture.h"

namespace marshwick::frontends {
namespace {

// The test program has no picture module beside it: loading says why, and says it again.
TEST(PictureModule, MissingBesideTheProgramIsReportedWithItsReason) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  if (std::filesystem::exists(program.parent_path() / kPictureModuleFile)) {
    GTEST_SKIP() << "a picture module lies beside the test program";
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_EQ(LoadPictureModule(error), nullptr);
    EXPECT_NE(error.find(kPictureModuleFile), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace marshwick::frontends
