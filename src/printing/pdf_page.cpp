#include "printing/pdf_page.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

namespace marshwick {

namespace {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The screen's pixels in the colours the adapter shows them.
Surface ScreenImage(const platform::Graphics& screen, int width, int height) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = screen.ShownColour(screen.GetPixel(x, y)) & 0xFFFFFF;
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

bool RenderChartPdf(const platform::Graphics& screen, int lastColumn, int lastRow,
                    std::string_view title, std::vector<std::uint8_t>& pdf, std::string& error) {
  pdf.clear();
  const int width = std::clamp(lastColumn + 1, 1, screen.Width());
  const int height = std::clamp(lastRow + 1, 1, screen.Height());
  Surface image = ScreenImage(screen, width, height);
  cairo_status_t status = cairo_surface_status(image.get());
  if (status == CAIRO_STATUS_SUCCESS) {
    Surface page(
        cairo_pdf_surface_create_for_stream(AppendBytes, &pdf, kPdfPageWidth, kPdfPageHeight));
    const std::string titleText(title);
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_TITLE, titleText.c_str());
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATOR, "Marshwick");
    // No time of making: the same chart gives the same bytes, as every printer's stream does
    // (a date that is not one leaves the entry out).
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    {
      Context cr(cairo_create(page.get()));
      cairo_translate(cr.get(), kPdfChartLeft, kPdfChartTop);
      cairo_scale(cr.get(), kPdfChartWidth / width, kPdfChartHeight / height);
      cairo_set_source_surface(cr.get(), image.get(), 0, 0);
      // Each screen pixel stays a sharp rectangle of its colour.
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
      cairo_paint(cr.get());  // the picture as one image on the page
      cairo_show_page(cr.get());
      status = cairo_status(cr.get());
    }
    cairo_surface_finish(page.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(page.get());
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    pdf.clear();
    return false;
  }
  return true;
}

}  // namespace marshwick
