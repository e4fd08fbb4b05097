// A PDF page rendered by poppler.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

#include "printing/print_module_parts.h"

namespace marshwick::print_module {

namespace {

// Swallows poppler's own messages, which would otherwise go to standard error; the caller learns
// of a failure through error.
void QuietPoppler(const std::string&, void*) {}

}  // namespace

// Checks the document, its page count and its page size before rendering. The picture is emptied
// first, so a failed read leaves no pixels of an earlier one.
bool ReadPdf(const std::uint8_t* data, std::size_t size, int resolution, PrintPixels& picture,
             std::string& error) {
  picture = PrintPixels{};
  poppler::set_debug_error_function(QuietPoppler, nullptr);
  // Poppler reads from the caller's bytes without copying them, so data has to stay valid until
  // the document is destroyed on return.
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(data), static_cast<int>(size)));
  if (!document || document->is_locked()) {
    error = "the stream is not a PDF document";
    return false;
  }
  if (document->pages() != 1) {
    error = "the PDF document has " + std::to_string(document->pages()) + " pages, not one";
    return false;
  }
  std::unique_ptr<poppler::page> first(document->create_page(0));
  if (!first) {
    error = "the PDF document's page cannot be read";
    return false;
  }
  const poppler::rectf box = first->page_rect();
  // Up to a page of 17 x 22 inches.
  if (box.width() <= 0 || box.height() <= 0 || box.width() > 17 * 72 || box.height() > 22 * 72) {
    error = "the PDF page is not a paper size";
    return false;
  }
  poppler::page_renderer renderer;
  // Smoothing would blend the edges into colours that the page does not contain.
  renderer.set_render_hint(poppler::page_renderer::antialiasing, false);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, false);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image image = renderer.render_page(first.get(), resolution, resolution);
  if (!image.is_valid() || image.format() != poppler::image::format_argb32) {
    error = "the PDF page cannot be rendered";
    return false;
  }
  picture.width = image.width();
  picture.height = image.height();
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stepped by the image's own byte count, which may include padding. Each pixel is one
    // 32-bit word, and the mask drops its alpha byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        image.const_data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row());
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = row[x] & 0xFFFFFF;
    }
  }
  return true;
}

}  // namespace marshwick::print_module
