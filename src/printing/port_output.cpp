#include "printing/port_output.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "platform/machine.h"
#include "printing/port_names.h"
#include "printing/raster_dump.h"

namespace marshwick {

namespace {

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
std::string OutputName(const DumpState& dump) {
  return dump.output.fileOverride ? *dump.output.fileOverride : dump.output.portName;
}

// The longest status message shown.
constexpr std::size_t kStatusMessageLength = 69;

}  // namespace

bool OpenOutput(DumpState& dump, std::string_view name) {
  OutputState& out = dump.output;
  out.handle.Close();
  out.queueJob.reset();
  out.failure.clear();
  if (out.capture != nullptr) return true;
  if (out.queueOverride || (!out.fileOverride && IsQueuePortName(name))) {
    auto job = std::make_unique<PrintQueueJob>();
    const std::string destination =
        out.queueOverride ? *out.queueOverride : QueueDestinationFromEnvironment();
    const std::string title = out.documentTitle.empty() ? "Marshwick chart" : out.documentTitle;
    if (!job->Start(destination, out.queueFormat, title, out.failure)) return false;
    out.queueJob = std::move(job);
    return true;
  }
  errno = 0;
  if (out.fileOverride) {
    out.handle = platform::OutputPort::Open(*out.fileOverride, platform::PortKind::kNamedFile);
    if (!out.handle.IsOpen()) out.failure = OpenFailureText(*out.fileOverride, false, errno);
  } else {
    const std::optional<std::string> path = PortDevicePath(name, out.year);
    if (!path) {
      out.failure = std::string(name) + " is not a printer port";
      return false;
    }
    const bool file = IsPrintFileName(name, out.year);
    out.handle = platform::OutputPort::Open(
        *path, file ? platform::PortKind::kPrintFile : platform::PortKind::kDevice);
    if (!out.handle.IsOpen()) out.failure = OpenFailureText(name, !file, errno);
  }
  return out.handle.IsOpen();
}

void SetRawMode(DumpState& dump) {
  platform::OutputPort& handle = dump.output.handle;
  if (handle.IsCharacterDevice()) handle.SetRawMode();
}

void ObtainOutputBuffer(DumpState& dump) {
  OutputState& out = dump.output;
  out.buffer.reset(new (std::nothrow) std::uint8_t[kOutputBufferSize]);
  out.bufferSize = kOutputBufferSize;
  if (!out.buffer) {
    out.buffer.reset(new (std::nothrow) std::uint8_t[kSmallOutputBufferSize]);
    out.bufferSize = out.buffer ? kSmallOutputBufferSize : 0;
  }
  if (out.buffer) std::memset(out.buffer.get(), 0, static_cast<std::size_t>(out.bufferSize));
  out.fillCount = 0;
}

void PutByte(DumpState& dump, std::uint8_t b) {
  OutputState& out = dump.output;
  if (out.bufferSize == 0 || !out.buffer) return;
  out.buffer[static_cast<std::size_t>(out.fillCount++)] = b;
  if (out.fillCount >= out.bufferSize) FlushOutput(dump);
}

void FlushOutput(DumpState& dump) {
  OutputState& out = dump.output;
  if (!out.buffer) return;
  const auto count = static_cast<std::size_t>(out.fillCount);
  if (dump.dumpError == 0 && count > 0) {
    platform::PortWait wait;
    wait.timeOutMilliseconds = out.portTimeOutMilliseconds;
    wait.keepWaiting = KeepWaitingForThePort;
    if (out.capture != nullptr && !out.writer) {
      out.capture->insert(out.capture->end(), out.buffer.get(), out.buffer.get() + count);
    } else if (out.queueJob && !out.writer) {
      std::string error;
      if (!out.queueJob->Write(out.buffer.get(), count, error)) {
        NoteDumpError(dump, kDumpShortWrite);
        if (out.failure.empty()) out.failure = error;
      }
    } else {
      const std::size_t written = out.writer ? out.writer(out.buffer.get(), count)
                                             : out.handle.Write(out.buffer.get(), count, wait);
      if (written < count) {
        const platform::PortFailure failure =
            out.writer ? platform::PortFailure::kRefused : out.handle.LastFailure();
        NoteDumpError(
            dump, failure == platform::PortFailure::kTimedOut ? kDumpPortTimeOut : kDumpShortWrite);
        if (out.failure.empty()) out.failure = WriteFailureText(OutputName(dump), failure);
      }
    }
  }
  out.fillCount = 0;
  std::memset(out.buffer.get(), 0, static_cast<std::size_t>(out.bufferSize));
}

void ReleaseOutputBuffer(DumpState& dump) {
  // The size stays, as after the first dump; without a buffer nothing is taken.
  dump.output.buffer.reset();
  dump.output.fillCount = 0;
}

void CloseOutput(DumpState& dump) {
  OutputState& out = dump.output;
  out.handle.Close();
  if (!out.queueJob) return;
  if (dump.dumpError == 0) {
    std::string error;
    if (!out.queueJob->Finish(error)) {
      NoteDumpError(dump, kDumpQueueRefused);
      if (out.failure.empty()) out.failure = error;
    }
  } else {
    out.queueJob->Cancel();
  }
  out.queueJob.reset();
}

int QueryPrinterPort(DumpState& dump, int n) {
  if (n < 0 || n > 2) {
    NoteDumpError(dump, kDumpBadPort);
    return 0;
  }
  std::optional<std::uint8_t> status;
  if (dump.output.portQuery) {
    status = dump.output.portQuery(n);
  } else {
    const std::string port = "LPT" + std::to_string(n + 1);
    const std::optional<std::string> path = PortDevicePath(port, dump.output.year);
    if (path) status = platform::QueryParallelPortStatus(*path);
  }
  return status ? 256 + *status : 0;
}

std::optional<std::string> PrinterStatusMessage(int status) {
  const int s = status & 0xF9;
  if (s == (platform::kPrinterNotBusy | platform::kPrinterSelected)) return std::nullopt;
  const bool failed = (s & (platform::kPrinterTimeOut | platform::kPrinterIoError)) != 0;
  if (!failed || (s & platform::kPrinterNotBusy) != 0) {
    return "Printer is off or not connected to designated port.";
  }
  if ((s & (platform::kPrinterOutOfPaper | platform::kPrinterAcknowledge |
            platform::kPrinterNotBusy)) == 0) {
    return "Printer is not on line.";
  }
  if ((s & platform::kPrinterOutOfPaper) != 0) return "Printer is out of paper or warming up.";
  return "I/O ERROR";
}

std::optional<std::string> GetPrinterStatusMessage(DumpState& dump, std::string_view port) {
  // Only the parallel ports LPT1-LPT3 have a status; files, serial ports and other names are
  // never asked.
  int n = -1;
  if (!port.empty() && port[0] == 'L' && port.size() >= 4) n = port[3] - '1';
  if (port.empty() || port[0] == 'F' || n < 0 || n > 2) return std::nullopt;
  const int answer = QueryPrinterPort(dump, n);
  if (answer < 256) return std::nullopt;  // the port cannot be asked, so it is not checked
  const std::optional<std::string> message = PrinterStatusMessage(answer - 256);
  if (!message) return std::nullopt;
  return message->substr(0, kStatusMessageLength);
}

std::string PrintFailureMessage(const DumpState& dump) {
  if (dump.dumpError == kDumpPortTimeOut) {
    return PrinterStatusMessage(platform::kPrinterTimeOut).value_or("I/O ERROR");
  }
  return "I/O ERROR";
}

std::string PrintFailureReason(const DumpState& dump) {
  if (!dump.output.failure.empty()) return dump.output.failure;
  switch (dump.dumpError) {
    case kDumpNoRecord:
      return "the printer has no description";
    case kDumpNoScreenLayout:
      return "this display mode cannot be printed";
    case kDumpBadPort:
      return dump.output.portName + " is not a printer port";
    case kDumpNoMemory:
      return "there is not enough memory";
    case kDumpBadPlaceholder:
      return "this printer's description cannot be sent";
    case kDumpCannotOpen:
      return OutputName(dump) + " cannot be opened";
    case kDumpPortTimeOut:
      return OutputName(dump) + " took no data (is the printer on?)";
    case kDumpShortWrite:
      return OutputName(dump) + " took fewer bytes than were sent (full, or gone away)";
    case kDumpQueueRefused:
      return "the printer queue refused the job";
    default:
      return "error " + std::to_string(dump.dumpError);
  }
}

ScopedOutputCapture::ScopedOutputCapture(OutputState& output, std::vector<std::uint8_t>& bytes)
    : output_(output) {
  bytes.clear();
  output_.capture = &bytes;
}

ScopedOutputCapture::~ScopedOutputCapture() {
  output_.capture = nullptr;
}

ScopedOutputQueue::ScopedOutputQueue(OutputState& output, std::string destination)
    : output_(output) {
  output_.queueOverride = std::move(destination);
}

ScopedOutputQueue::~ScopedOutputQueue() {
  output_.queueOverride.reset();
}

ScopedOutputFile::ScopedOutputFile(OutputState& output, std::string path) : output_(output) {
  output_.fileOverride = std::move(path);
}

ScopedOutputFile::~ScopedOutputFile() {
  output_.fileOverride.reset();
}

}  // namespace marshwick
