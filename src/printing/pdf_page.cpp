/*
 * Copies the wanted part of the screen into plain RGB pixels and hands them, with the fixed page
 * placement, to the print module's PDF renderer. The module is fetched first, so a failure there
 * returns before any pixel is copied.
 */
#include "printing/pdf_page.h"

#include <algorithm>

#include "printing/print_module.h"

namespace marshwick {

bool RenderChartPdf(const platform::Graphics& screen, int lastColumn, int lastRow,
                    std::string_view title, std::vector<std::uint8_t>& pdf, std::string& error) {
  pdf.clear();
  const PrintModule* module = LoadPrintModule("PDF printing", error);
  if (module == nullptr) return false;
  // The screen's pixels in the colours the adapter shows them.
  PrintPixels picture;
  // The last column is inclusive: 639 gives a width of 640. The clamp keeps the loops on the
  // screen.
  picture.width = std::clamp(lastColumn + 1, 1, screen.Width());
  picture.height = std::clamp(lastRow + 1, 1, screen.Height());
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(screen.ShownColour(screen.GetPixel(x, y)) & 0xFFFFFF);
    }
  }
  const PdfPlacement placement{kPdfPageWidth, kPdfPageHeight, kPdfChartLeft,
                               kPdfChartTop,  kPdfChartWidth, kPdfChartHeight};
  return module->renderPdf(picture, placement, std::string(title), pdf, error);
}

}  // namespace marshwick
