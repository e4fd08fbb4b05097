#include "printing/print_queue.h"

#include <cups/cups.h>

#include <cstdlib>

#include "printing/port_names.h"

namespace marshwick {

namespace {

std::string LastCupsError() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : "the print queue did not answer";
}

}  // namespace

PrintQueueJob::~PrintQueueJob() {
  Cancel();
}

bool PrintQueueJob::Start(const std::string& destination, QueueFormat format,
                          const std::string& title, std::string& error) {
  Cancel();
  // A scheduler that does not answer is told apart from a queue it does not have (libcups
  // reports both as a missing destination).
  http_t* probe =
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (probe == nullptr) {
    error = "the print system (CUPS) does not answer at " + std::string(cupsServer());
    return false;
  }
  httpClose(probe);
  cups_dest_t* dest = cupsGetNamedDest(
      CUPS_HTTP_DEFAULT, destination.empty() ? nullptr : destination.c_str(), nullptr);
  if (dest == nullptr) {
    error = destination.empty() ? "there is no default printer queue"
                                : "there is no printer queue named " + destination;
    return false;
  }
  destination_ = dest->name;
  cupsFreeDests(1, dest);
  job_ = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), title.c_str(), 0, nullptr);
  if (job_ <= 0) {
    job_ = 0;
    error = "the printer queue " + destination_ + " took no job: " + LastCupsError();
    return false;
  }
  const char* mime = format == QueueFormat::kPdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, title.c_str(), mime, 1) !=
      HTTP_STATUS_CONTINUE) {
    error = "the printer queue " + destination_ + " took no document: " + LastCupsError();
    Cancel();
    return false;
  }
  documentOpen_ = true;
  return true;
}

bool PrintQueueJob::Write(const std::uint8_t* data, std::size_t size, std::string& error) {
  if (!documentOpen_) {
    error = "the print job is not open";
    return false;
  }
  if (size == 0) return true;
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(data), size) !=
      HTTP_STATUS_CONTINUE) {
    error = "the printer queue " + destination_ + " took no more: " + LastCupsError();
    return false;
  }
  return true;
}

bool PrintQueueJob::Finish(std::string& error) {
  if (!documentOpen_) {
    error = "the print job is not open";
    return false;
  }
  documentOpen_ = false;
  const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str());
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    error = "the printer queue " + destination_ + " refused the job: " + LastCupsError();
    Cancel();
    return false;
  }
  job_ = 0;  // done: it prints
  return true;
}

void PrintQueueJob::Cancel() {
  if (job_ > 0 && documentOpen_) {
    // The job is cancelled over a connection of its own, while its document is still open on
    // the default one, so that no part of it prints; then the document is closed.
    http_t* other = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 30000, nullptr);
    if (other != nullptr) {
      (void)cupsCancelJob2(other, destination_.c_str(), job_, 0);
      httpClose(other);
    }
    (void)cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str());
    (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 0);
  } else if (job_ > 0) {
    (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 0);
  }
  documentOpen_ = false;
  job_ = 0;
}

std::string QueueDestinationFromEnvironment() {
  const char* name = std::getenv(kQueueVariable);
  return name != nullptr ? name : "";
}

}  // namespace marshwick
