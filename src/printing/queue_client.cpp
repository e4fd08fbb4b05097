// A job on a CUPS destination through libcups, written as the dump produces its bytes.
#include <cups/cups.h>

#include "printing/print_module_parts.h"

namespace marshwick::print_module {

namespace {

std::string LastCupsError() {
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : "the print queue did not answer";
}

}  // namespace

bool StartJob(QueueJobState& job, const std::string& destination, bool pdf,
              const std::string& title, std::string& error) {
  CancelJob(job);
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
  job.destination = dest->name;
  cupsFreeDests(1, dest);
  job.job = cupsCreateJob(CUPS_HTTP_DEFAULT, job.destination.c_str(), title.c_str(), 0, nullptr);
  if (job.job <= 0) {
    job.job = 0;
    error = "the printer queue " + job.destination + " took no job: " + LastCupsError();
    return false;
  }
  const char* mime = pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, job.destination.c_str(), job.job, title.c_str(), mime,
                        1) != HTTP_STATUS_CONTINUE) {
    error = "the printer queue " + job.destination + " took no document: " + LastCupsError();
    CancelJob(job);
    return false;
  }
  job.documentOpen = true;
  return true;
}

bool WriteJob(QueueJobState& job, const std::uint8_t* data, std::size_t size, std::string& error) {
  if (!job.documentOpen) {
    error = "the print job is not open";
    return false;
  }
  if (size == 0) return true;
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(data), size) !=
      HTTP_STATUS_CONTINUE) {
    error = "the printer queue " + job.destination + " took no more: " + LastCupsError();
    return false;
  }
  return true;
}

bool FinishJob(QueueJobState& job, std::string& error) {
  if (!job.documentOpen) {
    error = "the print job is not open";
    return false;
  }
  job.documentOpen = false;
  const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, job.destination.c_str());
  if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    error = "the printer queue " + job.destination + " refused the job: " + LastCupsError();
    CancelJob(job);
    return false;
  }
  job.job = 0;  // done: it prints
  return true;
}

void CancelJob(QueueJobState& job) {
  if (job.job > 0 && job.documentOpen) {
    // The job is cancelled over a connection of its own, while its document is still open on
    // the default one, so that no part of it prints; then the document is closed.
    http_t* other = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 30000, nullptr);
    if (other != nullptr) {
      (void)cupsCancelJob2(other, job.destination.c_str(), job.job, 0);
      httpClose(other);
    }
    (void)cupsFinishDocument(CUPS_HTTP_DEFAULT, job.destination.c_str());
    (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, job.destination.c_str(), job.job, 0);
  } else if (job.job > 0) {
    (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, job.destination.c_str(), job.job, 0);
  }
  job.documentOpen = false;
  job.job = 0;
}

}  // namespace marshwick::print_module
