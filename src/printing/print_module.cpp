// The printing module's entry point: what the program finds in marshwick-print.so.
#include "printing/print_module.h"

#include "printing/print_module_parts.h"

namespace {

using namespace marshwick;

constexpr PrintModule MODULE{print_module::RenderPdf, print_module::ReadPdf,
                             print_module::StartJob,  print_module::WriteJob,
                             print_module::FinishJob, print_module::CancelJob};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PrintModule* MarshwickPrintModule(
    int version) {
  return version == kPrintModuleVersion ? &MODULE : nullptr;
}
