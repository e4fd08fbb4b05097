// A print job on the system's print queue: a CUPS destination reached through libcups (in the
// printing module), written as the dump produces its bytes. A printer language goes raw
// (application/vnd.cups-raw), as people drive a dot-matrix or page printer today; the PDF page goes
// as application/pdf, which the queue turns into whatever its printer speaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "printing/print_module.h"

namespace marshwick {

enum class QueueFormat { kRaw, kPdf };

class PrintQueueJob {
 public:
  PrintQueueJob() = default;
  // A job not finished is cancelled.
  ~PrintQueueJob();
  PrintQueueJob(const PrintQueueJob&) = delete;
  PrintQueueJob& operator=(const PrintQueueJob&) = delete;

  // Starts a job on destination (empty: the default destination) with one document of the
  // format. False with the reason in error.
  [[nodiscard]] bool Start(const std::string& destination, QueueFormat format,
                           const std::string& title, std::string& error);
  bool IsOpen() const { return state_.job > 0; }
  // False with the reason in error when the queue refused the bytes.
  [[nodiscard]] bool Write(const std::uint8_t* data, std::size_t size, std::string& error);
  // Ends the document, so that the job prints. False with the reason in error.
  [[nodiscard]] bool Finish(std::string& error);
  // Gives the job up: nothing of it prints.
  void Cancel();
  // The destination the job went to.
  const std::string& Destination() const { return state_.destination; }
  int JobId() const { return state_.job; }

 private:
  const PrintModule* module_ = nullptr;
  QueueJobState state_;
};

// The destination of the print queue port: MARSHWICK_QUEUE, or empty for the default one.
std::string QueueDestinationFromEnvironment();

}  // namespace marshwick
