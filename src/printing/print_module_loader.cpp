// Finding and loading the printing module: named by MARSHWICK_PRINT_MODULE, or beside the
// program (the build tree), or under lib/marshwick once installed.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "printing/print_module.h"

namespace marshwick {

namespace {

#ifdef MARSHWICK_PRINT_BUILT
// An explicit, non-empty variable wins and is returned without checking that the file exists.
std::string PrintModulePath() {
  const char* chosen = std::getenv(kPrintModuleVariable);
  if (chosen != nullptr && *chosen != '\0') return chosen;
  std::error_code ec;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kPrintModuleFile;
  const std::filesystem::path beside = binary.parent_path() / kPrintModuleFile;
  // A program at /opt/bin/name looks for /opt/lib/marshwick/marshwick-print.so.
  const std::filesystem::path installed =
      binary.parent_path().parent_path() / "lib" / "marshwick" / kPrintModuleFile;
  // The installed path is used only when it exists and the one beside the program does not. When
  // both are missing, the path beside the program is returned and appears in Load's message.
  if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec)) {
    return installed.string();
  }
  return beside.string();
}
#endif

struct LoadedModule {
  const PrintModule* module = nullptr;
  // Begins with a space or a colon because LoadPrintModule puts the feature in front: "the PDF
  // page" and " is not installed: ..." make one sentence.
  std::string error;  // completed with the feature's name
};

LoadedModule Load() {
  LoadedModule loaded;
#ifndef MARSHWICK_PRINT_BUILT
  loaded.error =
      " is not built in (cairo, poppler-cpp or libcups was missing when marshwick was built)";
#else
  const std::string path = PrintModulePath();
  std::error_code ec;
  // Tested before dlopen so that a missing file is reported as not installed.
  if (!std::filesystem::is_regular_file(path, ec)) {
    loaded.error = " is not installed: the printing module " + path + " is missing";
    return loaded;
  }
  // Kept loaded until the program ends: cups and cairo keep state of their own.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves the module's functions at once, so an unresolved one shows up here rather
  // than in the middle of a print.
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    loaded.error = ": the printing module cannot be loaded: " + std::string(reason ? reason : path);
    return loaded;
  }
  const auto entry = reinterpret_cast<PrintModuleEntry>(::dlsym(handle, kPrintModuleEntry));
  // A missing entry point and an entry that rejects the version both give nullptr and the same
  // message.
  loaded.module = entry != nullptr ? entry(kPrintModuleVersion) : nullptr;
  if (loaded.module == nullptr) {
    loaded.error = ": the printing module cannot be loaded: " + path + " is of another build";
    ::dlclose(handle);
  }
#endif
  return loaded;
}

}  // namespace

const PrintModule* LoadPrintModule(const std::string& feature, std::string& error) {
  // Load runs once, on the first call, and its failure is kept as well: a module put in place
  // later is found only by the next run. On success error is left untouched.
  static const LoadedModule loaded = Load();
  if (loaded.module == nullptr) error = feature + loaded.error;
  return loaded.module;
}

}  // namespace marshwick
