// The output channel of a dump and the printer status check: the bytes of a dump are
// buffered and written to the port or print file named by the printer selection, and before a
// print the status of a parallel port is asked and a fault turned into a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "date/prediction_date.h"
#include "platform/ports.h"
#include "printing/print_queue.h"

namespace marshwick {

inline constexpr int kOutputBufferSize = 1024;
inline constexpr int kSmallOutputBufferSize = 64;  // when the large buffer cannot be had

// Where flushed bytes go instead of the open output (the result is the number of bytes
// taken), and how a parallel port's status is asked.
using OutputWriter = std::function<std::size_t(const std::uint8_t*, std::size_t)>;
using PrinterPortQuery = std::function<std::optional<std::uint8_t>(int port)>;

// The output part of a dump.
struct OutputState {
  std::string portName;  // up to 39 characters
  platform::OutputPort handle;
  std::unique_ptr<std::uint8_t[]> buffer;
  int bufferSize = 0;  // 0 before the first dump
  int fillCount = 0;
  // The print queue's job, when the port is the queue.
  std::unique_ptr<PrintQueueJob> queueJob;
  QueueFormat queueFormat = QueueFormat::kRaw;
  std::string documentTitle;   // the job's and the PDF page's title
  int year = PREDICTION_YEAR;  // of the chart printed: a print file names one of its days
  // Why the output failed, in a few words for the user ("LPT1 is not connected").
  std::string failure;
  // The port's side, for a test to replace: empty functions use the open output and the
  // parallel port's device.
  OutputWriter writer;
  PrinterPortQuery portQuery;
  int portTimeOutMilliseconds = platform::kPortTimeOutMilliseconds;
};

// Opens the port or print file named name (see PortDevicePath), a job on the print queue for
// the queue's port, or the file or queue of a ScopedOutputFile or ScopedOutputQueue while one
// lives. False, with the reason in the output's failure, when it cannot be opened or the name
// is not a port.
[[nodiscard]] bool OpenOutput(std::string_view name);
// A character device gets raw output, so that no byte of the graphics is altered.
void SetRawMode();
// The buffer of the dump, cleared: 1024 bytes, or 64 when those cannot be had.
void ObtainOutputBuffer();
void PutByte(std::uint8_t b);
// Writes the waiting bytes unless the dump has failed already; a short write fails it (516,
// also when the reader went away), and so does a port that takes nothing for the time-out
// (kDumpPortTimeOut) or a print given up by Ctrl-C or SIGTERM (516). The buffer is cleared in
// every case.
void FlushOutput();
void ReleaseOutputBuffer();
// Closes the output. A queue's job is handed to the queue when the dump has not failed (a
// refusal fails it: kDumpQueueRefused) and cancelled when it has.
void CloseOutput();

// 256 + the BIOS status byte of parallel port n (0-2); 0 when the port cannot be asked; 0 with
// dumpError 3 for another n.
int QueryPrinterPort(int n);
// The fault message for a BIOS printer status byte, or nothing when the printer may be used.
std::optional<std::string> PrinterStatusMessage(int status);
// What the chart shows for a print that failed: the time-out's status text for a port that
// took no data, else "I/O ERROR".
std::string PrintFailureMessage();
// Why the last dump failed, in a few words for the user: "LPT1 is not connected", "the disk
// is full" ...
std::string PrintFailureReason();
// The fault message of the selected port, or nothing when the printer may be used or the port
// has no status (serial ports, files, a port that cannot be asked).
std::optional<std::string> GetPrinterStatusMessage();

// While it lives, dumps go to this file (named by the user on the command line) instead of the
// selected port.
class ScopedOutputFile {
 public:
  explicit ScopedOutputFile(std::string path);
  ~ScopedOutputFile();
  ScopedOutputFile(const ScopedOutputFile&) = delete;
  ScopedOutputFile& operator=(const ScopedOutputFile&) = delete;
};

// While it lives, dumps go to this print queue destination (empty: the default one) instead
// of the selected port.
class ScopedOutputQueue {
 public:
  explicit ScopedOutputQueue(std::string destination);
  ~ScopedOutputQueue();
  ScopedOutputQueue(const ScopedOutputQueue&) = delete;
  ScopedOutputQueue& operator=(const ScopedOutputQueue&) = delete;
};

// While it lives, dumps are collected in bytes (which it empties first) instead of going to a
// port: the preview reads them.
class ScopedOutputCapture {
 public:
  explicit ScopedOutputCapture(std::vector<std::uint8_t>& bytes);
  ~ScopedOutputCapture();
  ScopedOutputCapture(const ScopedOutputCapture&) = delete;
  ScopedOutputCapture& operator=(const ScopedOutputCapture&) = delete;
};

}  // namespace marshwick
