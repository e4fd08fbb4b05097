// Loading the picture module from the program's own folder.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "frontends/terminal/terminal_picture.h"

namespace marshwick::frontends {

namespace {

// The folder of the running program, or nothing when the system does not say.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path();
}

struct LoadedModule {
  const PictureModule* module = nullptr;
  std::string error;
};

LoadedModule Load() {
  LoadedModule loaded;
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) {
    loaded.error = "the program's folder is unknown, so its picture module cannot be found";
    return loaded;
  }
  // Beside the program in the build tree; under lib/marshwick once installed.
  std::filesystem::path file = folder / kPictureModuleFile;
  const std::filesystem::path installed =
      folder.parent_path() / "lib" / "marshwick" / kPictureModuleFile;
  std::error_code error;
  if (!std::filesystem::exists(file, error) && std::filesystem::exists(installed, error)) {
    file = installed;
  }
  // Kept loaded until the program ends: pictures made by the module may live that long.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    loaded.error =
        reason != nullptr ? reason : "the picture module " + file.string() + " cannot be loaded";
    return loaded;
  }
  const auto entry = reinterpret_cast<PictureModuleEntry>(dlsym(handle, kPictureModuleEntry));
  loaded.module = entry != nullptr ? entry(kPictureModuleVersion) : nullptr;
  if (loaded.module == nullptr) {
    loaded.error = "the picture module " + file.string() + " belongs to another version";
    dlclose(handle);
  }
  return loaded;
}

}  // namespace

const PictureModule* LoadPictureModule(std::string& error) {
  static const LoadedModule loaded = Load();
  error = loaded.error;
  return loaded.module;
}

}  // namespace marshwick::frontends
