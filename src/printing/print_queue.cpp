/*
 * Passes a queue job on to the printing module, holding the module pointer and the job's state
 * between calls. Start comes first, then the writes, then Finish or Cancel; without a module,
 * Write and Finish fail with a message and Cancel does nothing.
 */
#include "printing/print_queue.h"

#include <cstdlib>

#include "printing/port_names.h"
#include "printing/print_module.h"

namespace marshwick {

PrintQueueJob::~PrintQueueJob() {
  // Runs after Finish too, so the module's cancelJob has to accept a finished job.
  Cancel();
}

bool PrintQueueJob::Start(const std::string& destination, QueueFormat format,
                          const std::string& title, std::string& error) {
  // A job still held from an earlier Start is given up before its state is used again.
  Cancel();
  module_ = LoadPrintModule("the printer queue", error);
  if (module_ == nullptr) return false;
  return module_->startJob(state_, destination, format == QueueFormat::kPdf, title, error);
}

bool PrintQueueJob::Write(const std::uint8_t* data, std::size_t size, std::string& error) {
  if (module_ == nullptr) {
    error = "the print job is not open";
    return false;
  }
  return module_->writeJob(state_, data, size, error);
}

bool PrintQueueJob::Finish(std::string& error) {
  if (module_ == nullptr) {
    error = "the print job is not open";
    return false;
  }
  return module_->finishJob(state_, error);
}

void PrintQueueJob::Cancel() {
  if (module_ != nullptr) module_->cancelJob(state_);
}

std::string QueueDestinationFromEnvironment() {
  const char* name = std::getenv(kQueueVariable);
  // An unset variable gives an empty name, which startJob takes as the default destination.
  return name != nullptr ? name : "";
}

}  // namespace marshwick
