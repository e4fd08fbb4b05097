// The print preview: the page that a printer model's byte stream prints, read back from the
// stream itself through the model's own command templates (its graphics mode, line headers
// and trailers, dot columns and line ends), at the model's dot resolution, one picture pixel
// per printer dot. A stream saved earlier (an Fmmdd.DAT) can so be seen before it goes to
// paper. The PDF page is read with poppler, in the printing module.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace marshwick {

// The largest stream the preview reads: far more than any page of any model.
inline constexpr std::size_t kLongestPreviewStream = 16u << 20;
// The PDF page's preview resolution: four dots for each of the chart's 640 screen columns over
// its 8 inches. From four times up, poppler draws a picture's pixels as they are, unsmoothed.
inline constexpr int kPdfPreviewResolution = 320;

// What a dot of a printer model's page holds.
enum class PreviewDots {
  kInk,     // 0 paper, 1 ink (a black-only printer, a page printer with one plane)
  kInks,    // 0 paper, k + 1 ink k of a colour dot-matrix printer (0 black ... 6)
  kPlanes,  // the colour number of the planes (bit p from plane p), 0 paper
  kPdf,     // a rendered PDF page: only the colours mean anything
};

struct PreviewPage {
  int width = 0;   // dots along the print line
  int height = 0;  // dot rows along the paper
  int hResolution = 0;
  int vResolution = 0;
  PreviewDots kind = PreviewDots::kInk;
  std::vector<std::uint8_t> dots;  // row after row (not for kPdf)
  // The colour (0xRRGGBB) that each dot value shows on paper; a PDF page's colours, row after
  // row.
  std::array<std::uint32_t, 256> dotColours{};
  std::vector<std::uint32_t> colours;
  // The stream ended before the page did: the page shows what it held.
  bool cut = false;
  int rowsRead = 0;  // dot rows the stream reached

  std::uint8_t Dot(int x, int y) const {
    return dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
  std::uint32_t Colour(int x, int y) const {
    if (kind != PreviewDots::kPdf) return dotColours[Dot(x, y)];
    return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
  }
};

// Reads the stream of printer model printer (0-124). False with a message in error when the
// stream is not that model's language (or not a PDF page for model 124); a cut stream is read
// as far as it goes.
[[nodiscard]] bool ReadPrinterStream(int printer, const std::uint8_t* data, std::size_t size,
                                     PreviewPage& page, std::string& error);

// The page as the bytes of a PNG file (libpng). False with a message in error.
[[nodiscard]] bool EncodePreviewPng(const PreviewPage& page, std::vector<std::uint8_t>& png,
                                    std::string& error);

}  // namespace marshwick
