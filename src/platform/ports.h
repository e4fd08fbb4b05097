// The machine's output ports: a parallel or serial device, or a file, opened by path for one
// print, written as a byte stream, and the status of a parallel port in the form the PC BIOS
// printer service gives it. Failures are results, never exceptions.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace marshwick::platform {

// How a path is opened for output.
enum class PortKind {
  kDevice,     // a port device; never created, opened without waiting for a carrier
  kPrintFile,  // a print file in the current directory: created or emptied, a plain file only,
               // never through a symbolic link
  kNamedFile,  // a file the user named on the command line: created or emptied; a FIFO
               // that nobody reads is refused at once
};

// How long a write may wait for an output that takes no data before it gives up.
inline constexpr int kPortTimeOutMilliseconds = 20000;

// How a write waits while the output takes no more: in slices, asking keepWaiting (when set)
// after each; false from it abandons the write.
struct PortWait {
  int timeOutMilliseconds = kPortTimeOutMilliseconds;  // without progress
  int sliceMilliseconds = 100;
  std::function<bool()> keepWaiting;
};

// Why a write stopped short.
enum class PortFailure {
  kNone,
  kRefused,      // the output refused the bytes (an error, a reader that went away)
  kTimedOut,     // the output took nothing for the whole time-out
  kInterrupted,  // keepWaiting asked to stop
};

// An open output, closed when the object goes. Writes never block and never raise SIGPIPE:
// an output that stops taking data is waited for with poll, up to a time-out.
class OutputPort {
 public:
  OutputPort() = default;
  ~OutputPort() { Close(); }
  OutputPort(OutputPort&& other) noexcept
      : fd_(other.fd_),
        failure_(other.failure_),
        settingsChanged_(other.settingsChanged_),
        settings_(other.settings_) {
    other.fd_ = -1;
    other.settingsChanged_ = false;
  }
  OutputPort& operator=(OutputPort&& other) noexcept;
  OutputPort(const OutputPort&) = delete;
  OutputPort& operator=(const OutputPort&) = delete;

  // Not open when the path cannot be opened as asked.
  static OutputPort Open(const std::string& path, PortKind kind);

  bool IsOpen() const { return fd_ >= 0; }
  bool IsCharacterDevice() const;
  // Switches a terminal device's output processing off, so that every byte goes out as it is;
  // Close puts the device's settings back. Other outputs have none; true when nothing had to
  // be done or it was done.
  bool SetRawMode();
  // Writes the bytes; the number written, fewer when the output refused the rest, timed out
  // or the wait was abandoned (LastFailure says which).
  std::size_t Write(const std::uint8_t* data, std::size_t size, const PortWait& wait = {});
  PortFailure LastFailure() const { return failure_; }
  void Close();

 private:
  explicit OutputPort(int fd) : fd_(fd) {}
  int fd_ = -1;
  PortFailure failure_ = PortFailure::kNone;
  bool settingsChanged_ = false;
  termios settings_{};  // a terminal device's settings before SetRawMode
};

// BIOS printer status bits.
inline constexpr std::uint8_t kPrinterTimeOut = 0x01;
inline constexpr std::uint8_t kPrinterIoError = 0x08;
inline constexpr std::uint8_t kPrinterSelected = 0x10;
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr std::uint8_t kPrinterAcknowledge = 0x40;
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;

// The BIOS status byte for the parallel port's status register: the register's acknowledge
// and error lines are active low, the BIOS reports them set when active; the low three bits
// carry nothing.
std::uint8_t BiosPrinterStatus(std::uint8_t statusRegister);

// The BIOS status of the parallel port device at path, or nothing when the device cannot be
// asked (missing, not a printer port, no permission).
std::optional<std::uint8_t> QueryParallelPortStatus(const std::string& devicePath);

}  // namespace marshwick::platform
