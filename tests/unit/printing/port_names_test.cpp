/*
 * Checks which port names lead to a device or a print file, and which are refused. PortDevicePath
 * turns a name and the chart's year into a path or nothing, with environment variables able to
 * replace the device ports. The year matters because a print file name holds a month and day that
 * must exist in it. The profile parser and the PDF naming are tested beside it, since they handle
 * the same names.
 */
#include "printing/port_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "date/prediction_date.h"
#include "locations/user_profile.h"
#include "support/scoped_variable.h"

namespace marshwick {
namespace {

using testing::ScopedVariable;

TEST(PortDevicePath, MapsTheDevicePortsAndThePrintFile) {
  struct Case {
    const char* port;
    const char* path;
  };
  const Case cases[] = {
      {"LPT1", "/dev/lp0"},       {"LPT2", "/dev/lp1"},       {"LPT3", "/dev/lp2"},
      {"COM1", "/dev/ttyS0"},     {"COM2", "/dev/ttyS1"},     {"COM3", "/dev/ttyS2"},
      {"COM4", "/dev/ttyS3"},     {"F0103.DAT", "F0103.DAT"}, {"F1231.DAT", "F1231.DAT"},
      {"F0228.DAT", "F0228.DAT"},
  };
  for (const Case& c : cases) {
    const std::string variable = std::string("MARSHWICK_") + c.port;
    // A variable set in the tester's own environment would replace the default path expected here.
    ScopedVariable unset(variable.c_str(), nullptr);
    EXPECT_EQ(PortDevicePath(c.port, PREDICTION_YEAR), std::optional<std::string>(c.path))
        << c.port;
  }
}

TEST(PortDevicePath, TheEnvironmentNamesAnotherDevicePerPort) {
  ScopedVariable lpt1("MARSHWICK_LPT1", "/dev/usb/lp0");
  ScopedVariable com4("MARSHWICK_COM4", "/tmp/serial");
  ScopedVariable lpt2("MARSHWICK_LPT2", "");  // empty counts as not set
  ScopedVariable com1("MARSHWICK_COM1", nullptr);
  EXPECT_EQ(PortDevicePath("LPT1", PREDICTION_YEAR), "/dev/usb/lp0");
  EXPECT_EQ(PortDevicePath("COM4", PREDICTION_YEAR), "/tmp/serial");
  EXPECT_EQ(PortDevicePath("LPT2", PREDICTION_YEAR), "/dev/lp1");
  EXPECT_EQ(PortDevicePath("COM1", PREDICTION_YEAR), "/dev/ttyS0");
  // A print file is never redirected.
  ScopedVariable file("MARSHWICK_F0103.DAT", "/etc/passwd");
  EXPECT_EQ(PortDevicePath("F0103.DAT", PREDICTION_YEAR), "F0103.DAT");
}

TEST(PortDevicePath, RefusesEveryOtherName) {
  // Covers numbers out of range, wrong case, stray spaces, path separators, wrong digit counts and
  // impossible days such as April 31. F0229.DAT belongs here only while PREDICTION_YEAR is not a
  // leap year.
  const char* const refused[] = {
      "",          "LPT0",       "LPT4",       "COM0",        "COM5",
      "lpt1",      "LPT1 ",      " LPT1",      "LPT",         "LPT11",
      "PRN",       "CON",        "F../../x",   "Fx/y",        "F01/3.DAT",
      "F0103.dat", "F0103.DAT/", "/F0103.DAT", "./F0103.DAT", "F0103.DATX",
      "F103.DAT",  "F00103.DAT", "F0003.DAT",  "F1301.DAT",   "F0100.DAT",
      "F0132.DAT", "F0229.DAT",  "F0431.DAT",  "F01a3.DAT",   "F-103.DAT",
      "F0103.TXT", "f0103.DAT",  "Q0103.DAT",  "F0103\\.DAT",
  };
  for (const char* name : refused) {
    EXPECT_EQ(PortDevicePath(name, PREDICTION_YEAR), std::nullopt) << '"' << name << '"';
  }
  // The explicit lengths, 9 + 1 and 4 + 1, keep the zero byte in the view. Read as a C string,
  // either name would end before it and look valid.
  EXPECT_EQ(PortDevicePath(std::string_view("F0103.DAT\0", 10), PREDICTION_YEAR), std::nullopt);
  EXPECT_EQ(PortDevicePath(std::string_view("LPT1\0", 5), PREDICTION_YEAR), std::nullopt);
}

// The print queue is a port of its own: it has no device, and the profile keeps it; every
// name the profile kept before reads as before.
TEST(PortNames, TheProfileKeepsThePrintQueueBesideTheDescribedPorts) {
  EXPECT_EQ(PortDevicePath(kQueuePortName, PREDICTION_YEAR), std::nullopt);
  struct Case {
    const char* stored;
    int printer;
    const char* port;
  };
  // The number before the port is the printer. An unknown printer 125 becomes 46, and the names
  // queue and QUEUEX become LPT1, while Lwhatever is kept as written.
  const Case cases[] = {
      {"A A A 124 QUEUE       LAT    LON  TimeZone \r\n", 124, "QUEUE"},
      {"A A A  46 QUEUE       LAT    LON  TimeZone \r\n", 46, "QUEUE"},
      {"A A A 124 F0621.DAT   LAT    LON  TimeZone \r\n", 124, "F0621.DAT"},
      {"A A A  46 COM2        LAT    LON  TimeZone \r\n", 46, "COM2"},
      {"A A A  46 Lwhatever   LAT    LON  TimeZone \r\n", 46, "Lwhatever"},
      {"A A A 125 queue       LAT    LON  TimeZone \r\n", 46, "LPT1"},
      {"A A A  46 QUEUEX      LAT    LON  TimeZone \r\n", 46, "LPT1"},
  };
  for (const Case& c : cases) {
    const ProfileRecord record = ParseProfile(c.stored);
    EXPECT_EQ(record.printerNumber, c.printer) << c.stored;
    EXPECT_EQ(record.portName, c.port) << c.stored;
  }
}

// A print file names a day of the chart's year: February 29 only in a leap year.
TEST(PortDevicePath, TheLeapDaysPrintFileOnlyInALeapYear) {
  // The years include both century rules: 1900 is not a leap year, 2000 is.
  for (const int year : {1994, 1900, 2000, 2024, 2026, 2099}) {
    const bool leap = IsLeapYear(year) == 1;
    EXPECT_EQ(IsPrintFileName("F0229.DAT", year), leap) << year;
    EXPECT_EQ(PortDevicePath("F0229.PDF", year).has_value(), leap) << year;
    // A name that is no print file in that year comes back unchanged.
    EXPECT_EQ(PdfPrintFileName("F0229.DAT", year), leap ? "F0229.PDF" : "F0229.DAT") << year;
    EXPECT_FALSE(IsPrintFileName("F0230.DAT", year)) << year;
  }
}

TEST(PortNames, ThePdfPageGoesToItsOwnPrintFile) {
  EXPECT_EQ(PdfPrintFileName("F0621.DAT", PREDICTION_YEAR), "F0621.PDF");
  EXPECT_EQ(PortDevicePath("F0621.PDF", PREDICTION_YEAR), "F0621.PDF");
  // Devices, the queue, a name already ending in PDF and a month 13 are all returned as they came.
  for (const char* kept : {"LPT1", "COM2", "QUEUE", "F0621.PDF", "F1301.DAT"}) {
    EXPECT_EQ(PdfPrintFileName(kept, PREDICTION_YEAR), kept);
  }
}

}  // namespace
}  // namespace marshwick
