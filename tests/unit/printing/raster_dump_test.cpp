// Whole dumps of small known pictures, compared with the byte streams the printers should get.
#include "printing/raster_dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "platform/machine.h"
#include "printing/pixel_reader.h"
#include "printing/printer_selection.h"
#include "printing_test_support.h"

namespace marshwick {
namespace {

using testing::B;
using testing::SelectPrinter;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Zeros(int n) {
  return std::string(static_cast<std::size_t>(n), '\0');
}

constexpr std::array<std::uint8_t, 16> kChartInks = {0, 0, 0, 0, 0, 0, 0, 0,
                                                     1, 1, 1, 1, 1, 1, 1, 1};

class DumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetPc();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "marshwick-dump-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

  static void Pixel(int x, int y, int colour) { platform::Pc().graphics.PutPixel(x, y, colour); }

  // Dumps the region (0, 0)-(x2, y2) of the framebuffer at a size in hundredths of an inch.
  std::string DumpRegion(int printer, int mode, int x2, int y2, int width, int height, bool rotated,
                         bool formFeed, bool finalReset, int expectedResult = 1) {
    SelectPrinter(dump_, printer);
    EXPECT_TRUE(SetScreenMode(dump_.screen, mode));
    SetDumpOptions(dump_, rotated ? kClearOption : kSetOption, kKeepOption, kKeepOption,
                   kKeepOption, formFeed ? kSetOption : kClearOption,
                   finalReset ? kSetOption : kClearOption);
    SetInkTable(dump_, kChartInks);
    ScopedOutputFile file(dump_.output, path_.string());
    EXPECT_EQ(DumpScreenRegion(dump_, 0, 0, x2, y2, width, height, 0, 0), expectedResult);
    return Written();
  }

  // PrintChart of the whole screen of a video mode.
  std::string PrintWholeScreen(int printer, int mode, int expectedResult = 1) {
    platform::Pc().video.SetMode(mode);
    const int lastRow = mode == 16 ? 349 : mode == 6 ? 199 : 479;
    selection_.printerNumber = static_cast<std::int16_t>(printer);
    selection_.portName = "LPT1";
    ScopedOutputFile file(dump_.output, path_.string());
    EXPECT_EQ(PrintChart(dump_, selection_, 639, lastRow), expectedResult);
    return Written();
  }

  std::string Written() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path path_;
  // The test's own printer selection and dump state.
  PrinterSelectionRecord selection_;
  DumpState dump_;
};

TEST_F(DumpTest, EightPinBandsUnrotated) {
  Pixel(0, 0, 15);
  Pixel(5, 7, 8);
  Pixel(2, 8, 7);  // light grey leaves the paper blank
  Pixel(3, 15, 9);
  Pixel(4, 16, 15);  // outside the region
  // 6 x 16 dots at 60 x 72 dots per inch: two bands of 8 pins.
  const std::string out = DumpRegion(46, 18, 5, 15, 10, 22, false, false, false);
  EXPECT_EQ(out, B(R"(\eA\x08\eK\x06\x00)") + Bytes({0x80, 0, 0, 0, 0, 0x01}) + "\r\n" +
                     B(R"(\eK\x06\x00)") + Bytes({0, 0, 0, 0x01, 0, 0}) + "\r\n" + B(R"(\e2)"));
}

TEST_F(DumpTest, RotatedBandsStartAtTheRightEdgeAndTheTopRow) {
  Pixel(15, 0, 15);
  Pixel(0, 5, 12);
  Pixel(8, 2, 10);
  // 16 columns along the paper, 6 rows across it; form feed and final reset.
  const std::string out = DumpRegion(46, 18, 15, 5, 22, 10, true, true, true);
  EXPECT_EQ(out, B(R"(\eA\x08\eK\x06\x00)") + Bytes({0x80, 0, 0x01, 0, 0, 0}) + "\r\n" +
                     B(R"(\eK\x06\x00)") + Bytes({0, 0, 0, 0, 0, 0x01}) + "\r\n" +
                     B(R"(\e2\f\e@)"));
}

TEST_F(DumpTest, SwappedCornersPrintTheSameRegion) {
  Pixel(15, 0, 15);
  Pixel(3, 4, 14);
  const std::string straight = DumpRegion(46, 18, 15, 5, 22, 10, true, true, true);
  SelectPrinter(dump_, 46);
  EXPECT_TRUE(SetScreenMode(dump_.screen, 18));
  SetDumpOptions(dump_, kClearOption, kKeepOption, kKeepOption, kKeepOption, kSetOption,
                 kSetOption);
  {
    ScopedOutputFile file(dump_.output, path_.string());
    EXPECT_EQ(DumpScreenRegion(dump_, 15, 5, 0, 0, 22, 10, 0, 0), 1);
  }
  EXPECT_EQ(Written(), straight);
}

TEST_F(DumpTest, TwentyFourPinsWithPositionAndPinsBeyondThePicture) {
  Pixel(17, 0, 15);
  Pixel(0, 3, 15);
  Pixel(9, 1, 15);
  SelectPrinter(dump_, 45);
  EXPECT_TRUE(SetScreenMode(dump_.screen, 18));
  SetDumpOptions(dump_, kClearOption, kKeepOption, kKeepOption, kKeepOption, kSetOption,
                 kSetOption);
  SetInkTable(dump_, kChartInks);
  {
    ScopedOutputFile file(dump_.output, path_.string());
    // 18 dot rows along the paper for 24 pins: pins 18-23 stay blank.
    EXPECT_EQ(DumpScreenRegion(dump_, 0, 0, 17, 3, 10, 2, 100, 100), 1);
  }
  const std::string data = Bytes({0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0x40});
  EXPECT_EQ(Written(), B(R"(\e@\r\eg\el\x0F\eA\x04)") + std::string(15, '\n') +
                           B(R"(\e3\x18\e*'\x04\x00)") + data + "\r\n" + B(R"(\e3$\f\e@\r)"));
}

TEST_F(DumpTest, AColourPrinterSendsOnePassPerInk) {
  Pixel(17, 0, 12);  // ink 5
  Pixel(0, 3, 1);    // ink 3
  Pixel(9, 1, 7);    // light grey: ink 7, never printed
  const std::string out = DumpRegion(44, 18, 17, 3, 10, 2, true, false, false);
  std::string expected = B(R"(\e@\r\e3\x18)");
  for (int ink = 0; ink < 7; ++ink) {
    std::string data = Zeros(12);
    if (ink == 5) data[0] = '\x80';
    if (ink == 3) data[11] = '\x40';
    expected += B(R"(\er)") + Bytes({ink}) + B(R"(\e*'\x04\x00)") + data + "\r";
  }
  expected += "\r\n" + B(R"(\e3$\e@\r)");
  EXPECT_EQ(out, expected);
}

TEST_F(DumpTest, SixBitBytesSpanColumnsOfEightPins) {
  Pixel(0, 0, 15);
  Pixel(0, 7, 15);
  Pixel(8, 0, 15);
  Pixel(1, 8, 15);
  Pixel(1, 9, 15);  // below the region: its pin prints nothing
  // 9 x 9 dots at 180 dots per inch; 9 columns of 8 pins are 12 bytes of 6 bits.
  const std::string out = DumpRegion(120, 18, 8, 8, 5, 5, false, false, false);
  std::string band0 = Zeros(12);
  band0[0] = 0x20;
  band0[1] = 0x10;
  band0[10] = 0x02;
  std::string band1 = Zeros(12);
  band1[1] = 0x08;
  EXPECT_EQ(out, B(R"(\eL02\e;0009)") + band0 + "\r\n" + B(R"(\e;0009)") + band1 + "\r\n" +
                     B(R"(\eL08)"));
}

TEST_F(DumpTest, SevenBitBytesAreReversed) {
  Pixel(0, 0, 15);
  Pixel(3, 6, 15);
  Pixel(1, 0, 15);
  Pixel(1, 6, 15);
  // 4 x 7 dots at 84 dots per inch, 7 pins.
  const std::string out = DumpRegion(64, 18, 3, 6, 5, 8, false, false, false);
  EXPECT_EQ(out, Bytes({0x03, 0x02, 0x82, 0x00, 0x80, 0x03, 0x0E, 0x03, 0x02}));
}

TEST_F(DumpTest, PageRowsOfEightDotsToAByte) {
  Pixel(0, 0, 15);
  Pixel(11, 0, 15);
  Pixel(8, 3, 7);
  Pixel(7, 5, 15);
  SelectPrinter(dump_, 56);
  EXPECT_TRUE(SetScreenMode(dump_.screen, 18));
  SetDumpOptions(dump_, kSetOption, kKeepOption, kKeepOption, kKeepOption, kSetOption, kSetOption);
  SetInkTable(dump_, kChartInks);
  {
    ScopedOutputFile file(dump_.output, path_.string());
    // 12 x 6 dots at 150 dots per inch, one inch from the left and the top.
    EXPECT_EQ(DumpScreenRegion(dump_, 0, 0, 11, 5, 8, 4, 100, 100), 1);
  }
  // Each row ends one dot after the region; that dot repeats the last pixel.
  const std::string rows[6] = {Bytes({0x80, 0x18}), Zeros(2), Zeros(2), Zeros(2), Zeros(2),
                               Bytes({0x01, 0})};
  std::string expected = B(R"(\e*t150R\e*p300x\e*p300Y\e*r1A)");
  for (const std::string& row : rows) expected += B(R"(\e*b2W)") + row;
  expected += B(R"(\e*rB\f\eE)");
  EXPECT_EQ(Written(), expected);
}

TEST_F(DumpTest, FourColourPlanesOnThePaintJet) {
  Pixel(0, 0, 9);
  Pixel(8, 0, 6);
  // One screen row printed as two dot rows: the second sends the first again.
  const std::string out = DumpRegion(57, 16, 8, 0, 5, 1, false, false, false);
  const std::string init = B(R"(\e*t180R\e*r4U\e*v90A)");
  EXPECT_EQ(out.substr(0, init.size()), init);
  const std::size_t begin = out.find(B(R"(\e*r1A)"));
  ASSERT_NE(begin, std::string::npos);
  const std::string row = B(R"(\e*b2V)") + Bytes({0x80, 0}) + B(R"(\e*b2V)") + Bytes({0, 0xC0}) +
                          B(R"(\e*b2V)") + Bytes({0, 0xC0}) + B(R"(\e*b2W)") + Bytes({0x80, 0});
  EXPECT_EQ(out.substr(begin), B(R"(\e*r1A)") + row + row + B(R"(\e*rB)"));
}

TEST_F(DumpTest, ThePaintJetXlPrintsOnePlane) {
  Pixel(0, 0, 9);
  Pixel(8, 0, 6);
  const std::string out = DumpRegion(58, 16, 8, 0, 5, 1, false, false, false);
  const std::size_t begin = out.find(B(R"(\e*r1A)"));
  ASSERT_NE(begin, std::string::npos);
  const std::string row = B(R"(\e*b2W)") + Bytes({0x80, 0});
  EXPECT_EQ(out.substr(begin), B(R"(\e*r1A)") + row + row + B(R"(\e*rB)"));
}

TEST_F(DumpTest, TheWholeEgaScreenOnAnEpson) {
  Pixel(639, 0, 15);  // the first band's first pin, leftmost dot
  Pixel(639, 1, 7);   // light grey: blank
  Pixel(0, 349, 15);  // the last band's last pin, last column
  const std::string out = PrintWholeScreen(46, 16);
  // 72 bands of 8 rows: 8.00 inches at 72 rows per inch, 360 dots across.
  ASSERT_EQ(out.size(), 3u + 72u * (4u + 360u + 2u) + 5u);
  EXPECT_EQ(out.substr(0, 3), B(R"(\eA\x08)"));
  for (int band = 0; band < 72; ++band) {
    const std::size_t at = 3u + static_cast<std::size_t>(band) * 366u;
    ASSERT_EQ(out.substr(at, 4), B(R"(\eK\x68\x01)")) << band;
    ASSERT_EQ(out.substr(at + 364, 2), "\r\n") << band;
  }
  EXPECT_EQ(out.substr(out.size() - 5), B(R"(\e2\f\e@)"));
  EXPECT_EQ(out[7], '\x80');
  EXPECT_EQ(out[8], '\0');
  EXPECT_EQ(out[3 + 71 * 366 + 4 + 359], '\x01');
  std::size_t inked = 0;
  for (std::size_t band = 0; band < 72; ++band) {
    for (std::size_t i = 0; i < 360; ++i) inked += out[3 + band * 366 + 4 + i] != 0;
  }
  EXPECT_EQ(inked, 2u);
}

// The two-colour mode has pixels 0 and 1, and 1 is white on the screen: it must print, on a
// band printer and on a page printer alike, while the same value stays dark blue elsewhere.
TEST_F(DumpTest, ColourOneIsInkOnlyInTheTwoColourMode) {
  struct Case {
    int mode;
    int colour;
    bool inked;
  };
  const Case cases[] = {
      {6, 1, true}, {6, 0, false}, {16, 1, false}, {16, 15, true}, {18, 1, false}};
  for (const Case& c : cases) {
    for (int printer : {46, 56}) {
      platform::Pc().video.SetMode(c.mode);
      Pixel(639, 0, c.colour);
      const std::string out = PrintWholeScreen(printer, c.mode);
      // The screen's top right pixel is the first dot of the first line.
      const std::size_t first =
          printer == 46 ? 7 : B(R"(\e*t150R\e*p300x\e*p300Y\e*r1A\e*b113W)").size();
      ASSERT_GT(out.size(), first) << c.mode << " " << printer;
      EXPECT_EQ((static_cast<unsigned char>(out[first]) & 0x80) != 0, c.inked)
          << "mode " << c.mode << " colour " << c.colour << " printer " << printer;
    }
  }
}

TEST_F(DumpTest, TheWholeEgaScreenOnALaserJet) {
  Pixel(639, 0, 15);
  const std::string out = PrintWholeScreen(56, 16);
  const std::string head = B(R"(\e*t150R\e*p300x\e*p300Y\e*r1A)");
  const std::string tail = B(R"(\e*rB\f\eE)");
  const std::string rowHead = B(R"(\e*b113W)");
  ASSERT_EQ(out.size(), head.size() + 1200u * (rowHead.size() + 113u) + tail.size());
  EXPECT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  const std::size_t rowSize = rowHead.size() + 113u;
  for (std::size_t r = 0; r < 1200; ++r) {
    ASSERT_EQ(out.substr(head.size() + r * rowSize, rowHead.size()), rowHead) << r;
  }
  // The screen's right edge comes first; at 150 dots per inch column 639 makes two rows and
  // the top row two dots.
  EXPECT_EQ(out[head.size() + rowHead.size()], '\xC0');
  EXPECT_EQ(out[head.size() + rowSize + rowHead.size()], '\xC0');
  EXPECT_EQ(out[head.size() + 2 * rowSize + rowHead.size()], '\0');
}

TEST_F(DumpTest, AnUndefinedPlaceholderLeavesTheFileEmpty) {
  Pixel(10, 10, 15);
  EXPECT_EQ(PrintWholeScreen(85, 18, 0), "");
  EXPECT_EQ(dump_.dumpError, kDumpBadPlaceholder);
}

// The C. Itoh's line trailer ends in its own '<' command byte: every band carries it, and the
// dump succeeds.
TEST_F(DumpTest, TheCItohEndsEveryBandWithItsOwnCommand) {
  Pixel(639, 0, 15);
  const std::string out = PrintWholeScreen(20, 18);
  const std::string header = B(R"(\e>\r\n\e;1080)");
  const std::string trailer = B(R"(\e<)");
  // 8.00 inches at 180 rows per inch in bands of 24 pins, 1080 dots of 3 bytes across (6.00
  // inches).
  const std::size_t band = header.size() + 1080u * 3u + trailer.size();
  ASSERT_EQ(out.size(), 60u * band);
  for (std::size_t b = 0; b < 60; ++b) {
    ASSERT_EQ(out.substr(b * band, header.size()), header) << b;
    ASSERT_EQ(out.substr(b * band + band - trailer.size(), trailer.size()), trailer) << b;
  }
  EXPECT_EQ(out[header.size()], '\xE0');  // column 639 on the first three pins
}

// A record with a template that cannot be sent sends nothing at all, whichever template it
// is: the failure is found before the first byte.
TEST_F(DumpTest, ARecordThatCannotPrintSendsNothing) {
  Pixel(10, 10, 15);
  for (int which :
       {kInitTemplate, kGraphicsEndTemplate, kLineTrailerTemplate, kFinalResetTemplate}) {
    SelectPrinter(dump_, 46);
    dump_.templates[static_cast<std::size_t>(which)] = B(R"(\e@<WB>)");
    EXPECT_TRUE(SetScreenMode(dump_.screen, 18));
    SetDumpOptions(dump_, kClearOption, kKeepOption, kKeepOption, kKeepOption, kSetOption,
                   kSetOption);
    SetInkTable(dump_, kChartInks);
    {
      ScopedOutputFile file(dump_.output, path_.string());
      EXPECT_EQ(DumpScreenRegion(dump_, 0, 0, 639, 479, 800, 0, 100, 100), 0) << which;
    }
    EXPECT_EQ(Written(), "") << which;
    EXPECT_EQ(dump_.dumpError, kDumpBadPlaceholder) << which;
  }
}

TEST_F(DumpTest, FailuresKeepTheirCode) {
  platform::Pc().video.SetMode(18);
  selection_.printerNumber = 46;
  selection_.portName = "../F0101.DAT";
  EXPECT_EQ(PrintChart(dump_, selection_, 639, 479), 0);
  EXPECT_EQ(dump_.dumpError, kDumpCannotOpen);

  platform::Pc().video.SetMode(3);  // a text mode has no pixels to read
  EXPECT_EQ(PrintWholeScreen(46, 3, 0), "");
  EXPECT_EQ(dump_.dumpError, kDumpNoScreenLayout);

  // A short write loses the rest of the dump.
  std::size_t writes = 0;
  dump_.output.writer = [&writes](const std::uint8_t*, std::size_t size) {
    ++writes;
    return size - 1;
  };
  PrintWholeScreen(46, 18, 0);
  EXPECT_EQ(dump_.dumpError, kDumpShortWrite);
  EXPECT_EQ(writes, 1u);
}

TEST_F(DumpTest, RunTableRecordsRunsOfDotsOnOnePixel) {
  // Rotated, 350 screen rows onto 360 dots: a run of two dots where the scale rounds so.
  SelectPrinter(dump_, 46);
  EXPECT_TRUE(SetScreenMode(dump_.screen, 16));
  SetDumpOptions(dump_, kClearOption, kKeepOption, kKeepOption, kKeepOption, kKeepOption,
                 kKeepOption);
  dump_.x1 = 0;
  dump_.y1 = 0;
  dump_.x2 = 639;
  dump_.y2 = 349;
  dump_.w = 640;
  dump_.h = 350;
  ComputeImageSize(dump_, 800, 0);
  EXPECT_EQ(dump_.imageDotsX, 576);
  EXPECT_EQ(dump_.imageDotsY, 360);
  EXPECT_EQ(dump_.acrossDots, 360);
  EXPECT_EQ(dump_.feedDots, 576);
  EXPECT_EQ(dump_.scaleX, 900);
  EXPECT_EQ(dump_.scaleY, 1029);
  ASSERT_TRUE(BuildRunTable(dump_));
  int dots = 0;
  int pixels = 0;
  std::size_t i = 0;
  for (; i < dump_.runTableSize && dump_.runTable[i] != 0; ++i) {
    dots += dump_.runTable[i] & 15;
    pixels += dump_.runTable[i] >> 4;
  }
  EXPECT_EQ(dump_.runTable[0], 0x01);
  EXPECT_EQ(dots, 360);
  EXPECT_EQ(pixels, 349);
  ASSERT_LT(i + 1, dump_.runTableSize);
  EXPECT_EQ(dump_.runTable[i + 1], 0);
}

}  // namespace
}  // namespace marshwick
