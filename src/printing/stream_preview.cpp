#include "printing/stream_preview.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "data/printer_tables.h"
#include "printing/print_module.h"

namespace marshwick {

namespace {

// How a dump frames the chart: 8.00 inches of dot rows along the paper and 6.00 inches of dots
// along the print line (the screen turned a quarter turn).
constexpr int kFeedHundredths = 800;
constexpr int kAcrossHundredths = 600;

int Dots(int hundredths, int resolution) {
  return (hundredths * resolution + 50) / 100;
}

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

// One piece of a template: a byte sent as it is, or a placeholder with its value and format
// characters. A '<' opens a placeholder when a value character and a closing '>' follow it.
struct Token {
  bool placeholder = false;
  std::uint8_t byte = 0;
  char value = 0;
  char format = 0;
};

std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 2 < text.size() && text[i + 1] != '>') {
      const std::size_t close = text.find('>', i + 2);
      if (close != std::string_view::npos) {
        tokens.push_back({true, 0, Folded(text[i + 1]), Folded(text[i + 2])});
        i = close;
        continue;
      }
    }
    tokens.push_back({false, static_cast<std::uint8_t>(text[i]), 0, 0});
  }
  return tokens;
}

// The nine templates of a record, split at their terminators.
std::array<std::string, kTemplateCount> SplitTemplates(const PrinterRecord& record) {
  std::array<std::string, kTemplateCount> templates;
  std::string_view block = record.templateBlock;
  for (std::string& t : templates) {
    const std::size_t end = block.find(static_cast<char>(kTemplateTerminator));
    t = std::string(block.substr(0, end));
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
  }
  return templates;
}

enum class Match { kYes, kNo, kCut };

// What the placeholders of the templates read so far said.
struct Captured {
  std::optional<int> columns;     // C: dot columns of the line
  std::optional<int> lineBytes;   // W: data bytes of the line or row
  std::optional<bool> lastPlane;  // S: W for the last plane of a row, V before it
};

// The ink colours of a colour dot-matrix printer: black, magenta, cyan, violet, yellow, red,
// green.
constexpr std::array<std::uint32_t, 7> kInkColours = {0x000000, 0xFF00FF, 0x00FFFF, 0x8000FF,
                                                      0xFFFF00, 0xFF0000, 0x00A000};
// Plane colours without a palette in the stream: the PC's sixteen.
constexpr std::array<std::uint32_t, 16> kPcColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

class StreamReader {
 public:
  StreamReader(const std::uint8_t* data, std::size_t size, const PrinterRecord& record,
               PreviewPage& page)
      : data_(data),
        size_(size),
        values_(record.values),
        templates_(SplitTemplates(record)),
        page_(page) {
    BuildInverse();
  }

  // True when the stream was read (whole or cut); false with the reason in error_.
  bool Read() {
    const PrinterValues& r = values_;
    const bool raster = r.pinsPerPass == 1;
    page_.hResolution = r.hResolution;
    page_.vResolution = r.vResolution;
    page_.width = Dots(kAcrossHundredths, r.hResolution);
    page_.height = Dots(kFeedHundredths, r.vResolution);
    // Inks are chosen by number on a colour dot-matrix printer; a page printer's colours are
    // its planes (one plane: ink or paper).
    page_.kind = r.colours > 2 && !raster ? PreviewDots::kInks : PreviewDots::kInk;
    page_.dots.assign(static_cast<std::size_t>(page_.width) * page_.height, 0);

    Captured ignored;
    Match m = Template(kInitTemplate, ignored);
    if (m == Match::kYes) m = Position();
    if (m == Match::kYes) m = Template(kGraphicsBeginTemplate, ignored);
    if (m == Match::kYes) m = raster ? Rows() : Bands();
    if (m == Match::kYes) m = Ending();
    if (m == Match::kNo) return Refuse();
    page_.cut = m == Match::kCut;
    if (!page_.cut && at_ < size_) {
      error_ = std::to_string(size_ - at_) + " bytes follow the end of the page";
      return false;
    }
    if (planes_ > 1) page_.kind = PreviewDots::kPlanes;
    Paint();
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Refuse() {
    if (error_.empty()) error_ = "unexpected bytes at byte " + std::to_string(at_);
    return false;
  }

  void BuildInverse() {
    const PrinterValues& r = values_;
    inverse_.fill(-1);
    doubled_.fill(false);
    const int count = 1 << std::min<int>(r.bitsPerByte, 8);
    // Lower values first: where the transform loses a bit, the byte reads as the paper.
    for (int v = count - 1; v >= 0; --v) {
      const bool plain = r.reverseBits == 0 && r.shiftLeft == 0 && r.orMask == 0 && r.addend == 0 &&
                         r.doubledByte == 0;
      unsigned word = static_cast<unsigned>(v);
      if (!plain) {
        if (r.reverseBits != 0) {
          unsigned reversed = 0;
          for (int bit = 0; bit < 8; ++bit) {
            if (word & (1u << bit)) reversed |= 0x80u >> bit;
          }
          word = reversed;
        }
        word = (word << r.shiftLeft) & 0xFFFF;
        word = ((word | r.orMask) + r.addend) & 0xFFFF;
      }
      const auto byte = static_cast<std::size_t>(word & 0xFF);
      inverse_[byte] = static_cast<std::int16_t>(v);
      doubled_[byte] = !plain && word != 0 && word == r.doubledByte;
    }
  }

  bool Have(std::size_t n) const { return size_ - at_ >= n; }

  // Decimal digits: exactly `exact` of them when given, else as many as there are (1-5).
  Match Digits(std::optional<int> exact, int& value) {
    value = 0;
    int count = 0;
    const int most = exact.value_or(5);
    while (count < most) {
      if (!Have(1)) return Match::kCut;
      if (!IsDigit(data_[at_])) break;
      value = value * 10 + (data_[at_++] - '0');
      ++count;
    }
    if (count == 0 || (exact && count < *exact)) return Match::kNo;
    return Match::kYes;
  }

  // A number sent through the graphics transform (the palette's).
  Match GraphicsDigits(int& value) {
    value = 0;
    int count = 0;
    while (count < 2) {
      if (!Have(1)) return Match::kCut;
      const int v = inverse_[data_[at_]];
      if (v < '0' || v > '9') break;
      value = value * 10 + (v - '0');
      ++at_;
      ++count;
    }
    return count == 0 ? Match::kNo : Match::kYes;
  }

  Match GraphicsLetter(char letter) {
    if (!Have(1)) return Match::kCut;
    if (inverse_[data_[at_]] != letter) return Match::kNo;
    ++at_;
    return Match::kYes;
  }

  Match Literal(std::string_view bytes) {
    for (char c : bytes) {
      if (!Have(1)) return Match::kCut;
      if (data_[at_] != static_cast<std::uint8_t>(c)) return Match::kNo;
      ++at_;
    }
    return Match::kYes;
  }

  // The palette: for each of 16 colours, escape *v with the red, green and blue numbers and A,
  // B, C, then escape *v, the colour's index and I.
  Match Palette() {
    for (int i = 0; i < 16; ++i) {
      std::array<int, 3> rgb{};
      for (int component = 0; component <= 3; ++component) {
        Match m = Literal("\x1B*v");
        int value = 0;
        if (m == Match::kYes) m = GraphicsDigits(value);
        if (m == Match::kYes)
          m = GraphicsLetter(component < 3 ? static_cast<char>('A' + component) : 'I');
        if (m != Match::kYes) return m;
        if (component < 3) rgb[static_cast<std::size_t>(component)] = value;
        if (component == 3 && value != i) return Match::kNo;
      }
      palette_[static_cast<std::size_t>(i)] = rgb;
    }
    hasPalette_ = true;
    return Match::kYes;
  }

  Match Placeholder(const Token& t, std::optional<std::uint8_t> next, Captured& captured) {
    switch (t.value) {
      case 'S': {
        if (!Have(1)) return Match::kCut;
        const std::uint8_t b = data_[at_];
        if (b != 'W' && b != 'V') return Match::kNo;
        ++at_;
        captured.lastPlane = b == 'W';
        return Match::kYes;
      }
      case 'T':
        return Palette();
      case 'Z': {
        // The image configuration: two zeros, the plane count, three eights, six numbers.
        if (!Have(18)) return Match::kCut;
        const std::uint8_t* z = data_ + at_;
        if (z[0] != 0 || z[1] != 0 || z[2] < 1 || z[2] > 4 || z[3] != 8 || z[4] != 8 || z[5] != 8) {
          return Match::kNo;
        }
        at_ += 18;
        return Match::kYes;
      }
      default:
        break;
    }
    int value = 0;
    Match m = Match::kYes;
    switch (t.format) {
      case '0':
      case '>':
      case 'A':
        m = Digits(std::nullopt, value);
        break;
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
        // At least that many digits: more only where a byte other than a digit follows.
        m = Digits(next && !IsDigit(*next) ? std::nullopt : std::optional<int>(t.format - '0'),
                   value);
        break;
      case 'C':
        if (!Have(1)) return Match::kCut;
        value = data_[at_++];
        break;
      case 'L':
        if (!Have(2)) return Match::kCut;
        value = data_[at_] | data_[at_ + 1] << 8;
        at_ += 2;
        break;
      case 'H':
        if (!Have(2)) return Match::kCut;
        value = data_[at_] << 8 | data_[at_ + 1];
        at_ += 2;
        break;
      case 'F':
        while (Have(1) && data_[at_] == '\n') {
          ++at_;
          ++value;
        }
        break;
      default:
        return Match::kYes;  // a format the language does not have sends nothing
    }
    if (m != Match::kYes) return m;
    const unsigned mask = t.format == 'C' ? 0xFFu : 0xFFFFu;
    switch (t.value) {
      case 'C':
        captured.columns = value;
        return Match::kYes;
      case 'W':
        captured.lineBytes = value;
        return Match::kYes;
      case 'H':
      case 'R':
        return static_cast<unsigned>(value) == (values_.hResolution & mask) ? Match::kYes
                                                                            : Match::kNo;
      case 'V':
        return static_cast<unsigned>(value) == (values_.vResolution & mask) ? Match::kYes
                                                                            : Match::kNo;
      case 'U':
        if (value < 1 || value > 4) return Match::kNo;
        planes_ = value;
        return Match::kYes;
      case 'P':
      case 'X':
      case 'Y':
        return Match::kYes;
      default:
        // Any other character stands for its own code.
        return static_cast<unsigned>(value) ==
                       (static_cast<unsigned>(static_cast<unsigned char>(t.value)) & mask)
                   ? Match::kYes
                   : Match::kNo;
    }
  }

  // Matches a template's text at the current byte; on kNo nothing is taken.
  Match Text(std::string_view text, Captured& captured) {
    const std::size_t start = at_;
    const std::vector<Token> tokens = Tokens(text);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const Token& t = tokens[k];
      Match m = Match::kYes;
      if (!t.placeholder) {
        if (!Have(1)) return Match::kCut;
        if (data_[at_] != t.byte) {
          m = Match::kNo;
        } else {
          ++at_;
        }
      } else {
        std::optional<std::uint8_t> next;
        if (k + 1 < tokens.size() && !tokens[k + 1].placeholder) next = tokens[k + 1].byte;
        m = Placeholder(t, next, captured);
      }
      if (m == Match::kNo) at_ = start;
      if (m != Match::kYes) return m;
    }
    return Match::kYes;
  }

  Match Template(int which, Captured& captured) {
    return Text(templates_[static_cast<std::size_t>(which)], captured);
  }

  // The Position template's sub-commands, each sent or not: "N:command||N:command".
  Match Position() {
    const std::string& p = templates_[kPositionTemplate];
    std::size_t i = 0;
    while (true) {
      while (i < p.size() && p[i] == ' ') ++i;
      if (i >= p.size()) return Match::kYes;
      bool numbered = false;
      while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
        numbered = true;
        ++i;
      }
      if (i < p.size() && p[i] == ':') ++i;
      std::size_t end = p.find('|', i);
      if (end == std::string::npos) end = p.size();
      if (numbered) {
        Captured ignored;
        const Match m = Text(std::string_view(p).substr(i, end - i), ignored);
        if (m == Match::kCut) return m;
      }
      if (end + 1 < p.size() && p[end] == '|' && p[end + 1] == '|') {
        i = end + 2;
        continue;
      }
      return Match::kYes;
    }
  }

  // Graphics bytes of one line: count bytes, their bits given to dot(bit index, set).
  template <typename Dot>
  Match GraphicsBytes(int count, Dot dot) {
    const int bits = values_.bitsPerByte;
    int index = 0;
    for (int n = 0; n < count; ++n) {
      if (!Have(1)) return Match::kCut;
      const std::uint8_t b = data_[at_];
      const int v = inverse_[b];
      if (v < 0) {
        error_ = "byte " + std::to_string(at_) + " (" + std::to_string(b) +
                 ") is no graphics byte of this printer";
        return Match::kNo;
      }
      ++at_;
      if (doubled_[b]) {
        if (!Have(1)) return Match::kCut;
        if (data_[at_] != b) return Match::kNo;
        ++at_;
      }
      for (int bit = bits - 1; bit >= 0; --bit) dot(index++, (v >> bit & 1) != 0);
    }
    return Match::kYes;
  }

  void SetDot(int x, int y, std::uint8_t value, bool orPlane) {
    if (x < 0 || y < 0 || x >= page_.width || y >= page_.height) return;
    std::uint8_t& d = page_.dots[static_cast<std::size_t>(y) * page_.width + x];
    d = orPlane ? static_cast<std::uint8_t>(d | value) : value;
  }

  // One band line of the print head: its header, its dot columns, pin by pin from the top.
  Match BandLine(int band, int ink) {
    Captured captured;
    Match m = Template(kLineHeaderTemplate, captured);
    if (m != Match::kYes) return m;
    const int pins = values_.pinsPerPass;
    const int columns = captured.columns.value_or(page_.width);
    if (columns < 0 || columns > page_.width) {
      error_ = "a line of " + std::to_string(columns) + " dots is longer than the page's " +
               std::to_string(page_.width);
      return Match::kNo;
    }
    const int count = columns * pins / values_.bitsPerByte;
    const auto value = static_cast<std::uint8_t>(ink + 1);
    m = GraphicsBytes(count, [&](int index, bool set) {
      if (set) SetDot(index / pins, band * pins + index % pins, value, false);
    });
    if (m == Match::kYes) page_.rowsRead = std::min(page_.height, (band + 1) * pins);
    return m;
  }

  Match Bands() {
    const int pins = values_.pinsPerPass;
    const int bands = (page_.height + pins - 1) / pins;
    const bool colour = values_.colours > 2;
    for (int band = 0; band < bands; ++band) {
      if (!Have(1)) return Match::kCut;
      if (colour) {
        // Each ink: escape, r and its number, the line, a carriage return.
        int passes = 0;
        while (Have(3) && data_[at_] == 27 && data_[at_ + 1] == 'r') {
          const int ink = data_[at_ + 2];
          if (ink > values_.colours - 2) return Match::kNo;
          at_ += 3;
          ++passes;
          Match m = BandLine(band, ink);
          if (m == Match::kYes) m = Literal("\r");
          if (m != Match::kYes) return m;
        }
        if (passes == 0) {
          if (!Have(3)) return Match::kCut;
          if (band == 0) return Match::kNo;
          return Match::kYes;  // fewer bands than the page has: the ending follows
        }
      } else {
        const Match m = BandLine(band, 0);
        if (m == Match::kNo && band > 0 && !templates_[kLineHeaderTemplate].empty()) {
          error_.clear();
          return Match::kYes;
        }
        if (m != Match::kYes) return m;
      }
      Captured ignored;
      const Match m = Template(kLineTrailerTemplate, ignored);
      if (m != Match::kYes) return m;
    }
    return Match::kYes;
  }

  // Raster rows of a page printer: each row one plane after another, eight dots a byte.
  Match Rows() {
    const int longest = (page_.width + 7) / 8 + 3;  // the dump's row buffer
    for (int row = 0; row < page_.height; ++row) {
      for (int plane = 1; plane <= planes_; ++plane) {
        if (!Have(1)) return Match::kCut;
        Captured captured;
        Match m = Template(kLineHeaderTemplate, captured);
        if (m == Match::kNo && row > 0 && plane == 1) return Match::kYes;
        if (m != Match::kYes) return m;
        if (captured.lastPlane && *captured.lastPlane != (plane == planes_)) return Match::kNo;
        int bytes = (page_.width - 1 + 8) / 8;
        if (captured.lineBytes) {
          bytes = *captured.lineBytes;
        } else if (captured.columns) {
          bytes = (*captured.columns - 1 + 8) / 8;
        }
        if (bytes < 0 || bytes > longest) {
          error_ = "a row of " + std::to_string(bytes) + " bytes is longer than the page's " +
                   std::to_string(longest);
          return Match::kNo;
        }
        const bool several = planes_ > 1;
        const auto value = static_cast<std::uint8_t>(several ? 1 << (plane - 1) : 1);
        m = GraphicsBytes(bytes, [&](int index, bool set) {
          if (set) SetDot(index, row, value, several);
        });
        if (m != Match::kYes) return m;
        Captured ignored;
        m = Template(kLineTrailerTemplate, ignored);
        if (m != Match::kYes) return m;
      }
      page_.rowsRead = row + 1;
    }
    return Match::kYes;
  }

  // After the picture: graphics end, form feed, restore and final reset, as a print sends them.
  Match Ending() {
    for (int which :
         {kGraphicsEndTemplate, kFormFeedTemplate, kRestoreTemplate, kFinalResetTemplate}) {
      Captured ignored;
      const Match m = Template(which, ignored);
      if (m != Match::kYes) return m;
    }
    return Match::kYes;
  }

  std::uint32_t PlaneColour(int c) const {
    if (!hasPalette_) return kPcColours[static_cast<std::size_t>(c & 15)];
    const auto& rgb = palette_[static_cast<std::size_t>(c & 15)];
    std::uint32_t colour = 0;
    for (int component : rgb) {
      colour = colour << 8 | static_cast<std::uint32_t>(std::min(255, component * 255 / 90));
    }
    return colour;
  }

  // What each dot value shows: ink black or in its colour, a plane colour of the palette.
  void Paint() {
    page_.dotColours.fill(0xFFFFFF);
    for (std::size_t d = 0; d < page_.dotColours.size(); ++d) {
      switch (page_.kind) {
        case PreviewDots::kInk:
          if (d != 0) page_.dotColours[d] = 0x000000;
          break;
        case PreviewDots::kInks:
          if (d != 0) page_.dotColours[d] = kInkColours[(d - 1) % kInkColours.size()];
          break;
        case PreviewDots::kPlanes:
          page_.dotColours[d] = PlaneColour(static_cast<int>(d));
          break;
        case PreviewDots::kPdf:
          break;
      }
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  PrinterValues values_;
  std::array<std::string, kTemplateCount> templates_;
  PreviewPage& page_;
  std::array<std::int16_t, 256> inverse_{};
  std::array<bool, 256> doubled_{};
  int planes_ = 1;
  bool hasPalette_ = false;
  std::array<std::array<int, 3>, 16> palette_{};
  std::string error_;
};

// The PDF page, rendered by poppler (in the printing module) at the preview's resolution.
bool ReadPdfPage(const std::uint8_t* data, std::size_t size, PreviewPage& page,
                 std::string& error) {
  const PrintModule* module = LoadPrintModule("the PDF preview", error);
  if (module == nullptr) return false;
  PrintPixels picture;
  if (!module->readPdf(data, size, kPdfPreviewResolution, picture, error)) return false;
  page.kind = PreviewDots::kPdf;
  page.width = picture.width;
  page.height = picture.height;
  page.hResolution = page.vResolution = kPdfPreviewResolution;
  page.rowsRead = page.height;
  page.dots.clear();
  page.colours = std::move(picture.pixels);
  return true;
}

std::string ModelName(int printer) {
  std::string name(PrinterCatalogue[static_cast<std::size_t>(printer)]);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

bool ReadPrinterStream(int printer, const std::uint8_t* data, std::size_t size, PreviewPage& page,
                       std::string& error) {
  page = PreviewPage{};
  if (printer < 0 || printer >= kPrinterCount) {
    error = "there is no printer model " + std::to_string(printer);
    return false;
  }
  if (size == 0) {
    error = "the stream is empty";
    return false;
  }
  if (size > kLongestPreviewStream) {
    error = "the stream is longer than any page (" + std::to_string(size) + " bytes)";
    return false;
  }
  if (printer == kPdfPrinterNumber) return ReadPdfPage(data, size, page, error);
  StreamReader reader(data, size, PrinterTable()[static_cast<std::size_t>(printer)], page);
  if (reader.Read()) return true;
  error = "the stream is not the " + ModelName(printer) + "'s language: " + reader.Error();
  page = PreviewPage{};
  return false;
}

bool EncodePreviewPng(const PreviewPage& page, std::vector<std::uint8_t>& png, std::string& error) {
  png.clear();
  if (page.width <= 0 || page.height <= 0) {
    error = "the page is empty";
    return false;
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(page.width) * page.height * 3);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const std::uint32_t colour = page.Colour(x, y);
      rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
      rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
      rgb.push_back(static_cast<std::uint8_t>(colour));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(page.width);
  image.height = static_cast<png_uint_32>(page.height);
  image.format = PNG_FORMAT_RGB;
  // Asked once for the size, then written.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) != 0) {
      png.resize(size);
      return true;
    }
  }
  error = image.message[0] != '\0' ? image.message : "the page cannot be made a PNG";
  png_image_free(&image);
  png.clear();
  return false;
}

}  // namespace marshwick
