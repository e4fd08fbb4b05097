#include "frontends/window/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "frontends/window/window_module.h"

namespace marshwick::frontends {

LoadedWindow::~LoadedWindow() {
  close_(frontEnd_);
}

std::string WindowModulePath() {
  const char* chosen = std::getenv("MARSHWICK_WINDOW_MODULE");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  // The binary's own folder, whatever the current directory or the name it was started by.
  std::error_code ec;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kWindowModuleFile;
  // Beside the binary in the build tree; under lib/marshwick once installed (cmake --install).
  const std::filesystem::path beside = binary.parent_path() / kWindowModuleFile;
  const std::filesystem::path installed =
      binary.parent_path().parent_path() / "lib" / "marshwick" / kWindowModuleFile;
  if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec)) {
    return installed.string();
  }
  return beside.string();
}

std::unique_ptr<LoadedWindow> OpenWindow(platform::Machine& pc, WindowFailure& failure,
                                         std::string& error) {
#ifndef MARSHWICK_WINDOW_BUILT
  (void)pc;
  failure = WindowFailure::kNotBuiltIn;
  error =
      "this marshwick is built without the window front end (SDL2 was missing when it was "
      "built); run it with --terminal";
  return nullptr;
#else
  const std::string path = WindowModulePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    failure = WindowFailure::kModuleMissing;
    error = "the window front end is not installed: " + path + " is missing";
    return nullptr;
  }
  // The module stays loaded until the process ends: SDL and the libraries it brings leave
  // threads and exit handlers behind that must not outlive their code.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    failure = WindowFailure::kModuleBroken;
    const char* reason = ::dlerror();
    error = "the window front end cannot be loaded: " + std::string(reason ? reason : path);
    return nullptr;
  }
  auto open = reinterpret_cast<WindowModuleOpen>(::dlsym(module, kWindowModuleOpenName));
  auto close = reinterpret_cast<WindowModuleClose>(::dlsym(module, kWindowModuleCloseName));
  if (open == nullptr || close == nullptr) {
    failure = WindowFailure::kModuleBroken;
    error = "the window front end cannot be loaded: " + path + " is not marshwick's module";
    return nullptr;
  }
  std::array<char, 512> message{};
  platform::FrontEnd* frontEnd = open(kWindowModuleInterface, &pc, message.data(), message.size());
  if (frontEnd == nullptr) {
    failure = WindowFailure::kCannotOpen;
    error = message.data();
    return nullptr;
  }
  failure = WindowFailure::kNone;
  return std::unique_ptr<LoadedWindow>(new LoadedWindow(frontEnd, close));
#endif
}

}  // namespace marshwick::frontends
