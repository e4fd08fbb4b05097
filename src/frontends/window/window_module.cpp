// The window module's entry points (see window_module.h).
#include "frontends/window/window_module.h"

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/window/window_front_end.h"

namespace marshwick::frontends {
namespace {

void SetError(char* error, std::size_t errorSize, const std::string& text) {
  // The "%s" keeps percent signs in text literal; a longer text is cut to fit, still ending in
  // NUL.
  if (error != nullptr && errorSize > 0) std::snprintf(error, errorSize, "%s", text.c_str());
}

}  // namespace
}  // namespace marshwick::frontends

// C linkage and default visibility let dlsym find the function under the plain name in
// kWindowModuleOpenName.
extern "C" __attribute__((visibility("default"))) marshwick::platform::FrontEnd*
marshwick_window_open(int interface, marshwick::platform::Machine* pc, char* error,
                      std::size_t errorSize) {
  using namespace marshwick::frontends;
  // Checked before pc is used, since another interface version may lay out Machine differently.
  if (interface != kWindowModuleInterface || pc == nullptr) {
    SetError(error, errorSize,
             "the window module " + std::string(kWindowModuleFile) +
                 " belongs to another build of marshwick");
    return nullptr;
  }
  std::string message;
  std::unique_ptr<WindowFrontEnd> window = WindowFrontEnd::Open(*pc, message);
  if (!window) {
    SetError(error, errorSize, message);
    return nullptr;
  }
  // Ownership passes to the caller, who gives the window back through marshwick_window_close.
  return window.release();
}

extern "C" __attribute__((visibility("default"))) void marshwick_window_close(
    marshwick::platform::FrontEnd* frontEnd) {
  // Deleting here runs WindowFrontEnd's destructor through the virtual one of its base; null does
  // nothing.
  delete frontEnd;
}
