// The graphics adapter and its drawing library: a 16-colour framebuffer 640 pixels wide and
// 480 (VGA), 350 (EGA) or 200 (CGA, two colours) high, origin top left, y growing downwards,
// with the drawing state and operations the chart uses: colour, COPY/XOR write mode, line
// style and thickness, fill, lines, rectangles, bars, pixels, and text in an 8 x 8 bitmap font
// and three stroked fonts (triplex, sans-serif, small) with sizes, user scaling and
// justification. Operations report problems through a pending result code, as such
// libraries do.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marshwick::platform {

class TextVideo;

// kNone is a PC with a text display only: opening graphics on it finds no hardware.
enum class GraphicsAdapter { kCga, kEga, kVga, kNone };

namespace gfx {
// Write modes.
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;
// Line styles and thicknesses.
inline constexpr int kSolidLine = 0;
inline constexpr int kDottedLine = 1;
inline constexpr int kCentreLine = 2;
inline constexpr int kDashedLine = 3;
inline constexpr int kUserBitLine = 4;
inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;
// Fill patterns: the empty fill paints the background colour (0).
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
// Fonts and direction.
inline constexpr int kDefaultFont = 0;  // 8 x 8 bitmap
inline constexpr int kTriplexFont = 1;
inline constexpr int kSmallFont = 2;
inline constexpr int kSansSerifFont = 3;
inline constexpr int kHorizontalDirection = 0;
inline constexpr int kVerticalDirection = 1;
inline constexpr int kUserCharSize = 0;  // text size 0: the user scale
// Justification.
inline constexpr int kLeftText = 0;
inline constexpr int kCentreText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;
// Drivers for registration.
inline constexpr int kEgaVgaDriver = 1;
inline constexpr int kCgaDriver = 2;
// Colours.
inline constexpr int kBlack = 0;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
// Result codes.
inline constexpr int kOk = 0;
inline constexpr int kNoInitGraph = -1;
inline constexpr int kNotDetected = -2;
inline constexpr int kFileNotFound = -3;
inline constexpr int kInvalidDriver = -4;
inline constexpr int kNoLoadMem = -5;
inline constexpr int kError = -11;
inline constexpr int kInvalidMode = -10;
inline constexpr int kFontNotFound = -8;
inline constexpr int kNoFontMem = -9;
inline constexpr int kInvalidFont = -13;
inline constexpr int kInvalidFontNum = -14;
}  // namespace gfx

// The 16 PC colours as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> kPcPalette;

// A pixel a text changed: where (the index in the framebuffer), what it was before, and what
// the text made it.
struct InkPixel {
  std::uint32_t offset = 0;
  std::uint8_t before = 0;
  std::uint8_t after = 0;

  friend bool operator==(const InkPixel&, const InkPixel&) = default;
};

// A text as the library drew it: the point and the style it was drawn with, the box of
// pixels its capitals take, and the pixels its letters changed. Front ends that cannot show the
// picture finely enough for its words to be read (a terminal's symbols) write these as characters,
// and snapshots list them.
struct TextRun {
  int x = 0;  // the point given, which the justification aligns the text to
  int y = 0;
  // The box, inclusive, that the text takes by its width and capital height; the stroked
  // fonts' descenders reach below it.
  int left = 0, top = 0, right = 0, bottom = 0;
  int font = 0;  // gfx font number
  int direction = 0;
  int size = 1;        // the text size; 0 is the user scale
  int colour = 0;      // the pixel value its letters have
  int horizontal = 0;  // justification
  int vertical = 0;
  std::string text;  // code page 437
  // In the order they were set; a pixel the text set again is listed again.
  std::vector<InkPixel> ink;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class Graphics {
 public:
  // The text video whose mode Open and Close switch (none for a stand-alone library).
  explicit Graphics(TextVideo* video = nullptr) : video_(video) {}

  // The adapter the machine has (VGA unless told otherwise).
  void SetAdapter(GraphicsAdapter adapter) { adapter_ = adapter; }
  GraphicsAdapter Adapter() const { return adapter_; }

  // Registration of the linked drivers and fonts: the number registered, or a negative result.
  int RegisterDriver(int driver);
  int RegisterFont(int font);

  // Opens graphics on the adapter (automatic detection): the framebuffer gets the adapter's
  // size, is cleared, and the drawing state is reset; the video switches to the adapter's
  // graphics mode (18, 16 or 6). The adapter's driver must have been registered, since there
  // are no driver files to load. The result is pending afterwards.
  void Open();
  // Back to the text mode that was in force before Open; the framebuffer keeps its last
  // picture.
  void Close();
  bool IsOpen() const { return open_; }
  // The pending result code, cleared by reading it.
  int Result();
  // The library's text for a result code.
  static std::string ErrorMessage(int code);

  int MaxX() const { return width_ - 1; }
  int MaxY() const { return height_ - 1; }
  int MaxColour() const { return adapter_ == GraphicsAdapter::kCga ? 1 : 15; }
  void ClearDevice();

  void SetColour(int colour);
  int Colour() const { return colour_; }
  void SetWriteMode(int mode) { writeMode_ = mode; }
  void SetLineStyle(int style, unsigned pattern, int thickness);
  void SetFillStyle(int pattern, int colour);
  // Font, direction, size (0 = user scale). An unknown font leaves a pending error.
  void SetTextStyle(int font, int direction, int size);
  void SetUserCharSize(int multX, int divX, int multY, int divY);
  void SetTextJustify(int horizontal, int vertical);
  // Pixels that text in the current style takes (code page 437 text). The height is that of
  // a capital letter; descenders of the stroked fonts reach below it.
  int TextHeight(std::string_view text) const;
  int TextWidth(std::string_view text) const;

  void Line(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void LineRel(int dx, int dy);
  void Rectangle(int left, int top, int right, int bottom);
  // A filled bar without outline, in the fill pattern and colour.
  void Bar(int left, int top, int right, int bottom);
  // Pixels are set whatever the write mode; off-screen pixels are ignored (and read as 0).
  void PutPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;
  // Text at a point, aligned by the justification, in the current colour. The bitmap font
  // sets its pixels whatever the write mode; the stroked fonts draw lines through it. The
  // stroked fonts have the printable ASCII characters; other code page 437 bytes show as
  // the nearest ASCII character (accented letters without accent, box lines as | - +) or '?'.
  void OutTextXY(int x, int y, std::string_view text);

  // The framebuffer for front ends, snapshots and the printer's pixel reader: one palette
  // index per pixel, row after row. In CGA mode the indices are 0 and 1.
  // While drawing is off the picture stays as it is: clearing, lines, bars, pixels and texts
  // change no pixel, while every setting and the current position follow the calls as usual.
  // For callers that want what a drawing computes rather than its picture.
  void SetDrawing(bool on) { drawing_ = on; }
  bool Drawing() const { return drawing_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return Frame(); }
  // The RGB colour a pixel value shows as on this adapter.
  std::uint32_t ShownColour(int value) const;
  // Grows whenever a pixel changes, so that front ends know when to show the picture again.
  std::uint64_t Generation() const { return generation_; }
  // The texts on the picture, in the order they were drawn. Clearing the device forgets them
  // all; a bar forgets those whose box has its middle under the bar (the status line and the
  // readout are cleared so). Lines and pixels drawn over a text leave it in the list.
  const std::vector<TextRun>& TextRuns() const { return textRuns_; }

 private:
  std::uint8_t Stored(int colour) const;
  // The framebuffer, made black at its first use: a machine that never draws (a batch
  // command that only computes) does not fill 300 kB for nothing.
  std::vector<std::uint8_t>& Frame() const {
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    return pixels_;
  }
  // value is a stored pixel value; XOR or COPY by the write mode. Off-screen is ignored.
  void Plot(int x, int y, std::uint8_t value) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
      return;
    }
    std::uint8_t& pixel = Frame()[static_cast<std::size_t>(y) * width_ + x];
    pixel = writeMode_ == gfx::kXorPut ? static_cast<std::uint8_t>(pixel ^ value) : value;
  }
  // A line in the given pattern and thickness; skipFirst leaves out its first pixel (joints
  // of stroked text, so that XOR does not invert them twice).
  void DrawLine(int x1, int y1, int x2, int y2, unsigned pattern, int thickness, bool skipFirst);
  void DrawBitmapText(int x, int y, std::string_view text);
  void DrawStrokedText(int x, int y, std::string_view text);
  // The run of a text drawn at (x, y) in the present style, without its ink.
  TextRun MakeTextRun(int x, int y, std::string_view text) const;
  void AddTextRun(TextRun run);
  // Maps a point of the text's own frame (u along the text, v downwards across it) to the
  // screen for the current direction.
  void TextPoint(int originX, int originY, int u, int v, int& x, int& y) const;

  TextVideo* video_ = nullptr;
  GraphicsAdapter adapter_ = GraphicsAdapter::kVga;
  bool open_ = false;
  bool drawing_ = true;
  int result_ = gfx::kOk;
  int width_ = 640;
  int height_ = 480;
  mutable std::vector<std::uint8_t> pixels_;  // see Frame
  std::uint64_t generation_ = 0;
  std::vector<TextRun> textRuns_;
  int colour_ = 15;
  int writeMode_ = gfx::kCopyPut;
  int lineStyle_ = gfx::kSolidLine;
  unsigned linePattern_ = 0xFFFF;
  int thickness_ = gfx::kNormalWidth;
  int fillPattern_ = gfx::kSolidFill;
  int fillColour_ = 15;
  int font_ = gfx::kDefaultFont;
  int direction_ = gfx::kHorizontalDirection;
  int textSize_ = 1;
  int userMultX_ = 1, userDivX_ = 1, userMultY_ = 1, userDivY_ = 1;
  int justifyHorizontal_ = gfx::kLeftText;
  int justifyVertical_ = gfx::kTopText;
  int currentX_ = 0, currentY_ = 0;
  std::array<bool, 4> fontRegistered_{};
  std::array<bool, 3> driverRegistered_{};
  int textModeBeforeOpen_ = 3;
};

}  // namespace marshwick::platform
