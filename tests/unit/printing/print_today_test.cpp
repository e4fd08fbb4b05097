// Printing on a machine of today: the PDF page through the file port, and a failed print's
// reason in words the user can act on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/machine.h"
#include "printing/port_output.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"
#include "support/print_module.h"
#include "support/scoped_variable.h"

namespace marshwick {
namespace {

// A folder of its own as the current folder while it lives.
class InTemporaryFolder {
 public:
  // When mkdtemp fails, folder_ stays empty and changing to it throws, so a test cannot go on and
  // print into the folder it was started from.
  InTemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marshwick-print-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  // The current folder is put back before the temporary one is removed. Both calls take an error
  // code because an exception leaving a destructor would end the process.
  ~InTemporaryFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(folder_, ec);
  }
  // A copy would go back and delete the folder when it died, while the original was still using
  // it.
  InTemporaryFolder(const InTemporaryFolder&) = delete;
  InTemporaryFolder& operator=(const InTemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

using testing::ScopedVariable;

// A missing file gives an empty string, not an error, so callers that expect content check for it
// themselves.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PrintToday : public ::testing::Test {
 protected:
  // The emulated machine is shared by the whole process, so it is reset first. Mode 18 is 640 by
  // 480, which makes the 639 and 479 passed to PrintChart its last column and row.
  void SetUp() override {
    platform::ResetPc();
    platform::Pc().video.SetMode(18);
  }
};

TEST_F(PrintToday, ThePdfPageThroughTheFilePortIsItsPdfFile) {
  if (!kPrintModuleBuilt) GTEST_SKIP() << "built without the printing module";
  const InTemporaryFolder folder;
  // The selection still names the .DAT file, but the PDF page is written under the same stem with
  // .PDF, and no .DAT file may be left beside it.
  PrinterSelection = {kPdfPrinterNumber, "F0621.DAT"};
  ASSERT_EQ(PrintChart(639, 479, "Ankeny, 21 June 1994"), 1) << PrintFailureReason();
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "F0621.DAT"));
  const std::string pdf = FileText(folder.Path() / "F0621.PDF");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Title (Ankeny, 21 June 1994)"), std::string::npos);
  // The same chart gives the same bytes: the page carries no time of its making.
  ASSERT_EQ(PrintChart(639, 479, "Ankeny, 21 June 1994"), 1);
  // The second print replaces the first file. An appended page or a time stamp in the document
  // would make the bytes differ.
  EXPECT_EQ(FileText(folder.Path() / "F0621.PDF"), pdf);
  EXPECT_EQ(pdf.find("CreationDate"), std::string::npos);
}

// A print file names a day of the printed chart's year: F0229.DAT is one only in a leap year.
TEST_F(PrintToday, TheLeapDaysPrintFileIsAPortInALeapYearOnly) {
  const InTemporaryFolder folder;
  PrinterSelection = {46, "F0229.DAT"};
  // The year passed in decides, not today's date: 1994 has no 29 February, so the name is refused
  // before a file is made; 2024 has one, and the same name is accepted.
  EXPECT_EQ(PrintChart(639, 479, "Ankeny, 28 February 1994", 1994), 0);
  EXPECT_EQ(PrintFailureReason(), "F0229.DAT is not a printer port");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "F0229.DAT"));
  ASSERT_EQ(PrintChart(639, 479, "Ankeny, 29 February 2024", 2024), 1) << PrintFailureReason();
  EXPECT_FALSE(FileText(folder.Path() / "F0229.DAT").empty());
}

TEST_F(PrintToday, AFailedPrintSaysWhy) {
  // The folder is declared before the variables, so it outlives them: they are destroyed first,
  // while the paths they point to still belong to this test.
  const InTemporaryFolder folder;
  const ScopedVariable lpt1("MARSHWICK_LPT1", (folder.Path() / "no-such-device").c_str());
  const ScopedVariable server("CUPS_SERVER", (folder.Path() / "no-scheduler.sock").c_str());
  const ScopedVariable queue("MARSHWICK_QUEUE", "nowhere");
  // A folder takes the print file's name, so the name itself is valid and the failure comes from
  // creating the file.
  std::filesystem::create_directory(folder.Path() / "F0621.DAT");
  struct Case {
    int printer;
    const char* port;
    std::string reason;
  };
  // Some rows also fix the order of the checks. Printer 85 is sent to the same dead LPT1 as
  // printer 46, yet the reason is its description, so that is examined before the port is opened.
  // Without the module, the PDF page likewise fails before LPT1 is tried.
  const Case cases[] = {
      {46, "LPT1", "LPT1 is not connected"},
      {kPdfPrinterNumber, "LPT1",
       kPrintModuleBuilt
           ? "LPT1 is not connected"
           : std::string("the PDF page could not be made: PDF printing") + kNotBuiltIn},
      {46, "F0621.DAT", "F0621.DAT cannot be created: Is a directory"},
      {85, "LPT1", "this printer's description cannot be sent"},
      {46, "QUEUE",
       kPrintModuleBuilt ? "the print system (CUPS) does not answer at " +
                               (folder.Path() / "no-scheduler.sock").string()
                         : std::string("the printer queue") + kNotBuiltIn},
      {46, "NOWHERE", "NOWHERE is not a printer port"},
  };
  for (const Case& c : cases) {
    // Braces do not allow an int to narrow silently to the record's 16-bit number, hence the cast.
    PrinterSelection = {static_cast<std::int16_t>(c.printer), c.port};
    EXPECT_EQ(PrintChart(639, 479), 0) << c.port;
    EXPECT_EQ(PrintFailureReason(), c.reason) << c.printer << " " << c.port;
  }
}

}  // namespace
}  // namespace marshwick
