#include "printing/port_output.h"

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

std::optional<std::string> outputFileOverride;
OutputWriter writerForTesting;
PrinterPortQuery portQueryForTesting;
int portTimeOut = platform::kPortTimeOutMilliseconds;

// While a write waits for a port that takes no data, the front end keeps being pumped, so
// that Ctrl-C (a break request while the chart runs) and SIGTERM give the print up.
bool KeepWaitingForThePort() {
  platform::Machine& pc = platform::Pc();
  pc.Poll();
  return !pc.ShutdownRequested() && !pc.BreakPending();
}

constexpr std::size_t kStatusMessageSize = 70;
char statusMessage[kStatusMessageSize];

}  // namespace

bool OpenOutput(std::string_view name) {
  OutputState& out = Dump.output;
  out.handle.Close();
  if (outputFileOverride) {
    out.handle = platform::OutputPort::Open(*outputFileOverride, platform::PortKind::kNamedFile);
  } else {
    const std::optional<std::string> path = PortDevicePath(name);
    if (!path) return false;
    const platform::PortKind kind =
        IsPrintFileName(name) ? platform::PortKind::kPrintFile : platform::PortKind::kDevice;
    out.handle = platform::OutputPort::Open(*path, kind);
  }
  return out.handle.IsOpen();
}

void SetRawMode() {
  platform::OutputPort& handle = Dump.output.handle;
  if (handle.IsCharacterDevice()) handle.SetRawMode();
}

void ObtainOutputBuffer() {
  OutputState& out = Dump.output;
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
  if (out.fillCount >= out.bufferSize) FlushOutput();
}

void FlushOutput() {
  OutputState& out = Dump.output;
  if (!out.buffer) return;
  const auto count = static_cast<std::size_t>(out.fillCount);
  if (Dump.dumpError == 0 && count > 0) {
    platform::PortWait wait;
    wait.timeOutMilliseconds = portTimeOut;
    wait.keepWaiting = KeepWaitingForThePort;
    const std::size_t written = writerForTesting ? writerForTesting(out.buffer.get(), count)
                                                 : out.handle.Write(out.buffer.get(), count, wait);
    if (written < count) {
      const bool timedOut =
          !writerForTesting && out.handle.LastFailure() == platform::PortFailure::kTimedOut;
      NoteDumpError(timedOut ? kDumpPortTimeOut : kDumpShortWrite);
    }
  }
  out.fillCount = 0;
  std::memset(out.buffer.get(), 0, static_cast<std::size_t>(out.bufferSize));
}

void ReleaseOutputBuffer() {
  // The size stays, as after the first dump; without a buffer nothing is taken.
  Dump.output.buffer.reset();
  Dump.output.fillCount = 0;
}

void CloseOutput() {
  Dump.output.handle.Close();
}

int QueryPrinterPort(int n) {
  if (n < 0 || n > 2) {
    NoteDumpError(kDumpBadPort);
    return 0;
  }
  std::optional<std::uint8_t> status;
  if (portQueryForTesting) {
    status = portQueryForTesting(n);
  } else {
    const std::string port = "LPT" + std::to_string(n + 1);
    const std::optional<std::string> path = PortDevicePath(port);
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

std::optional<std::string> GetPrinterStatusMessage() {
  // Only the parallel ports LPT1-LPT3 have a status; files, serial ports and other names are
  // never asked.
  const std::string& port = PrinterSelection.portName;
  int n = -1;
  if (!port.empty() && port[0] == 'L' && port.size() >= 4) n = port[3] - '1';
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
    return PrinterStatusMessage(platform::kPrinterTimeOut).value_or("I/O ERROR");
  }
  return "I/O ERROR";
}

ScopedOutputFile::ScopedOutputFile(std::string path) {
  outputFileOverride = std::move(path);
}

ScopedOutputFile::~ScopedOutputFile() {
  outputFileOverride.reset();
}

void SetOutputWriterForTesting(OutputWriter writer) {
  writerForTesting = std::move(writer);
}

void SetPortTimeOutForTesting(int milliseconds) {
  portTimeOut = milliseconds > 0 ? milliseconds : platform::kPortTimeOutMilliseconds;
}

void SetPrinterPortQueryForTesting(PrinterPortQuery query) {
  portQueryForTesting = std::move(query);
}

}  // namespace marshwick
