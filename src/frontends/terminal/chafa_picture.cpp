#include "frontends/terminal/chafa_picture.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "frontends/terminal/chafa_handles.h"

namespace marshwick::frontends {

namespace {

long Distance(std::uint32_t a, std::uint32_t b) {
  long sum = 0;
  for (const int shift : {16, 8, 0}) {
    const long difference =
        static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
    sum += difference * difference;
  }
  return sum;
}

bool SeveralValues(unsigned mask) {
  return (mask & (mask - 1)) != 0;
}

}  // namespace

struct ChafaPicture::Impl {
  PictureLayout layout;
  chafa::CanvasConfig config;
  chafa::Canvas canvas;
  chafa::TermInfo termInfo;  // for pixel modes, made when first needed
  // The picture at the canvas' size, as values and in 8-bit RGB; reused between frames.
  std::vector<std::uint8_t> scaled;
  std::vector<std::uint8_t> rgb;
  std::array<std::uint32_t, 16> colours{};  // those of the last picture drawn

  // The pixels that the canvas has: chafa's symbols stand for 8 x 8 pixels each.
  int PixelWidth() const {
    return layout.columns *
           (layout.mode == PixelMode::kSymbols ? CHAFA_SYMBOL_WIDTH_PIXELS : layout.cell.width);
  }
  int PixelHeight() const {
    return layout.rows *
           (layout.mode == PixelMode::kSymbols ? CHAFA_SYMBOL_HEIGHT_PIXELS : layout.cell.height);
  }

  void Rebuild() {
    canvas.reset();
    config.reset(chafa_canvas_config_new());
    if (layout.columns <= 0 || layout.rows <= 0) return;
    ChafaCanvasConfig* c = config.get();
    chafa_canvas_config_set_geometry(c, layout.columns, layout.rows);
    // The framebuffer has only 16 colours and nothing to smooth: no dithering, no
    // preprocessing. Chafa's default work factor keeps a frame at a few milliseconds; its
    // exhaustive search (above about 0.75) costs ten times as much.
    chafa_canvas_config_set_dither_mode(c, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(c, FALSE);
    switch (layout.mode) {
      case PixelMode::kSixel:
      case PixelMode::kKitty:
        chafa_canvas_config_set_pixel_mode(
            c, layout.mode == PixelMode::kSixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_KITTY);
        chafa_canvas_config_set_canvas_mode(c, CHAFA_CANVAS_MODE_TRUECOLOR);
        chafa_canvas_config_set_cell_geometry(c, std::max(layout.cell.width, 1),
                                              std::max(layout.cell.height, 1));
        if (!termInfo) termInfo = chafa::DetectTermInfo(environ, true);
        break;
      case PixelMode::kAuto:
      case PixelMode::kSymbols: {
        chafa_canvas_config_set_pixel_mode(c, CHAFA_PIXEL_MODE_SYMBOLS);
        chafa_canvas_config_set_canvas_mode(
            c, layout.colour ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_FGBG);
        const chafa::SymbolMap symbols(chafa_symbol_map_new());
        if (layout.unicode) {
          // Blocks and box lines for straight lines and filled areas, braille dots for the
          // curves; all one column wide.
          chafa_symbol_map_add_by_tags(
              symbols.get(),
              static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                           CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                           CHAFA_SYMBOL_TAG_DIAGONAL | CHAFA_SYMBOL_TAG_BRAILLE));
          chafa_symbol_map_remove_by_tags(
              symbols.get(),
              static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_AMBIGUOUS));
        } else {
          chafa_symbol_map_add_by_tags(symbols.get(), CHAFA_SYMBOL_TAG_ASCII);
        }
        chafa_canvas_config_set_symbol_map(c, symbols.get());  // the config keeps a copy
        break;
      }
    }
    // One thread: the chart is small, and chafa's worker pool would outlive the program's
    // end, where its threads' memory is reported as leaked.
    chafa_set_n_threads(1);
    canvas.reset(chafa_canvas_new(c));
  }

  // Chafa's colours for a cell are averages of its pixels. They are taken back to values
  // that the cell's pixels have (the mask): when chafa drew a shape in two colours and the
  // cell has two values or more, the pair of different values nearest to them, so that a
  // thin line keeps its colour instead of fading into the paper; otherwise the one value
  // nearest to them both.
  void NearestPresent(unsigned mask, std::uint32_t foreground, std::uint32_t background,
                      SymbolCell& cell) const {
    const bool apart = SeveralValues(mask) && foreground != background;
    long best = -1;
    for (int f = 0; f < 16; ++f) {
      if ((mask & (1u << f)) == 0) continue;
      const long toForeground = Distance(foreground, colours[static_cast<std::size_t>(f)]);
      for (int b = 0; b < 16; ++b) {
        if ((mask & (1u << b)) == 0 || (b == f) == apart) continue;
        const long distance =
            toForeground + Distance(background, colours[static_cast<std::size_t>(b)]);
        if (best < 0 || distance < best) {
          best = distance;
          cell.foreground = static_cast<std::uint8_t>(f);
          cell.background = static_cast<std::uint8_t>(b);
        }
      }
    }
  }
};

ChafaPicture::ChafaPicture() : impl_(std::make_unique<Impl>()) {}

ChafaPicture::~ChafaPicture() = default;

void ChafaPicture::SetLayout(const PictureLayout& layout) {
  if (impl_->canvas && layout == impl_->layout) return;
  impl_->layout = layout;
  impl_->Rebuild();
}

const PictureLayout& ChafaPicture::Layout() const {
  return impl_->layout;
}

void ChafaPicture::Draw(const PictureView& picture) {
  Impl& d = *impl_;
  if (!d.canvas || picture.width <= 0 || picture.height <= 0 || picture.pixels == nullptr) return;
  const int width = d.PixelWidth();
  const int height = d.PixelHeight();
  if (width <= 0 || height <= 0) return;
  ScalePicture(picture, width, height, d.scaled);
  d.colours = picture.colours;
  d.rgb.resize(d.scaled.size() * 3);
  std::uint8_t* out = d.rgb.data();
  for (const std::uint8_t value : d.scaled) {
    const std::uint32_t colour = picture.colours[value & 0x0F];
    *out++ = static_cast<std::uint8_t>(colour >> 16);
    *out++ = static_cast<std::uint8_t>(colour >> 8);
    *out++ = static_cast<std::uint8_t>(colour);
  }
  chafa_canvas_draw_all_pixels(d.canvas.get(), CHAFA_PIXEL_RGB8, d.rgb.data(), width, height,
                               width * 3);
}

SymbolCell ChafaPicture::CellAt(int column, int row) const {
  const Impl& d = *impl_;
  SymbolCell cell;
  if (!d.canvas || d.layout.mode != PixelMode::kSymbols || column < 0 || row < 0 ||
      column >= d.layout.columns || row >= d.layout.rows ||
      d.scaled.size() != static_cast<std::size_t>(d.PixelWidth()) * d.PixelHeight()) {
    return cell;
  }
  // The values that the cell's pixels have.
  unsigned present = 0;
  const int width = d.PixelWidth();
  for (int y = 0; y < CHAFA_SYMBOL_HEIGHT_PIXELS; ++y) {
    const std::uint8_t* line =
        d.scaled.data() + static_cast<std::size_t>(row * CHAFA_SYMBOL_HEIGHT_PIXELS + y) * width +
        column * CHAFA_SYMBOL_WIDTH_PIXELS;
    for (int x = 0; x < CHAFA_SYMBOL_WIDTH_PIXELS; ++x) present |= 1u << (line[x] & 0x0F);
  }
  int foreground = 0, background = 0;
  chafa_canvas_get_colors_at(d.canvas.get(), column, row, &foreground, &background);
  d.NearestPresent(present, static_cast<std::uint32_t>(foreground) & 0xFFFFFF,
                   static_cast<std::uint32_t>(background) & 0xFFFFFF, cell);
  const bool shape = d.layout.colour ? cell.foreground != cell.background : SeveralValues(present);
  if (shape) cell.character = chafa_canvas_get_char_at(d.canvas.get(), column, row);
  return cell;
}

std::string ChafaPicture::TerminalBytes() const {
  const Impl& d = *impl_;
  if (!d.canvas || !d.termInfo) return {};
  const chafa::String text(chafa_canvas_print(d.canvas.get(), d.termInfo.get()));
  return std::string(text->str, text->len);
}

}  // namespace marshwick::frontends
