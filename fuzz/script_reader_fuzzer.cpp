// Feeds any bytes to the headless script reader and checks the steps it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/headless/headless_front_end.h"

namespace {

// Aborting turns a broken rule into a crash the fuzzer records with its input; unlike assert, it
// also works in builds with NDEBUG.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "script reader: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using marshwick::frontends::ScriptStep;
  // Built with its size, since the bytes have no terminator and may contain zeros.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  std::string error;
  if (!marshwick::frontends::ParseScript(text, steps, error)) {
    Check(error.rfind("line ", 0) == 0, "an error without its line");
    return 0;
  }
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::kPlainKey:
        Check(step.code > 0 && step.code < 256, "plain key out of range");
        break;
      case ScriptStep::Kind::kMouseMove:
        // Both distances must fit a signed 16-bit integer.
        Check(step.dx >= -32768 && step.dx <= 32767 && step.dy >= -32768 && step.dy <= 32767,
              "mouse move out of range");
        break;
      case ScriptStep::Kind::kSnap:
        // A name must be a single path component: "a/b" and ".." fail, while "..a" passes.
        Check(!step.name.empty() && step.name.find('/') == std::string::npos && step.name != "." &&
                  step.name != "..",
              "snap name leaves the folder");
        break;
      case ScriptStep::Kind::kClick:
        Check(step.code >= 0 && step.code <= 2, "unknown button");
        break;
      // These kinds carry no checked range; any step of them passes.
      case ScriptStep::Kind::kExtendedKey:
      case ScriptStep::Kind::kBreak:
        break;
    }
  }
  return 0;
}
