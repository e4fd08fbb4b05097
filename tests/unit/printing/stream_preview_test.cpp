// The print preview reads each model's stream back into the page it prints: for every model
// and adapter, the chart's pixels are where the model puts them; cut streams show what they
// hold, and streams of another language are refused.
#include "printing/stream_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "printing/pixel_reader.h"
#include "printing/port_output.h"
#include "printing/printer_selection.h"
#include "printing/raster_dump.h"
#include "printing_test_support.h"
#include "support/chart_fixture.h"
#include "support/print_module.h"

namespace marshwick {
namespace {

using platform::GraphicsAdapter;

// The chart of Ankeny on 21 June, drawn on an adapter; graphics stays open.
class DrawnChart {
 public:
  explicit DrawnChart(GraphicsAdapter adapter) {
    platform::Pc().graphics.SetAdapter(adapter);
    std::string error;
    ok_ = DrawChartForBatch(*chart_, testing::ChartOf(0, 0, 0, 5, 21), -1, error);
    EXPECT_TRUE(ok_) << error;
  }
  ~DrawnChart() {
    CloseChartGraphics();
    PrinterSelection = saved_;
  }
  DrawnChart(const DrawnChart&) = delete;
  DrawnChart& operator=(const DrawnChart&) = delete;

  bool Ok() const { return ok_; }
  // The stream that the print key sends for the model, and whether it printed.
  bool Print(int printer, std::vector<std::uint8_t>& stream) {
    PrinterSelection.printerNumber = static_cast<std::int16_t>(printer);
    PrinterSelection.portName = "LPT1";
    const ScopedOutputCapture capture(stream);
    return PrintChart(chart_->ScreenLastColumn, chart_->ScreenLastRow, "Ankeny") == 1;
  }
  int LastColumn() const { return chart_->ScreenLastColumn; }
  int LastRow() const { return chart_->ScreenLastRow; }

 private:
  std::unique_ptr<ChartState> chart_ = std::make_unique<ChartState>();
  PrinterSelectionRecord saved_ = PrinterSelection;
  bool ok_ = false;
};

// Whether each bit of a graphics byte reaches the paper: the encoder sends another byte for
// it set than for it clear (the Tandy DMP 130's transform shifts two pins out of its bytes).
std::vector<bool> CarriedBits(int printer, int bits) {
  std::vector<bool> carried(static_cast<std::size_t>(bits));
  const auto sent = [printer](unsigned v) {
    testing::CapturedOutput out;
    testing::SelectPrinter(printer);
    PutGraphicsByte(v);
    return out.Bytes();
  };
  const std::string blank = sent(0);
  for (int b = 0; b < bits; ++b) carried[static_cast<std::size_t>(b)] = sent(1u << b) != blank;
  return carried;
}

// The dot a model prints for a screen colour: the ink table on a black-only printer, the ink
// of the colour map on a colour one, the colour's planes on a page printer with several.
int ExpectedDot(const PreviewPage& page, int colour, int planes, bool twoColours) {
  switch (page.kind) {
    case PreviewDots::kInks: {
      constexpr int kColourMap[16] = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};
      const int ink = kColourMap[colour & 15];
      return ink == 7 ? 0 : ink + 1;
    }
    case PreviewDots::kPlanes:
      return colour & ((1 << planes) - 1);
    default:
      return colour >= 8 || (twoColours && colour == 1) ? 1 : 0;
  }
}

// Every model's stream of the chart, read back: each dot holds what the model's geometry
// says it shows of the screen (the print line along the screen's y axis, the paper feed
// along x from the right edge), as the model puts it on paper.
void CheckEveryModel(GraphicsAdapter adapter) {
  DrawnChart drawn(adapter);
  ASSERT_TRUE(drawn.Ok());
  const platform::Graphics& screen = platform::Pc().graphics;
  const int mode = platform::Pc().video.Mode();
  const bool twoColours = screen.MaxColour() == 1;
  for (int printer = 0; printer < kPrinterTableCount; ++printer) {
    SCOPED_TRACE("printer " + std::to_string(printer));
    std::vector<std::uint8_t> stream;
    if (printer == 85) {
      // Its graphics mode template cannot be sent: the print fails before its first byte.
      EXPECT_FALSE(drawn.Print(printer, stream));
      EXPECT_TRUE(stream.empty());
      continue;
    }
    ASSERT_TRUE(drawn.Print(printer, stream));
    struct {
      int x1, y1, x2, y2, imageDotsX, acrossDots, feedDots, scaleX, scaleY;
    } const geometry{Dump.x1,         Dump.y1,       Dump.x2,     Dump.y2,    Dump.imageDotsX,
                     Dump.acrossDots, Dump.feedDots, Dump.scaleX, Dump.scaleY};
    const PrinterValues record = Dump.record;
    const int planes = Dump.planeCount;
    PreviewPage page;
    std::string error;
    ASSERT_TRUE(ReadPrinterStream(printer, stream.data(), stream.size(), page, error)) << error;
    EXPECT_FALSE(page.cut);
    ASSERT_EQ(page.width, geometry.acrossDots);
    ASSERT_EQ(page.height, geometry.feedDots);
    EXPECT_EQ(page.kind, record.colours > 2 && record.pinsPerPass > 1 ? PreviewDots::kInks
                         : planes > 1                                 ? PreviewDots::kPlanes
                                                                      : PreviewDots::kInk);
    const bool raster = record.pinsPerPass == 1;
    const int bits = raster ? 8 : record.bitsPerByte;
    const std::vector<bool> carried = CarriedBits(printer, bits);
    // Screen column of each dot row, screen row of each dot along the line.
    std::vector<int> column(static_cast<std::size_t>(page.height));
    for (int y = 0; y < page.height; ++y) {
      const int x = geometry.x1 + MulDivRound(geometry.imageDotsX - 1 - y, 1000, geometry.scaleX);
      column[static_cast<std::size_t>(y)] = x < geometry.x1 ? -1 : std::min(x, geometry.x2);
    }
    std::vector<int> row(static_cast<std::size_t>(page.width));
    for (int x = 0; x < page.width; ++x) {
      row[static_cast<std::size_t>(x)] =
          std::min(geometry.y2, geometry.y1 + MulDivRound(x, 1000, geometry.scaleY));
    }
    const int pins = record.pinsPerPass;
    const long lineBits = static_cast<long>(page.width) * pins / bits * bits;
    int wrong = 0;
    for (int y = 0; y < page.height && wrong < 5; ++y) {
      for (int x = 0; x < page.width && wrong < 5; ++x) {
        const long bit = raster ? x : static_cast<long>(x) * pins + y % pins;
        const bool sent = (raster || bit < lineBits) &&
                          carried[static_cast<std::size_t>(bits - 1 - bit % bits)] &&
                          column[static_cast<std::size_t>(y)] >= 0;
        const int colour = sent ? screen.GetPixel(column[static_cast<std::size_t>(y)],
                                                  row[static_cast<std::size_t>(x)])
                                : 0;
        const int expected = sent ? ExpectedDot(page, colour, planes, twoColours) : 0;
        if (page.Dot(x, y) != expected) {
          ++wrong;
          ADD_FAILURE() << "dot (" << x << ", " << y << ") is " << int{page.Dot(x, y)} << ", not "
                        << expected << " (mode " << mode << ")";
        }
      }
    }
  }

  // The PDF page: the chart in its colours, 8 x 6 inches, 1.5 inches from the left and 1.25
  // from the top; elsewhere the paper. Checked at dots well inside a screen pixel.
  if (!kPrintModuleBuilt) return;
  std::vector<std::uint8_t> pdf;
  ASSERT_TRUE(drawn.Print(kPdfPrinterNumber, pdf));
  PreviewPage page;
  std::string error;
  ASSERT_TRUE(ReadPrinterStream(kPdfPrinterNumber, pdf.data(), pdf.size(), page, error)) << error;
  ASSERT_EQ(page.width, 11 * kPdfPreviewResolution);
  ASSERT_EQ(page.height, 17 * kPdfPreviewResolution / 2);
  const int left = 3 * kPdfPreviewResolution / 2, top = 5 * kPdfPreviewResolution / 4;
  const int across = 8 * kPdfPreviewResolution, down = 6 * kPdfPreviewResolution;
  const int w = drawn.LastColumn() + 1, h = drawn.LastRow() + 1;
  int wrong = 0;
  for (int y = 0; y < page.height && wrong < 5; ++y) {
    for (int x = 0; x < page.width && wrong < 5; ++x) {
      std::uint32_t expected = 0xFFFFFF;
      if (x >= left && x < left + across && y >= top && y < top + down) {
        const double u = (x - left + 0.5) * w / across, v = (y - top + 0.5) * h / down;
        const double fu = u - std::floor(u), fv = v - std::floor(v);
        if (fu < 0.2 || fu > 0.8 || fv < 0.2 || fv > 0.8) continue;
        expected = screen.ShownColour(screen.GetPixel(static_cast<int>(u), static_cast<int>(v)));
      } else if (x >= left - 1 && x <= left + across && y >= top - 1 && y <= top + down) {
        continue;  // the chart's edge
      }
      if (page.Colour(x, y) != expected) {
        ++wrong;
        ADD_FAILURE() << "PDF dot (" << x << ", " << y << ") is " << std::hex << page.Colour(x, y)
                      << ", not " << expected;
      }
    }
  }
}

TEST(StreamPreview, EveryModelOnVgaPutsTheChartWhereItsStreamSays) {
  CheckEveryModel(GraphicsAdapter::kVga);
}
TEST(StreamPreview, EveryModelOnEgaPutsTheChartWhereItsStreamSays) {
  CheckEveryModel(GraphicsAdapter::kEga);
}
TEST(StreamPreview, EveryModelOnCgaPutsTheChartWhereItsStreamSays) {
  CheckEveryModel(GraphicsAdapter::kCga);
}

// A cut stream shows the rows it holds; bytes of another language are refused with the
// reason.
TEST(StreamPreview, CutStreamsShowWhatTheyHoldAndForeignOnesAreRefused) {
  DrawnChart drawn(GraphicsAdapter::kVga);
  ASSERT_TRUE(drawn.Ok());
  std::vector<std::uint8_t> epson, laser, pdf;
  ASSERT_TRUE(drawn.Print(46, epson));
  ASSERT_TRUE(drawn.Print(56, laser));
  // Without the printing module there is no PDF: the PDF preview says so.
  EXPECT_EQ(drawn.Print(kPdfPrinterNumber, pdf), kPrintModuleBuilt);
  PreviewPage whole;
  std::string error;
  ASSERT_TRUE(ReadPrinterStream(46, epson.data(), epson.size(), whole, error)) << error;

  const std::vector<std::size_t> cuts = {
      1, 3, 7, 3 + 366 * 10 + 100, epson.size() / 2, epson.size() - 1};
  for (std::size_t cut : cuts) {
    PreviewPage page;
    ASSERT_TRUE(ReadPrinterStream(46, epson.data(), cut, page, error)) << cut << ": " << error;
    EXPECT_TRUE(page.cut) << cut;
    ASSERT_EQ(page.width, whole.width);
    // Whole bands up to the cut as in the whole page; the paper after the band it cut.
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) {
        if (y < page.rowsRead) {
          ASSERT_EQ(page.Dot(x, y), whole.Dot(x, y)) << cut << " at " << x << ", " << y;
        } else if (y >= page.rowsRead + 8) {
          ASSERT_EQ(page.Dot(x, y), 0) << cut << " at " << x << ", " << y;
        }
      }
    }
  }

  struct Foreign {
    const char* what;
    int printer;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  std::vector<std::uint8_t> longer = epson;
  longer.push_back('x');
  const std::string longLine = testing::B(R"(\eA\x08\eK\xFF\x7F)");
  const std::vector<Foreign> cases = {
      {"a LaserJet page", 46, laser, "not the Epson MX-80's language"},
      {"an Epson page", 56, epson, "not the HP LaserJet's language"},
      {"a PNG file", 46, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "not the Epson MX-80"},
      {"a byte after the end", 46, longer, "1 bytes follow the end of the page"},
      {"a line longer than the page",
       46,
       {longLine.begin(), longLine.end()},
       "longer than the page"},
      {"nothing", 46, {}, "the stream is empty"},
      {"an Epson page as a PDF", kPdfPrinterNumber, epson,
       kPrintModuleBuilt ? "not a PDF document" : "the PDF preview is not built in"},
      {"the PDF for another printer", 46, kPrintModuleBuilt ? pdf : laser,
       "not the Epson MX-80's language"},
      {"a printer that is not there", kPrinterCount, epson, "no printer model 125"},
  };
  for (const Foreign& c : cases) {
    PreviewPage page;
    EXPECT_FALSE(ReadPrinterStream(c.printer, c.bytes.data(), c.bytes.size(), page, error))
        << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// Any bytes at all, for every model: an answer, without a crash, within the page's memory.
TEST(StreamPreview, RandomBytesGetAnAnswerForEveryModel) {
  std::mt19937 random(20);
  std::vector<std::uint8_t> bytes(20000);
  for (int printer = 0; printer < kPrinterTableCount; ++printer) {
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    PreviewPage page;
    std::string error;
    if (ReadPrinterStream(printer, bytes.data(), bytes.size(), page, error)) {
      EXPECT_EQ(page.dots.size(), static_cast<std::size_t>(page.width) * page.height) << printer;
    } else {
      EXPECT_FALSE(error.empty()) << printer;
    }
  }
}

TEST(StreamPreview, ThePageBecomesAPngOfItsDots) {
  PreviewPage page;
  page.width = 3;
  page.height = 2;
  page.kind = PreviewDots::kPdf;
  page.colours = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(EncodePreviewPng(page, png, error)) << error;
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

}  // namespace
}  // namespace marshwick
