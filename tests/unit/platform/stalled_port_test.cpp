// Ports that stop taking data or lose their reader: a write never blocks for ever and never
// ends the process, and the dump reports the time-out with the printer's status text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/headless/headless_front_end.h"
#include "platform/mouse.h"
#include "platform/ports.h"
#include "printing/port_output.h"
#include "printing/raster_dump.h"

namespace marshwick {
namespace {

// A FIFO in a temporary folder with a reader that never reads, and a pipe buffer of one
// page, so that a few kilobytes fill it.
class StalledFifo {
 public:
  StalledFifo() {
    char pattern[] = "/tmp/marshwick-port-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    path_ = (folder_ / "port").string();
    if (::mkfifo(path_.c_str(), 0600) != 0) return;
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ >= 0) ::fcntl(reader_, F_SETPIPE_SZ, 4096);
  }
  ~StalledFifo() {
    CloseReader();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  StalledFifo(const StalledFifo&) = delete;
  StalledFifo& operator=(const StalledFifo&) = delete;

  bool Ready() const { return reader_ >= 0; }
  const std::string& Path() const { return path_; }
  void CloseReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }

 private:
  std::filesystem::path folder_;
  std::string path_;
  int reader_ = -1;
};

// SIGPIPE at its default for the guard's life (a library loaded by an earlier test of the
// process may have left it ignored), the previous disposition back afterwards.
class DefaultSigPipe {
 public:
  DefaultSigPipe() {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, &previous_);
  }
  ~DefaultSigPipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  DefaultSigPipe(const DefaultSigPipe&) = delete;
  DefaultSigPipe& operator=(const DefaultSigPipe&) = delete;

 private:
  struct sigaction previous_ {};
};

bool SigPipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

const std::vector<std::uint8_t> kPage(100000, 0x55);

// Sends kPage through an opened dump the way a print does, and closes it.
void DumpPage(DumpState& dump) {
  ObtainOutputBuffer(dump);
  for (std::uint8_t b : kPage) PutByte(dump, b);
  FlushOutput(dump);
  ReleaseOutputBuffer(dump);
  CloseOutput(dump);
}

TEST(StalledPort, AWriteStopsAtTheTimeOutOrWhenAskedToGiveUp) {
  struct Case {
    const char* what;
    bool keepWaiting;
    platform::PortFailure failure;
  };
  const Case cases[] = {
      {"time-out", true, platform::PortFailure::kTimedOut},
      {"given up", false, platform::PortFailure::kInterrupted},
  };
  for (const Case& c : cases) {
    StalledFifo fifo;
    ASSERT_TRUE(fifo.Ready());
    platform::OutputPort port =
        platform::OutputPort::Open(fifo.Path(), platform::PortKind::kDevice);
    ASSERT_TRUE(port.IsOpen());
    platform::PortWait wait;
    wait.timeOutMilliseconds = 200;
    wait.sliceMilliseconds = 20;
    wait.keepWaiting = [&] { return c.keepWaiting; };
    const auto start = std::chrono::steady_clock::now();
    const std::size_t written = port.Write(kPage.data(), kPage.size(), wait);
    EXPECT_LT(written, kPage.size()) << c.what;
    EXPECT_EQ(port.LastFailure(), c.failure) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
  }
}

TEST(StalledPort, AReaderThatGoesAwayIsAFailedWrite) {
  StalledFifo fifo;
  ASSERT_TRUE(fifo.Ready());
  platform::OutputPort port = platform::OutputPort::Open(fifo.Path(), platform::PortKind::kDevice);
  ASSERT_TRUE(port.IsOpen());
  fifo.CloseReader();
  // SIGPIPE at its default: raised, it would end the test program.
  const DefaultSigPipe byDefault;
  EXPECT_EQ(port.Write(kPage.data(), kPage.size()), 0u);
  EXPECT_EQ(port.LastFailure(), platform::PortFailure::kRefused);
  EXPECT_FALSE(SigPipePending());

  // Through the dump: error 516, shown as the I/O error.
  DumpState dump;
  StalledFifo other;
  ASSERT_TRUE(other.Ready());
  const ScopedOutputFile otherFile(dump.output, other.Path());
  ASSERT_TRUE(OpenOutput(dump, "LPT1"));
  other.CloseReader();
  DumpPage(dump);
  EXPECT_EQ(dump.dumpError, kDumpShortWrite);
  EXPECT_EQ(PrintFailureMessage(dump), "I/O ERROR");
}

TEST(StalledPort, ADumpToAPortThatTakesNothingFailsWithThePrintersTimeOut) {
  StalledFifo fifo;
  ASSERT_TRUE(fifo.Ready());
  DumpState dump;
  dump.output.portTimeOutMilliseconds = 200;
  const ScopedOutputFile file(dump.output, fifo.Path());
  ASSERT_TRUE(OpenOutput(dump, "LPT1"));
  DumpPage(dump);
  EXPECT_EQ(dump.dumpError, kDumpPortTimeOut);
  EXPECT_EQ(PrintFailureMessage(dump), PrinterStatusMessage(platform::kPrinterTimeOut).value());
  EXPECT_EQ(PrintFailureMessage(dump), "Printer is not on line.");
}

TEST(MouseLimits, HugeMovesStopAtTheEdgesWithoutOverflow) {
  platform::MouseDriver mouse;
  mouse.SetPresent(true);
  mouse.Reset();
  mouse.Move(268435456, 0);
  EXPECT_EQ(mouse.X(), mouse.XMax());
  mouse.Move(2000000000, -2000000000);
  mouse.Move(2000000000, -2000000000);
  EXPECT_EQ(mouse.X(), mouse.XMax());
  EXPECT_EQ(mouse.Y(), mouse.YMin());
  int dx = 0;
  int dy = 0;
  mouse.ReadMotionCounters(dx, dy);
  EXPECT_EQ(dx, INT_MAX);
  EXPECT_EQ(dy, INT_MIN);
  // Ordinary moves still carry their remainders: 16 mickeys are 8 pixels down.
  mouse.Reset();
  mouse.Move(-9, 1);
  EXPECT_EQ(mouse.X(), 311);
  EXPECT_EQ(mouse.Y(), 100);
  mouse.Move(0, 1);
  EXPECT_EQ(mouse.Y(), 101);
}

TEST(ScriptLimits, TheScriptRefusesWhatTheDriversCannotTake) {
  using namespace std::string_literals;
  struct Case {
    std::string script;
    bool valid;
  };
  const Case cases[] = {
      {"mouse 32767 -32768", true}, {"mouse 32768 0", false},       {"mouse 0 -32769", false},
      {"mouse 268435456 0", false}, {"mouse 99999999999 0", false},
  };
  for (const Case& c : cases) {
    std::vector<frontends::ScriptStep> steps;
    std::string error;
    EXPECT_EQ(frontends::ParseScript(c.script, steps, error), c.valid) << c.script;
    if (!c.valid) {
      EXPECT_NE(error.find("line 1: "), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace marshwick
