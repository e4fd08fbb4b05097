// The output channel's buffering, the printer status messages and the safety of print files.
#include "printing/port_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"
#include "printing_test_support.h"

namespace marshwick {
namespace {

// The 2500 bytes fill two buffers of 1024 and leave 2500 - 2048 = 452, which come out as one
// shorter last write. A change that wrote each byte on its own, or lost the remainder, would show
// in the list of writes even where the content stayed right.
TEST(PortOutput, ADumpIsWrittenInWholeBuffers) {
  testing::CapturedOutput output;
  DumpState& dump = output.Dump();
  for (int i = 0; i < 2500; ++i) PutByte(dump, static_cast<std::uint8_t>(i));
  EXPECT_EQ(output.Bytes().size(), 2500u);
  EXPECT_EQ(output.Writes(), (std::vector<std::size_t>{1024, 1024, 452}));
  // Byte 1500 lies in the second buffer and must be 1500 - 5 * 256 = 220, so the buffers follow
  // each other in order. The cast matters where char is signed: 220 would otherwise compare as
  // -36.
  EXPECT_EQ(static_cast<unsigned char>(output.Bytes()[1500]), 1500u % 256);
}

// A fresh DumpState has no buffer to write into, so PutByte must drop the byte and leave the fill
// count alone.
TEST(PortOutput, NothingIsTakenBeforeABufferExists) {
  DumpState dump;
  PutByte(dump, 1);
  EXPECT_EQ(dump.output.fillCount, 0);
}

TEST(PrinterStatus, FaultsFromTheStatusByte) {
  struct Case {
    int status;
    const char* message;  // nullptr: none
  };
  const char* const kOff = "Printer is off or not connected to designated port.";
  // The message depends on the whole combination, not on one bit each. 0x08 alone is "not on
  // line"; adding 0x20 (0x28) makes it the paper message, adding 0x40 (0x48) makes it the I/O
  // error, and with both (0x68) the paper message wins.
  const Case cases[] = {
      {0x90, nullptr},
      {0x96, nullptr},  // bits 1 and 2 do not count
      {0xD0, kOff},
      {0x10, kOff},
      {0x88, kOff},
      {0x00, kOff},
      {0x08, "Printer is not on line."},
      {0x01, "Printer is not on line."},
      {0x28, "Printer is out of paper or warming up."},
      {0x68, "Printer is out of paper or warming up."},
      {0x48, "I/O ERROR"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> message = PrinterStatusMessage(c.status);
    if (c.message == nullptr) {
      EXPECT_FALSE(message) << c.status;
    } else {
      // An ASSERT, because the next line dereferences the optional and an empty one has no value
      // to read.
      ASSERT_TRUE(message) << c.status;
      EXPECT_EQ(*message, c.message) << c.status;
    }
  }
}

TEST(PrinterStatus, OnlyParallelPortsAreAsked) {
  std::vector<int> asked;
  std::optional<std::uint8_t> answer = 0x28;
  DumpState dump;
  // The lambda captures by reference, so changing answer later changes what the next query
  // returns, and asked records the port numbers in order of call.
  dump.output.portQuery = [&](int port) {
    asked.push_back(port);
    return answer;
  };
  // The prepared answer 0x28 would produce a message if it were used, so no message here and an
  // empty asked list together show that these names are settled without a query.
  for (const char* port : {"COM2", "F0315.DAT", "LPT4", "XYZ"}) {
    EXPECT_FALSE(GetPrinterStatusMessage(dump, port)) << port;
  }
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(GetPrinterStatusMessage(dump, "LPT2"), "Printer is out of paper or warming up.");
  answer = std::nullopt;  // a port that cannot be asked is not checked
  EXPECT_FALSE(GetPrinterStatusMessage(dump, "LPT2"));
  // LPT2 is asked as port 1, since the query counts ports from 0. The second entry shows that the
  // port was asked again although it then gave no answer.
  EXPECT_EQ(asked, (std::vector<int>{1, 1}));

  dump.dumpError = 0;
  // Port 3 would be LPT4, past the last port that can be asked. The error is cleared first so that
  // the code found afterwards can only come from this call.
  EXPECT_EQ(QueryPrinterPort(dump, 3), 0);
  EXPECT_EQ(dump.dumpError, kDumpBadPort);
}

TEST(PlatformPorts, BiosStatusFromTheStatusRegister) {
  // The three pairs fit one rule: flip 0x40 and 0x08, then drop the low three bits. For example
  // 0xDF becomes 0x97 after the flip and 0x90 after the mask; 0x57 becomes 0x1F and then 0x18.
  EXPECT_EQ(platform::BiosPrinterStatus(0xDF), 0x90);  // ready: not busy, selected
  EXPECT_EQ(platform::BiosPrinterStatus(0x57), 0x18);  // busy with an error
  EXPECT_EQ(platform::BiosPrinterStatus(0xF8), 0xB0);  // out of paper
  EXPECT_FALSE(platform::QueryParallelPortStatus("/nonexistent/lp0"));
  EXPECT_FALSE(platform::QueryParallelPortStatus("/dev/null"));  // not a printer port
}

// Print file names carry no folder, so each test runs inside a temporary folder of its own, and
// the files it makes can be checked and removed without touching the folder the tests were started
// from.
class PrintFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marshwick-ports-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why pattern is a writable string and is
    // read back only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // The process leaves the folder before deleting it, so that the next test does not start in a
    // current folder that no longer exists.
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
  std::filesystem::path old_;
  DumpState dump_;
};

TEST_F(PrintFileTest, APrintFileIsCreatedOrEmptiedInTheCurrentFolder) {
  // The stream is a temporary that closes at the end of the statement, so the 14 bytes are on disk
  // before OpenOutput has to cut them to 0.
  std::ofstream("F0315.DAT") << "an older print";
  ASSERT_TRUE(OpenOutput(dump_, "F0315.DAT"));
  CloseOutput(dump_);
  EXPECT_EQ(std::filesystem::file_size(folder_ / "F0315.DAT"), 0u);
  ASSERT_TRUE(OpenOutput(dump_, "F1231.DAT"));
  CloseOutput(dump_);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "F1231.DAT"));
}

// Refused by name: a path of any form, a month and day outside the calendar (13 and 32), a name of
// another shape, an empty name. Refused by kind, although the name is valid: a symbolic link, a
// FIFO and a folder.
TEST_F(PrintFileTest, OtherNamesAndOtherKindsOfFileAreRefused) {
  std::filesystem::create_directory(folder_ / "sub");
  for (const char* name :
       {"../F0315.DAT", "/tmp/F0315.DAT", "sub/F0315.DAT", "F1332.DAT", "userpro.fil", ""}) {
    EXPECT_FALSE(OpenOutput(dump_, name)) << name;
  }
  std::ofstream("target") << "keep";
  std::filesystem::create_symlink(folder_ / "target", folder_ / "F0101.DAT");
  EXPECT_FALSE(OpenOutput(dump_, "F0101.DAT"));
  // The four bytes of "keep" are still there, so the link was not followed and its target was not
  // emptied before the refusal.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "target"), 4u);
  ASSERT_EQ(::mkfifo("F0102.DAT", 0600), 0);
  EXPECT_FALSE(OpenOutput(dump_, "F0102.DAT"));  // and does not wait for a reader
  std::filesystem::create_directory(folder_ / "F0103.DAT");
  EXPECT_FALSE(OpenOutput(dump_, "F0103.DAT"));
}

// A terminal named as the port by mistake (here a pseudo-terminal) has its output processing
// switched off for the dump and put back afterwards.
TEST(PlatformPorts, ATerminalGetsItsSettingsBackAfterTheDump) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string terminal = ::ptsname(master);
  // Terminal settings belong to the terminal, not to one descriptor. The watcher therefore sees
  // what the port changes, and keeps the terminal open so that it can still be asked after the
  // port has closed.
  const int watcher = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(watcher, 0);
  auto processing = [watcher] {
    termios settings{};
    return ::tcgetattr(watcher, &settings) == 0 && (settings.c_oflag & OPOST) != 0;
  };
  ASSERT_TRUE(processing());
  {
    platform::OutputPort port = platform::OutputPort::Open(terminal, platform::PortKind::kDevice);
    ASSERT_TRUE(port.IsOpen());
    ASSERT_TRUE(port.SetRawMode());
    EXPECT_FALSE(processing());
    const std::uint8_t bytes[] = {'a', '\n'};
    EXPECT_EQ(port.Write(bytes, sizeof bytes), sizeof bytes);
    // Moving the port keeps what is to be put back.
    platform::OutputPort moved = std::move(port);
    // The duty to restore has moved with the port: closing the new owner must switch output
    // processing back on.
    moved.Close();
    EXPECT_TRUE(processing());
  }
  // Checked again after both port objects are destroyed: neither the closed one nor the moved-from
  // one may change the settings a second time.
  EXPECT_TRUE(processing());
  ::close(watcher);
  ::close(master);
}

// A FIFO named for the output that nobody reads is refused at once, not waited for.
TEST(PlatformPorts, AFifoThatNobodyReadsIsRefusedAtOnce) {
  char pattern[] = "/tmp/marshwick-fifo-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string fifo = std::string(pattern) + "/out";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain open for writing would block until a reader came, so a port kind that lost this
  // protection would show up as a test that hangs, not as a failed check.
  for (const platform::PortKind kind :
       {platform::PortKind::kNamedFile, platform::PortKind::kDevice}) {
    EXPECT_FALSE(platform::OutputPort::Open(fifo, kind).IsOpen());
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace marshwick
