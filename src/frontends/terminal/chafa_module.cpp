// The picture module's entry point: what the program finds in marshwick-chafa.so.
#include "frontends/terminal/chafa_picture.h"
#include "frontends/terminal/graphics_mode.h"
#include "frontends/terminal/terminal_picture.h"

namespace {

using namespace marshwick::frontends;

std::unique_ptr<TerminalPicture> NewChafaPicture() {
  return std::make_unique<ChafaPicture>();
}

constexpr PictureModule MODULE{DetectTerminalGraphics, NewChafaPicture};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PictureModule* MarshwickPictureModule(
    int version) {
  return version == kPictureModuleVersion ? &MODULE : nullptr;
}
