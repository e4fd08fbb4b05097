// Whether the tests' program has the PDF page, the printer queue and the PDF preview (the
// printing module, built where cairo, libcups and poppler-cpp are present).
#pragma once

namespace marshwick {

#ifdef MARSHWICK_PRINT_MODULE_FILE
inline constexpr bool kPrintModuleBuilt = true;
#else
inline constexpr bool kPrintModuleBuilt = false;
#endif
inline constexpr char kNotBuiltIn[] =
    " is not built in (cairo, poppler-cpp or libcups was missing when marshwick was built)";

}  // namespace marshwick
