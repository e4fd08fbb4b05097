#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics_fonts.h"
#include "platform/text_video.h"

namespace marshwick::platform {

const std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

// Line style patterns, first pixel in the top bit.
constexpr unsigned kSolidPattern = 0xFFFF;
constexpr unsigned kDottedPattern = 0xCCCC;  // 2 on, 2 off
constexpr unsigned kCentrePattern = 0xFF18;  // long dash, short dash
constexpr unsigned kDashedPattern = 0xF8F8;  // 5 on, 3 off

// Design metrics of the stroked fonts: the height of a capital at size 4 (the design size)
// in pixels, and how much narrower than Hershey's own proportions the glyphs are drawn. The
// triplex title must fit between the top of the chart and its status line, the sans-serif
// day captions between the status line and the tide marks; the small font is the label
// font of the 200-line screen at three quarters of its height, about 6 pixels, and narrow
// enough that the moon summary still fits the width at one and a half times its width.
struct StrokeDesign {
  const fonts::StrokeFontData* data;
  double capHeight;
  double widthFactor;
};

const StrokeDesign* DesignOf(int font) {
  static const StrokeDesign kTriplex{&fonts::kTriplexData, 28.0, 1.0};
  static const StrokeDesign kSmall{&fonts::kSmallData, 9.0, 0.667};
  static const StrokeDesign kSansSerif{&fonts::kSansSerifData, 36.0, 1.0};
  switch (font) {
    case gfx::kTriplexFont:
      return &kTriplex;
    case gfx::kSmallFont:
      return &kSmall;
    case gfx::kSansSerifFont:
      return &kSansSerif;
    default:
      return nullptr;
  }
}

// The printable ASCII character that stands in for a code page 437 byte in a stroked font.
char StrokeCharFor(std::uint8_t byte) {
  if (byte >= 32 && byte < 127) return static_cast<char>(byte);
  // Accented letters and a few signs of 0x80-0xA5 without their marks.
  static constexpr char kLatin[] = "CueaaaaceeeiiiAAE??ooouuyOUc?Y?faiounN";
  if (byte >= 0x80 && byte <= 0xA5) return kLatin[byte - 0x80];
  switch (byte) {
    case 0xB3:  // single and double vertical lines
    case 0xBA:
      return '|';
    case 0xC4:  // single and double horizontal lines
    case 0xCD:
      return '-';
    case 0xF8:  // degree
      return 'o';
    case 0xF9:  // middle dots
    case 0xFA:
      return '.';
    case 0xFF:  // no-break space
      return ' ';
    default:
      break;
  }
  // The other box-drawing characters are corners and crossings.
  if (byte >= 0xB4 && byte <= 0xDA) return '+';
  return '?';
}

const fonts::StrokeGlyph& GlyphFor(const fonts::StrokeFontData& data, std::uint8_t byte) {
  return data.glyphs[StrokeCharFor(byte) - fonts::kFirstStrokeChar];
}

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// Clips a line to the box [lo, hi] in both axes by its parameter; false when it misses it.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX,
               double hiY) {
  double t0 = 0.0;
  double t1 = 1.0;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - loX, hiX - x1, y1 - loY, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double ax = x1 + t0 * dx;
  const double ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

}  // namespace

// ---- Registration, opening and results ----

int Graphics::RegisterDriver(int driver) {
  if (driver != gfx::kEgaVgaDriver && driver != gfx::kCgaDriver) {
    result_ = gfx::kInvalidDriver;
    return gfx::kInvalidDriver;
  }
  driverRegistered_[static_cast<std::size_t>(driver)] = true;
  return driver;
}

int Graphics::RegisterFont(int font) {
  if (DesignOf(font) == nullptr) {
    result_ = gfx::kInvalidFont;
    return gfx::kInvalidFont;
  }
  fontRegistered_[static_cast<std::size_t>(font)] = true;
  return font;
}

void Graphics::Open() {
  if (adapter_ == GraphicsAdapter::kNone) {
    result_ = gfx::kNotDetected;
    return;
  }
  const int driver = adapter_ == GraphicsAdapter::kCga ? gfx::kCgaDriver : gfx::kEgaVgaDriver;
  if (!driverRegistered_[static_cast<std::size_t>(driver)]) {
    // Only linked drivers exist: an unregistered one would have to come from a file.
    result_ = gfx::kFileNotFound;
    return;
  }
  int mode = kModeVga;
  width_ = 640;
  switch (adapter_) {
    case GraphicsAdapter::kVga:
      height_ = 480;
      break;
    case GraphicsAdapter::kEga:
      height_ = 350;
      mode = kModeEga;
      break;
    case GraphicsAdapter::kCga:
      height_ = 200;
      mode = kModeCga;
      break;
    case GraphicsAdapter::kNone:
      break;
  }
  if (video_ != nullptr) {
    if (!video_->GraphicsMode()) textModeBeforeOpen_ = video_->Mode();
    video_->SetMode(mode);
  }
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  textRuns_.clear();
  ++generation_;
  open_ = true;
  colour_ = MaxColour();
  writeMode_ = gfx::kCopyPut;
  lineStyle_ = gfx::kSolidLine;
  linePattern_ = kSolidPattern;
  thickness_ = gfx::kNormalWidth;
  fillPattern_ = gfx::kSolidFill;
  fillColour_ = MaxColour();
  font_ = gfx::kDefaultFont;
  direction_ = gfx::kHorizontalDirection;
  textSize_ = 1;
  userMultX_ = userDivX_ = userMultY_ = userDivY_ = 1;
  justifyHorizontal_ = gfx::kLeftText;
  justifyVertical_ = gfx::kTopText;
  currentX_ = currentY_ = 0;
  result_ = gfx::kOk;
}

void Graphics::Close() {
  if (!open_) return;
  open_ = false;
  if (video_ != nullptr && video_->GraphicsMode()) video_->SetMode(textModeBeforeOpen_);
}

int Graphics::Result() {
  const int result = result_;
  result_ = gfx::kOk;
  return result;
}

std::string Graphics::ErrorMessage(int code) {
  switch (code) {
    case gfx::kOk:
      return "No error";
    case gfx::kNoInitGraph:
      return "Graphics not initialized";
    case gfx::kNotDetected:
      return "Graphics hardware not detected";
    case gfx::kFileNotFound:
      return "Device driver file not found";
    case gfx::kInvalidDriver:
      return "Invalid device driver";
    case gfx::kNoLoadMem:
      return "Not enough memory to load the driver";
    case -6:
      return "Out of memory in scan fill";
    case -7:
      return "Out of memory in flood fill";
    case gfx::kFontNotFound:
      return "Font file not found";
    case gfx::kNoFontMem:
      return "Not enough memory to load the font";
    case gfx::kInvalidMode:
      return "Invalid graphics mode for the selected driver";
    case gfx::kError:
      return "Graphics error";
    case -12:
      return "Graphics input/output error";
    case gfx::kInvalidFont:
      return "Invalid font file";
    case gfx::kInvalidFontNum:
      return "Invalid font number";
    default:
      return "Graphics error (" + std::to_string(code) + ")";
  }
}

// ---- State ----

std::uint8_t Graphics::Stored(int colour) const {
  const int value = colour & 0x0F;
  if (adapter_ == GraphicsAdapter::kCga) return value != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(value);
}

std::uint32_t Graphics::ShownColour(int value) const {
  if (adapter_ == GraphicsAdapter::kCga) return value != 0 ? 0xFFFFFF : 0x000000;
  return kPcPalette[static_cast<std::size_t>(value & 0x0F)];
}

void Graphics::ClearDevice() {
  currentX_ = currentY_ = 0;
  if (!drawing_) return;
  std::vector<std::uint8_t>& frame = Frame();
  std::fill(frame.begin(), frame.end(), std::uint8_t{0});
  textRuns_.clear();
  ++generation_;
}

void Graphics::SetColour(int colour) {
  colour_ = colour & 0x0F;
}

void Graphics::SetLineStyle(int style, unsigned pattern, int thickness) {
  if (style < gfx::kSolidLine || style > gfx::kUserBitLine ||
      (thickness != gfx::kNormalWidth && thickness != gfx::kThickWidth)) {
    result_ = gfx::kError;
    return;
  }
  static constexpr unsigned kPatterns[] = {kSolidPattern, kDottedPattern, kCentrePattern,
                                           kDashedPattern};
  lineStyle_ = style;
  linePattern_ = style == gfx::kUserBitLine ? (pattern & 0xFFFF) : kPatterns[style];
  thickness_ = thickness;
}

void Graphics::SetFillStyle(int pattern, int colour) {
  if (pattern != gfx::kEmptyFill && pattern != gfx::kSolidFill) {
    result_ = gfx::kError;
    return;
  }
  fillPattern_ = pattern;
  fillColour_ = colour & 0x0F;
}

void Graphics::SetTextStyle(int font, int direction, int size) {
  const bool known = font == gfx::kDefaultFont ||
                     (DesignOf(font) != nullptr && fontRegistered_[static_cast<std::size_t>(font)]);
  if (!known) {
    result_ = gfx::kInvalidFontNum;
    return;
  }
  if ((direction != gfx::kHorizontalDirection && direction != gfx::kVerticalDirection) ||
      size < 0) {
    result_ = gfx::kError;
    return;
  }
  font_ = font;
  direction_ = direction;
  textSize_ = std::min(size, 10);
}

void Graphics::SetUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) {
    result_ = gfx::kError;
    return;
  }
  userMultX_ = multX;
  userDivX_ = divX;
  userMultY_ = multY;
  userDivY_ = divY;
}

void Graphics::SetTextJustify(int horizontal, int vertical) {
  if (horizontal < gfx::kLeftText || horizontal > gfx::kRightText || vertical < gfx::kBottomText ||
      vertical > gfx::kTopText) {
    result_ = gfx::kError;
    return;
  }
  justifyHorizontal_ = horizontal;
  justifyVertical_ = vertical;
}

// ---- Lines, rectangles, bars, pixels ----

void Graphics::DrawLine(int x1, int y1, int x2, int y2, unsigned pattern, int thickness,
                        bool skipFirst) {
  if (!drawing_) return;
  const int margin = thickness == gfx::kThickWidth ? 1 : 0;
  if (std::max(x1, x2) < -margin || std::min(x1, x2) > MaxX() + margin ||
      std::max(y1, y2) < -margin || std::min(y1, y2) > MaxY() + margin) {
    return;
  }
  // Far-off endpoints are brought near the screen first, so that the walk stays short.
  constexpr int kFar = 1 << 14;
  auto far = [](int v) { return v < -kFar || v > kFar; };
  if (far(x1) || far(x2) || far(y1) || far(y2)) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipToBox(ax, ay, bx, by, -2.0, -2.0, width_ + 1.0, height_ + 1.0)) return;
    x1 = Round(ax);
    y1 = Round(ay);
    x2 = Round(bx);
    y2 = Round(by);
    skipFirst = false;
  }
  // The walk always runs from the left (or top) end, so that a line covers the same pixels
  // whichever way it is drawn; the pattern still starts at the first point given.
  const bool reversed = x1 > x2 || (x1 == x2 && y1 > y2);
  if (reversed) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int stepY = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int count = (xMajor ? dx : dy) + 1;
  const std::uint8_t value = Stored(colour_);
  const bool thick = thickness == gfx::kThickWidth;
  int x = x1;
  int y = y1;
  int error = (xMajor ? dx : dy) / 2;
  for (int i = 0; i < count; ++i) {
    const int along = reversed ? count - 1 - i : i;
    if (!(skipFirst && along == 0) && ((pattern >> (15 - along % 16)) & 1) != 0) {
      Plot(x, y, value);
      if (thick) {
        if (xMajor) {
          Plot(x, y - 1, value);
          Plot(x, y + 1, value);
        } else {
          Plot(x - 1, y, value);
          Plot(x + 1, y, value);
        }
      }
    }
    if (xMajor) {
      ++x;
      error -= dy;
      if (error < 0) {
        y += stepY;
        error += dx;
      }
    } else {
      y += stepY;
      error -= dx;
      if (error < 0) {
        ++x;
        error += dy;
      }
    }
  }
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  if (drawing_) ++generation_;
  DrawLine(x1, y1, x2, y2, linePattern_, thickness_, false);
}

void Graphics::MoveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void Graphics::LineTo(int x, int y) {
  Line(currentX_, currentY_, x, y);
  MoveTo(x, y);
}

void Graphics::LineRel(int dx, int dy) {
  LineTo(currentX_ + dx, currentY_ + dy);
}

void Graphics::Rectangle(int left, int top, int right, int bottom) {
  if (drawing_) ++generation_;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) {
    DrawLine(left, top, right, bottom, linePattern_, thickness_, false);
    return;
  }
  // Each corner belongs to one side only, so that an XOR outline is closed.
  DrawLine(left, top, right, top, linePattern_, thickness_, false);
  if (bottom - top > 1)
    DrawLine(right, top + 1, right, bottom - 1, linePattern_, thickness_, false);
  DrawLine(right, bottom, left, bottom, linePattern_, thickness_, false);
  if (bottom - top > 1) DrawLine(left, bottom - 1, left, top + 1, linePattern_, thickness_, false);
}

void Graphics::Bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, MaxX());
  bottom = std::min(bottom, MaxY());
  if (left > right || top > bottom || !drawing_) return;
  ++generation_;
  const std::uint8_t value = fillPattern_ == gfx::kEmptyFill ? 0 : Stored(fillColour_);
  for (int y = top; y <= bottom; ++y) {
    auto row = Frame().begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + left, row + right + 1, value);
  }
  // Twice the middle, so that it stays a whole number.
  std::erase_if(textRuns_, [&](const TextRun& run) {
    const int middleX2 = run.left + run.right;
    const int middleY2 = run.top + run.bottom;
    return middleX2 >= 2 * left && middleX2 <= 2 * right && middleY2 >= 2 * top &&
           middleY2 <= 2 * bottom;
  });
}

void Graphics::PutPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x > MaxX() || y > MaxY() || !drawing_) return;
  ++generation_;
  Frame()[static_cast<std::size_t>(y) * width_ + x] = Stored(colour);
}

int Graphics::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x > MaxX() || y > MaxY()) return 0;
  return Frame()[static_cast<std::size_t>(y) * width_ + x];
}

// ---- Text ----
//
// Text is laid out in its own frame: u runs along the text from its start, v downwards
// from the top of its capitals. The justification places that frame's origin; the direction
// turns it (vertical text reads upwards, its top facing left).

void Graphics::TextPoint(int originX, int originY, int u, int v, int& x, int& y) const {
  if (direction_ == gfx::kVerticalDirection) {
    x = originX + v;
    y = originY - u;
  } else {
    x = originX + u;
    y = originY + v;
  }
}

int Graphics::TextHeight(std::string_view /*text*/) const {
  if (const StrokeDesign* design = DesignOf(font_)) {
    const double scale = textSize_ == gfx::kUserCharSize
                             ? static_cast<double>(userMultY_) / userDivY_
                             : textSize_ / 4.0;
    return Round(design->capHeight * scale);
  }
  return 8 * std::max(textSize_, 1);
}

namespace {
struct StrokeScale {
  double x;  // pixels per Hershey unit across
  double y;  // pixels per Hershey unit down
  double height;
};
StrokeScale ScaleFor(const StrokeDesign& design, int size, int multX, int divX, int multY,
                     int divY) {
  const double sx = size == gfx::kUserCharSize ? static_cast<double>(multX) / divX : size / 4.0;
  const double sy = size == gfx::kUserCharSize ? static_cast<double>(multY) / divY : size / 4.0;
  const double unit = design.capHeight / fonts::kCapHeight;
  return {unit * design.widthFactor * sx, unit * sy, design.capHeight * sy};
}

int AdvanceUnits(const fonts::StrokeFontData& data, std::string_view text) {
  int units = 0;
  for (char c : text) {
    const fonts::StrokeGlyph& glyph = GlyphFor(data, static_cast<std::uint8_t>(c));
    units += glyph.right - glyph.left;
  }
  return units;
}
}  // namespace

int Graphics::TextWidth(std::string_view text) const {
  if (const StrokeDesign* design = DesignOf(font_)) {
    const StrokeScale scale =
        ScaleFor(*design, textSize_, userMultX_, userDivX_, userMultY_, userDivY_);
    return Round(AdvanceUnits(*design->data, text) * scale.x);
  }
  return 8 * std::max(textSize_, 1) * static_cast<int>(text.size());
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  if (text.empty() || !drawing_) return;
  ++generation_;
  TextRun run = MakeTextRun(x, y, text);
  // The pixels the drawing may touch: the box, with room for the stroked fonts' descenders
  // and marks beyond their capitals, and for rounding. Those it changes are what the
  // text's letters cover.
  const int reach = 2 + (run.font == gfx::kDefaultFont
                             ? 0
                             : (std::min(run.bottom - run.top, run.right - run.left) + 1) / 2);
  const int left = std::max(run.left - reach, 0);
  const int right = std::min(run.right + reach, MaxX());
  const int top = std::max(run.top - reach, 0);
  const int bottom = std::min(run.bottom + reach, MaxY());
  std::vector<std::uint8_t> before;
  if (left <= right && top <= bottom) {
    before.reserve(static_cast<std::size_t>(right - left + 1) * (bottom - top + 1));
    for (int py = top; py <= bottom; ++py) {
      const auto row = Frame().begin() + static_cast<std::ptrdiff_t>(py) * width_;
      before.insert(before.end(), row + left, row + right + 1);
    }
  }
  if (DesignOf(font_) != nullptr) {
    DrawStrokedText(x, y, text);
  } else {
    DrawBitmapText(x, y, text);
  }
  std::size_t i = 0;
  for (int py = top; py <= bottom && left <= right; ++py) {
    for (int px = left; px <= right; ++px, ++i) {
      const std::size_t offset = static_cast<std::size_t>(py) * width_ + px;
      if (Frame()[offset] != before[i]) {
        run.ink.push_back({static_cast<std::uint32_t>(offset), before[i], Frame()[offset]});
      }
    }
  }
  AddTextRun(std::move(run));
}

TextRun Graphics::MakeTextRun(int x, int y, std::string_view text) const {
  TextRun run;
  run.x = x;
  run.y = y;
  run.font = DesignOf(font_) != nullptr ? font_ : gfx::kDefaultFont;
  run.direction = direction_;
  run.size = textSize_;
  run.colour = Stored(colour_);
  run.horizontal = justifyHorizontal_;
  run.vertical = justifyVertical_;
  run.text = std::string(text);
  // The text's frame as the drawing lays it out: u along it, v down across it.
  int width = 0;
  int height = 0;
  int u0 = 0;
  int v0 = 0;
  if (const StrokeDesign* design = DesignOf(font_)) {
    const StrokeScale scale =
        ScaleFor(*design, textSize_, userMultX_, userDivX_, userMultY_, userDivY_);
    width = Round(AdvanceUnits(*design->data, text) * scale.x);
    height = Round(scale.height);
    u0 = justifyHorizontal_ == gfx::kCentreText  ? -width / 2
         : justifyHorizontal_ == gfx::kRightText ? -width
                                                 : 0;
    v0 = justifyVertical_ == gfx::kCentreText   ? -height / 2
         : justifyVertical_ == gfx::kBottomText ? -height
                                                : 0;
  } else {
    const int cell = 8 * std::max(textSize_, 1);
    width = cell * static_cast<int>(text.size());
    height = cell;
    u0 = justifyHorizontal_ == gfx::kCentreText  ? -width / 2
         : justifyHorizontal_ == gfx::kRightText ? -width
                                                 : 0;
    v0 = justifyVertical_ == gfx::kCentreText   ? -cell / 2
         : justifyVertical_ == gfx::kBottomText ? -cell + 1
                                                : 0;
  }
  int ax = 0, ay = 0, bx = 0, by = 0;
  TextPoint(x, y, u0, v0, ax, ay);
  TextPoint(x, y, u0 + std::max(width, 1) - 1, v0 + std::max(height, 1) - 1, bx, by);
  run.left = std::min(ax, bx);
  run.right = std::max(ax, bx);
  run.top = std::min(ay, by);
  run.bottom = std::max(ay, by);
  return run;
}

void Graphics::AddTextRun(TextRun run) {
  // A text that keeps being drawn without being cleared must not grow the list without end.
  constexpr std::size_t kMostRuns = 1024;
  // The same text drawn again at the same place is one text; what the first drawing covered
  // stays known under the second.
  const auto same = std::find_if(textRuns_.begin(), textRuns_.end(), [&](const TextRun& old) {
    return old.text == run.text && old.left == run.left && old.top == run.top &&
           old.right == run.right && old.bottom == run.bottom;
  });
  if (same != textRuns_.end()) {
    run.ink.insert(run.ink.begin(), same->ink.begin(), same->ink.end());
    textRuns_.erase(same);
  }
  if (textRuns_.size() >= kMostRuns) textRuns_.erase(textRuns_.begin());
  textRuns_.push_back(std::move(run));
}

void Graphics::DrawBitmapText(int x, int y, std::string_view text) {
  const int size = std::max(textSize_, 1);
  const int cell = 8 * size;
  const int width = cell * static_cast<int>(text.size());
  const int u0 = justifyHorizontal_ == gfx::kCentreText  ? -width / 2
                 : justifyHorizontal_ == gfx::kRightText ? -width
                                                         : 0;
  const int v0 = justifyVertical_ == gfx::kCentreText   ? -cell / 2
                 : justifyVertical_ == gfx::kBottomText ? -cell + 1
                                                        : 0;
  const std::uint8_t value = Stored(colour_);
  const bool vertical = direction_ == gfx::kVerticalDirection;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const fonts::BitmapGlyph& glyph = fonts::kBitmap8x8[static_cast<std::uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      const unsigned bits = glyph[static_cast<std::size_t>(row)];
      if (bits == 0) continue;
      for (int column = 0; column < 8; ++column) {
        if (((bits >> (7 - column)) & 1) == 0) continue;
        // One font pixel is a size x size block, set whatever the write mode.
        const int u = u0 + static_cast<int>(i) * cell + column * size;
        const int v = v0 + row * size;
        int bx = 0;
        int by = 0;
        TextPoint(x, y, vertical ? u + size - 1 : u, v, bx, by);
        const int left = std::max(bx, 0);
        const int top = std::max(by, 0);
        const int right = std::min(bx + size - 1, MaxX());
        const int bottom = std::min(by + size - 1, MaxY());
        for (int py = top; py <= bottom; ++py) {
          for (int px = left; px <= right; ++px) {
            Frame()[static_cast<std::size_t>(py) * width_ + px] = value;
          }
        }
      }
    }
  }
}

void Graphics::DrawStrokedText(int x, int y, std::string_view text) {
  const StrokeDesign* found = DesignOf(font_);
  if (found == nullptr) return;
  const StrokeDesign& design = *found;
  const StrokeScale scale =
      ScaleFor(design, textSize_, userMultX_, userDivX_, userMultY_, userDivY_);
  const double width = Round(AdvanceUnits(*design.data, text) * scale.x);
  const double u0 = justifyHorizontal_ == gfx::kCentreText  ? -std::floor(width / 2)
                    : justifyHorizontal_ == gfx::kRightText ? -width
                                                            : 0.0;
  const double height = Round(scale.height);
  const double v0 = justifyVertical_ == gfx::kCentreText   ? -std::floor(height / 2)
                    : justifyVertical_ == gfx::kBottomText ? -height
                                                           : 0.0;
  int pen = 0;  // Hershey units along the text
  for (char c : text) {
    const fonts::StrokeGlyph& glyph = GlyphFor(*design.data, static_cast<std::uint8_t>(c));
    bool down = false;
    bool firstSegment = true;
    int lastX = 0;
    int lastY = 0;
    for (int k = 0; k < glyph.count; ++k) {
      const fonts::StrokePoint& point = design.data->points[glyph.first + k];
      if (point.x == fonts::kPenUp) {
        down = false;
        continue;
      }
      const int u = Round(u0 + (pen + point.x - glyph.left) * scale.x);
      const int v = Round(v0 + (point.y - fonts::kCapTop) * scale.y);
      int px = 0;
      int py = 0;
      TextPoint(x, y, u, v, px, py);
      if (down) {
        // Within a stroke each joint is drawn once, by the segment that ends there.
        DrawLine(lastX, lastY, px, py, kSolidPattern, gfx::kNormalWidth, !firstSegment);
        firstSegment = false;
      } else {
        const bool lone =
            k + 1 >= glyph.count || design.data->points[glyph.first + k + 1].x == fonts::kPenUp;
        if (lone) DrawLine(px, py, px, py, kSolidPattern, gfx::kNormalWidth, false);
        down = true;
        firstSegment = true;
      }
      lastX = px;
      lastY = py;
    }
    pen += glyph.right - glyph.left;
  }
}

}  // namespace marshwick::platform
