// The tests' process is not the program, so the printing module is not beside it: it is named
// through the environment before any test runs (unless the caller named one already).
#include <cstdlib>

#include "printing/print_module.h"

namespace {

#ifdef MARSHWICK_PRINT_MODULE_FILE
[[maybe_unused]] const bool kModuleNamed =
    ::setenv(marshwick::kPrintModuleVariable, MARSHWICK_PRINT_MODULE_FILE, 0) == 0;
#endif

}  // namespace
