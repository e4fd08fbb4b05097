// The PDF page written by cairo's PDF surface.
#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

#include "printing/print_module_parts.h"

namespace marshwick::print_module {

namespace {

// Drops the reference held on a cairo surface, so that every return path releases it.
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// Cairo hands over the PDF in pieces, and each is added at the end. The closure is the caller's
// pdf vector, which must outlive the surface that writes to it.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// On failure the returned surface is not null but carries an error status, which RenderPdf reads
// before it goes on.
Surface Image(const PrintPixels& picture) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return image;
  // Cairo requires a flush before its pixel memory is written directly and a dirty mark
  // afterwards, or it may use stale contents.
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      row[x] = picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFF;
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

bool RenderPdf(const PrintPixels& picture, const PdfPlacement& placement, const std::string& title,
               std::vector<std::uint8_t>& pdf, std::string& error) {
  pdf.clear();
  // Image indexes width times height pixels without a check of its own, so the vector must hold
  // exactly that many.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    error = "the picture has no pixels";
    return false;
  }
  Surface image = Image(picture);
  cairo_status_t status = cairo_surface_status(image.get());
  if (status == CAIRO_STATUS_SUCCESS) {
    Surface page(cairo_pdf_surface_create_for_stream(AppendBytes, &pdf, placement.pageWidth,
                                                     placement.pageHeight));
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATOR, "Marshwick");
    // No time of making: the same chart gives the same bytes, as every printer's stream does
    // (a date that is not one leaves the entry out).
    cairo_pdf_surface_set_metadata(page.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    {
      // The context lives in its own block, so it is released before the surface is finished.
      Context cr(cairo_create(page.get()));
      // The move comes before the scaling, so left and top stay in points. A picture 640 wide on a
      // chart 576 points wide is scaled by 0.9; with a left margin of 108, column 100 starts at
      // 108 + 90 = 198 points.
      cairo_translate(cr.get(), placement.left, placement.top);
      cairo_scale(cr.get(), placement.width / picture.width, placement.height / picture.height);
      cairo_set_source_surface(cr.get(), image.get(), 0, 0);
      // Each pixel stays a sharp rectangle of its colour.
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
      cairo_paint(cr.get());  // the picture as one image on the page
      cairo_show_page(cr.get());
      status = cairo_status(cr.get());
    }
    // Finishing makes cairo write out the rest of the document through AppendBytes, so the
    // surface's status is read only afterwards. An earlier drawing error is kept as the reason.
    cairo_surface_finish(page.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(page.get());
  }
  // A failure may come after some bytes have arrived, so the partial document is thrown away.
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    pdf.clear();
    return false;
  }
  return true;
}

}  // namespace marshwick::print_module
