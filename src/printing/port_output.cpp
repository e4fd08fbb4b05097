/*
 * Carries the bytes of a dump through a buffer to a device, file, print queue or memory, and words
 * what went wrong for the user. The calls share Dump.output: OpenOutput chooses the destination,
 * ObtainOutputBuffer makes the buffer, PutByte fills it and flushes it when full, and CloseOutput
 * ends the output. CloseOutput does not flush, so the last partly filled buffer needs a
 * FlushOutput before it. Once Dump.dumpError is set, flushing discards bytes instead of sending
 * them, and closing cancels a queue job instead of finishing it.
 */
#include "printing/port_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/machine.h"
#include "printing/port_names.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"

namespace marshwick {

namespace {

// The redirections set by the Scoped classes. Each destructor clears its own one rather than
// restoring an earlier value, so two scopes of the same class must not be nested.
std::optional<std::string> outputFileOverride;
std::optional<std::string> outputQueueOverride;
// Not owned: the vector has to outlive the ScopedOutputCapture that points here.
std::vector<std::uint8_t>* outputCapture = nullptr;

// While a write waits for a port that takes no data, the front end keeps being pumped, so
// that Ctrl-C (a break request while the chart runs) and SIGTERM give the print up.
bool KeepWaitingForThePort() {
  platform::Machine& pc = platform::Pc();
  pc.Poll();
  return !pc.ShutdownRequested() && !pc.BreakPending();
}

// Why a port or print file could not be opened, in a few words.
std::string OpenFailureText(std::string_view name, bool device, int error) {
  const std::string port(name);
  if (device) {
    switch (error) {
      case ENOENT:
      case ENXIO:
      case ENODEV:
        return port + " is not connected";
      case EACCES:
      case EPERM:
        return port + " may not be used (permission denied)";
      case EBUSY:
        return port + " is busy";
      default:
        break;
    }
  }
  // OpenOutput sets errno to 0 before it opens, so 0 here means the open was refused without a
  // system error to report.
  if (error == 0) return port + " is not a plain file";
  return port + (device ? " cannot be opened: " : " cannot be created: ") + std::strerror(error);
}

// Why a write stopped short.
std::string WriteFailureText(std::string_view name, platform::PortFailure failure) {
  const std::string port(name);
  switch (failure) {
    case platform::PortFailure::kTimedOut:
      return port + " took no data (is the printer on?)";
    case platform::PortFailure::kInterrupted:
      return "the print was given up";
    default:
      return port + " took fewer bytes than were sent (full, or gone away)";
  }
}

// The name of the output for messages: the file named on the command line, or the port.
std::string OutputName() {
  return outputFileOverride ? *outputFileOverride : Dump.output.portName;
}

// Room for 69 characters and the terminator; snprintf cuts anything longer.
constexpr std::size_t kStatusMessageSize = 70;
char statusMessage[kStatusMessageSize];

}  // namespace

bool OpenOutput(std::string_view name) {
  OutputState& out = Dump.output;
  // Nothing of the previous output may carry over. Resetting a job that is still held also cancels
  // it, through PrintQueueJob's destructor.
  out.handle.Close();
  out.queueJob.reset();
  out.failure.clear();
  // A capture has nothing to open and goes before every other destination; FlushOutput appends to
  // its vector.
  if (outputCapture != nullptr) return true;
  // A queue override wins over a file override, and a file override wins over the selected port
  // even when that port is the queue.
  if (outputQueueOverride || (!outputFileOverride && IsQueuePortName(name))) {
    auto job = std::make_unique<PrintQueueJob>();
    // An override holding an empty string still counts, so it asks for the default destination and
    // the environment variable is not read.
    const std::string destination =
        outputQueueOverride ? *outputQueueOverride : QueueDestinationFromEnvironment();
    const std::string title = out.documentTitle.empty() ? "Marshwick chart" : out.documentTitle;
    // The job is stored only once it has started; on failure the local pointer destroys it, and
    // the reason is already in out.failure.
    if (!job->Start(destination, out.queueFormat, title, out.failure)) return false;
    out.queueJob = std::move(job);
    return true;
  }
  errno = 0;
  if (outputFileOverride) {
    out.handle = platform::OutputPort::Open(*outputFileOverride, platform::PortKind::kNamedFile);
    if (!out.handle.IsOpen()) out.failure = OpenFailureText(*outputFileOverride, false, errno);
  } else {
    const std::optional<std::string> path = PortDevicePath(name, Dump.output.year);
    if (!path) {
      out.failure = std::string(name) + " is not a printer port";
      return false;
    }
    // PortDevicePath gave a path, so the name is either a print file or a table device. The same
    // flag picks the wording of a failure, where a missing device is reported as not connected.
    const bool file = IsPrintFileName(name, Dump.output.year);
    out.handle = platform::OutputPort::Open(
        *path, file ? platform::PortKind::kPrintFile : platform::PortKind::kDevice);
    if (!out.handle.IsOpen()) out.failure = OpenFailureText(name, !file, errno);
  }
  return out.handle.IsOpen();
}

void SetRawMode() {
  platform::OutputPort& handle = Dump.output.handle;
  if (handle.IsCharacterDevice()) handle.SetRawMode();
}

void ObtainOutputBuffer() {
  OutputState& out = Dump.output;
  // The nothrow form returns null when memory is short, which lets the 64-byte buffer be tried. If
  // that fails too, bufferSize is 0 and PutByte drops its bytes.
  out.buffer.reset(new (std::nothrow) std::uint8_t[kOutputBufferSize]);
  out.bufferSize = kOutputBufferSize;
  if (!out.buffer) {
    out.buffer.reset(new (std::nothrow) std::uint8_t[kSmallOutputBufferSize]);
    out.bufferSize = out.buffer ? kSmallOutputBufferSize : 0;
  }
  if (out.buffer) std::memset(out.buffer.get(), 0, static_cast<std::size_t>(out.bufferSize));
  out.fillCount = 0;
}

void PutByte(std::uint8_t b) {
  OutputState& out = Dump.output;
  if (out.bufferSize == 0 || !out.buffer) return;
  out.buffer[static_cast<std::size_t>(out.fillCount++)] = b;
  // Flushing as soon as the last place is filled, at the 1024th byte of the large buffer, puts
  // fillCount back to 0 and keeps the next index inside the buffer.
  if (out.fillCount >= out.bufferSize) FlushOutput();
}

void FlushOutput() {
  OutputState& out = Dump.output;
  if (!out.buffer) return;
  const auto count = static_cast<std::size_t>(out.fillCount);
  // After an error the waiting bytes are skipped but the buffer is still emptied below, so a dump
  // that goes on calling PutByte cannot run past its end.
  if (Dump.dumpError == 0 && count > 0) {
    platform::PortWait wait;
    wait.timeOutMilliseconds = out.portTimeOutMilliseconds;
    wait.keepWaiting = KeepWaitingForThePort;
    // A writer that has been set takes the bytes ahead of both the capture and the queue job.
    if (outputCapture != nullptr && !out.writer) {
      outputCapture->insert(outputCapture->end(), out.buffer.get(), out.buffer.get() + count);
    } else if (out.queueJob && !out.writer) {
      std::string error;
      if (!out.queueJob->Write(out.buffer.get(), count, error)) {
        NoteDumpError(kDumpShortWrite);
        // The first reason is kept, as later ones tend to be only its consequences.
        if (out.failure.empty()) out.failure = error;
      }
    } else {
      const std::size_t written = out.writer ? out.writer(out.buffer.get(), count)
                                             : out.handle.Write(out.buffer.get(), count, wait);
      // Taking 1000 of 1024 bytes is already a failure; the rest is not sent again. A writer has
      // no failure state to ask, so its short count is treated as refused.
      if (written < count) {
        const platform::PortFailure failure =
            out.writer ? platform::PortFailure::kRefused : out.handle.LastFailure();
        NoteDumpError(failure == platform::PortFailure::kTimedOut ? kDumpPortTimeOut
                                                                  : kDumpShortWrite);
        if (out.failure.empty()) out.failure = WriteFailureText(OutputName(), failure);
      }
    }
  }
  out.fillCount = 0;
  std::memset(out.buffer.get(), 0, static_cast<std::size_t>(out.bufferSize));
}

void ReleaseOutputBuffer() {
  // The size stays, as after the first dump; without a buffer nothing is taken.
  Dump.output.buffer.reset();
  // Bytes still waiting are dropped here, so they have to be flushed before the buffer is
  // released.
  Dump.output.fillCount = 0;
}

void CloseOutput() {
  OutputState& out = Dump.output;
  out.handle.Close();
  if (!out.queueJob) return;
  // Only a dump without errors may reach the printer as a job; a partial one is cancelled.
  if (Dump.dumpError == 0) {
    std::string error;
    if (!out.queueJob->Finish(error)) {
      NoteDumpError(kDumpQueueRefused);
      if (out.failure.empty()) out.failure = error;
    }
  } else {
    out.queueJob->Cancel();
  }
  // The destructor calls Cancel once more, also for a job that has just been finished or
  // cancelled.
  out.queueJob.reset();
}

int QueryPrinterPort(int n) {
  if (n < 0 || n > 2) {
    NoteDumpError(kDumpBadPort);
    return 0;
  }
  std::optional<std::uint8_t> status;
  if (Dump.output.portQuery) {
    status = Dump.output.portQuery(n);
  } else {
    // Ports count from 0 here and from 1 in their names, so n = 2 asks LPT3.
    const std::string port = "LPT" + std::to_string(n + 1);
    const std::optional<std::string> path = PortDevicePath(port, Dump.output.year);
    if (path) status = platform::QueryParallelPortStatus(*path);
  }
  // The added 256 tells a status byte of 0, returned as 256, from a port that gave no answer,
  // returned as 0.
  return status ? 256 + *status : 0;
}

std::optional<std::string> PrinterStatusMessage(int status) {
  // 0xF9 clears bits 1 and 2, which carry no meaning in the BIOS printer status.
  const int s = status & 0xF9;
  // Ready means exactly these two bits; one more bit, such as out of paper, sends the status on to
  // the tests below.
  if (s == (platform::kPrinterNotBusy | platform::kPrinterSelected)) return std::nullopt;
  const bool failed = (s & (platform::kPrinterTimeOut | platform::kPrinterIoError)) != 0;
  // Without a time-out or I/O error bit, or with the not-busy bit beside one, the status is put
  // down to a missing printer.
  if (!failed || (s & platform::kPrinterNotBusy) != 0) {
    return "Printer is off or not connected to designated port.";
  }
  // A fault bit is set and the not-busy bit is clear from here on. With neither paper-out nor
  // acknowledge set the printer is off line; the final I/O ERROR is left for acknowledge without
  // paper-out.
  if ((s & (platform::kPrinterOutOfPaper | platform::kPrinterAcknowledge |
            platform::kPrinterNotBusy)) == 0) {
    return "Printer is not on line.";
  }
  if ((s & platform::kPrinterOutOfPaper) != 0) return "Printer is out of paper or warming up.";
  return "I/O ERROR";
}

std::optional<std::string> GetPrinterStatusMessage() {
  // Only the parallel ports LPT1-LPT3 have a status; files, serial ports and other names are
  // never asked.
  const std::string& port = PrinterSelection.portName;
  int n = -1;
  // The fourth character is the port's digit: LPT2 gives n = 1. Names starting with C keep n at
  // -1.
  if (!port.empty() && port[0] == 'L' && port.size() >= 4) n = port[3] - '1';
  // Turning other numbers away here matters because QueryPrinterPort would record kDumpBadPort for
  // them, and a mere status check would then fail the dump.
  if (port.empty() || port[0] == 'F' || n < 0 || n > 2) return std::nullopt;
  const int answer = QueryPrinterPort(n);
  if (answer < 256) return std::nullopt;  // the port cannot be asked, so it is not checked
  const std::optional<std::string> message = PrinterStatusMessage(answer - 256);
  if (!message) return std::nullopt;
  std::snprintf(statusMessage, sizeof statusMessage, "%s", message->c_str());
  return std::string(statusMessage);
}

std::string PrintFailureMessage() {
  if (Dump.dumpError == kDumpPortTimeOut) {
    // The time-out bit on its own comes out of PrinterStatusMessage as "Printer is not on line."
    return PrinterStatusMessage(platform::kPrinterTimeOut).value_or("I/O ERROR");
  }
  return "I/O ERROR";
}

std::string PrintFailureReason() {
  // The text noted when the failure happened is more exact than the code, so the texts below serve
  // only when none was stored.
  if (!Dump.output.failure.empty()) return Dump.output.failure;
  switch (Dump.dumpError) {
    case kDumpNoRecord:
      return "the printer has no description";
    case kDumpNoScreenLayout:
      return "this display mode cannot be printed";
    case kDumpBadPort:
      return Dump.output.portName + " is not a printer port";
    case kDumpNoMemory:
      return "there is not enough memory";
    case kDumpBadPlaceholder:
      return "this printer's description cannot be sent";
    case kDumpCannotOpen:
      return OutputName() + " cannot be opened";
    case kDumpPortTimeOut:
      return OutputName() + " took no data (is the printer on?)";
    case kDumpShortWrite:
      return OutputName() + " took fewer bytes than were sent (full, or gone away)";
    case kDumpQueueRefused:
      return "the printer queue refused the job";
    default:
      return "error " + std::to_string(Dump.dumpError);
  }
}

ScopedOutputCapture::ScopedOutputCapture(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // The vector is emptied only here, so several dumps within one scope follow each other in it.
  outputCapture = &bytes;
}

ScopedOutputCapture::~ScopedOutputCapture() {
  outputCapture = nullptr;
}

ScopedOutputQueue::ScopedOutputQueue(std::string destination) {
  outputQueueOverride = std::move(destination);
}

ScopedOutputQueue::~ScopedOutputQueue() {
  outputQueueOverride.reset();
}

ScopedOutputFile::ScopedOutputFile(std::string path) {
  outputFileOverride = std::move(path);
}

ScopedOutputFile::~ScopedOutputFile() {
  outputFileOverride.reset();
}

}  // namespace marshwick
