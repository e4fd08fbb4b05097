// Build-time generator of the graphics library's font data.
//
//   embed_fonts OUTPUT.cpp FONT_8x8.psf.gz FONT_8x16.psf.gz TRIPLEX.jhf SANS_SERIF.jhf SMALL.jhf
//
// Reads an 8 x 8 and an 8 x 16 console font (PSF 1 or 2, gzip-compressed, with a Unicode
// table) and maps every code page 437 byte to its glyph through the Unicode table. The few
// characters that Debian's console fonts lack get a close substitute or a small bitmap of our
// own (drawn for 8 lines, doubled for 16). The 8 x 16 font is the text mode's; its lines,
// shades, blocks and pointers are drawn from their geometry.
// Reads three Hershey fonts in the .jhf format (95 glyphs for the printable ASCII bytes, in
// order) and writes their strokes. The output is a C++ source defining the tables declared
// in platform/graphics_fonts.h, so that the program needs no font files at run time.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using marshwick::platform::Cp437ToUnicode;

bool Fail(const std::string& message) {
  std::fprintf(stderr, "embed_fonts: %s\n", message.c_str());
  return false;
}

bool ReadGzip(const std::string& path, std::vector<std::uint8_t>& data) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return Fail("cannot open " + path);
  std::array<std::uint8_t, 8192> buffer{};
  int got = 0;
  while ((got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  }
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) return Fail("cannot decompress " + path);
  return true;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[i]; advances i.
char32_t NextUtf8(const std::vector<std::uint8_t>& d, std::size_t& i) {
  return marshwick::platform::NextUtf8(
      std::string_view(reinterpret_cast<const char*>(d.data()), d.size()), i);
}

using Glyph = std::vector<std::uint8_t>;  // one byte per row, bit 7 leftmost

struct ConsoleFont {
  std::size_t height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> byCode;  // first glyph that shows a character
};

// Parses a PSF font of 8-pixel-wide glyphs of the given height.
bool ParsePsf(const std::vector<std::uint8_t>& d, std::size_t height, ConsoleFont& font) {
  font.height = height;
  const std::string size = "8 x " + std::to_string(height);
  std::size_t glyphCount = 0;
  std::size_t glyphBytes = 0;
  std::size_t offset = 0;
  bool psf2 = false;
  bool hasTable = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    glyphCount = (d[2] & 1) != 0 ? 512 : 256;
    hasTable = (d[2] & 6) != 0;
    glyphBytes = d[3];
    offset = 4;
    if (glyphBytes != height) return Fail("the console font is not " + size);
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    offset = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    glyphCount = Le32(d, 16);
    glyphBytes = Le32(d, 20);
    if (Le32(d, 24) != height || Le32(d, 28) != 8) return Fail("the console font is not " + size);
  } else {
    return Fail("not a PSF console font");
  }
  if (!hasTable) return Fail("the console font has no Unicode table");
  if (d.size() < offset + glyphCount * glyphBytes) return Fail("the console font is cut short");
  for (std::size_t g = 0; g < glyphCount; ++g) {
    const auto start = d.begin() + static_cast<std::ptrdiff_t>(offset + g * glyphBytes);
    font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(height));
  }
  // The Unicode table: per glyph, single characters, then optional sequences, then a
  // terminator. Only the single characters are of use here.
  std::size_t i = offset + glyphCount * glyphBytes;
  std::size_t glyph = 0;
  bool inSequence = false;
  while (glyph < glyphCount && i < d.size()) {
    char32_t code = 0;
    bool terminator = false;
    bool sequenceStart = false;
    if (psf2) {
      if (d[i] == 0xFF) {
        terminator = true;
        ++i;
      } else if (d[i] == 0xFE) {
        sequenceStart = true;
        ++i;
      } else {
        code = NextUtf8(d, i);
      }
    } else {
      if (i + 1 >= d.size()) break;
      const unsigned v = d[i] | d[i + 1] << 8;
      i += 2;
      terminator = v == 0xFFFF;
      sequenceStart = v == 0xFFFE;
      code = v;
    }
    if (terminator) {
      ++glyph;
      inSequence = false;
    } else if (sequenceStart) {
      inSequence = true;
    } else if (!inSequence) {
      font.byCode.emplace(code, glyph);
    }
  }
  return true;
}

Glyph Mirrored(Glyph rows) {
  for (auto& row : rows) {
    std::uint8_t m = 0;
    for (int b = 0; b < 8; ++b) {
      if ((row >> b & 1) != 0) m = static_cast<std::uint8_t>(m | 0x80 >> b);
    }
    row = m;
  }
  return rows;
}

// Characters of code page 437 missing from the 8-line console fonts, drawn by us.
std::optional<std::array<std::uint8_t, 8>> OwnGlyph8(char32_t code) {
  switch (code) {
    case 0x20A7:  // peseta sign: "Pt"
      return std::array<std::uint8_t, 8>{0xE0, 0x94, 0x9E, 0xE4, 0x84, 0x85, 0x82, 0x00};
    case 0x221E:  // infinity
      return std::array<std::uint8_t, 8>{0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00};
    case 0x2229:  // intersection
      return std::array<std::uint8_t, 8>{0x00, 0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x00};
    case 0x2261:  // identical to
      return std::array<std::uint8_t, 8>{0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00};
    default:
      return std::nullopt;
  }
}

// Our own glyph at the font's height: each of the 8 rows drawn height / 8 times.
std::optional<Glyph> OwnGlyph(char32_t code, std::size_t height) {
  const auto rows = OwnGlyph8(code);
  if (!rows) return std::nullopt;
  Glyph glyph;
  for (std::size_t r = 0; r < height; ++r) glyph.push_back((*rows)[r * 8 / height]);
  return glyph;
}

// With a coarser map at hand, the characters that the font lacks take their glyph from it,
// each row repeated (Debian's 16-line fonts lack the card suits, the half blocks and more).
bool MapCp437(const ConsoleFont& font, std::array<Glyph, 256>& out,
              const std::array<Glyph, 256>* coarser = nullptr) {
  auto find = [&](char32_t code) -> const Glyph* {
    const auto found = font.byCode.find(code);
    return found == font.byCode.end() ? nullptr : &font.glyphs[found->second];
  };
  for (int b = 0; b < 256; ++b) {
    const char32_t code = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    if (const auto* glyph = find(code)) {
      out[b] = *glyph;
      continue;
    }
    if (coarser != nullptr && !(*coarser)[b].empty()) {
      const Glyph& rows = (*coarser)[b];
      out[b].clear();
      for (std::size_t r = 0; r < font.height; ++r) {
        out[b].push_back(rows[r * rows.size() / font.height]);
      }
      continue;
    }
    if (auto own = OwnGlyph(code, font.height)) {
      out[b] = *own;
      continue;
    }
    // Close substitutes: the pointers by the triangles, the reversed not sign by the
    // mirrored not sign.
    const Glyph* substitute = nullptr;
    bool mirror = false;
    if (code == 0x25BA) substitute = find(0x25B6);
    if (code == 0x25C4) substitute = find(0x25C0);
    if (code == 0x2310) {
      substitute = find(0x00AC);
      mirror = true;
    }
    if (substitute == nullptr) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      return Fail("the " + std::to_string(font.height) + "-line console font has no glyph for " +
                  hex);
    }
    out[b] = mirror ? Mirrored(*substitute) : *substitute;
  }
  return true;
}

// The text mode's line, block and pointer glyphs, drawn from their geometry on the 8 x 16
// cell: the console font has single lines only (its double lines are single ones under
// another name), no shade of three quarters and no half blocks, and its pointers are
// arrows. Single lines are two columns wide (3-4) and one row high (7), as the font draws
// them; a double line is two such lines on either side of where the single one runs
// (columns 1-2 and 5-6, rows 6 and 8).
class CellPainter {
 public:
  explicit CellPainter(Glyph& glyph) : glyph_(glyph) { glyph_.assign(16, 0); }
  // Sets rows top..bottom of columns left..right (inclusive).
  void Fill(int top, int bottom, int left, int right) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        glyph_[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> column);
      }
    }
  }

 private:
  Glyph& glyph_;
};

// A box-drawing character: the weight of its arm up, down, left and right (0 none, 1 single,
// 2 double).
struct BoxArms {
  int up, down, left, right;
};

void DrawBox(const BoxArms& arms, Glyph& glyph) {
  CellPainter paint(glyph);
  const bool u = arms.up != 0, d = arms.down != 0, l = arms.left != 0, r = arms.right != 0;
  const int vertical = std::max(arms.up, arms.down);
  const int horizontal = std::max(arms.left, arms.right);
  if (vertical <= 1 && horizontal <= 1) {
    if (u) paint.Fill(0, 7, 3, 4);
    if (d) paint.Fill(7, 15, 3, 4);
    if (l) paint.Fill(7, 7, 0, 4);
    if (r) paint.Fill(7, 7, 3, 7);
  } else if (vertical == 1) {
    // A single vertical meets double horizontals: it stops at the near one where they run
    // through, and reaches both where they turn.
    const bool through = l && r;
    if (l) paint.Fill(6, 6, 0, 4), paint.Fill(8, 8, 0, 4);
    if (r) paint.Fill(6, 6, 3, 7), paint.Fill(8, 8, 3, 7);
    if (u) paint.Fill(0, through && !d ? 6 : 8, 3, 4);
    if (d) paint.Fill(through && !u ? 8 : 6, 15, 3, 4);
  } else if (horizontal == 1) {
    // The same turned: a single horizontal meets double verticals.
    const bool through = u && d;
    if (u) paint.Fill(0, 7, 1, 2), paint.Fill(0, 7, 5, 6);
    if (d) paint.Fill(7, 15, 1, 2), paint.Fill(7, 15, 5, 6);
    if (l) paint.Fill(7, 7, 0, through && !r ? 1 : 6);
    if (r) paint.Fill(7, 7, through && !l ? 6 : 1, 7);
  } else {
    // Double lines throughout: each pair of arms that meet turns into each other, the inner
    // lines at the inner corner, the outer ones around it; a line with nothing across its
    // way runs on.
    if (u) {
      paint.Fill(0, l ? 6 : (d ? 15 : 8), 1, 2);
      paint.Fill(0, r ? 6 : (d ? 15 : 8), 5, 6);
    }
    if (d) {
      paint.Fill(l ? 8 : (u ? 0 : 6), 15, 1, 2);
      paint.Fill(r ? 8 : (u ? 0 : 6), 15, 5, 6);
    }
    if (l) {
      paint.Fill(6, 6, 0, u ? 2 : (r ? 7 : 6));
      paint.Fill(8, 8, 0, d ? 2 : (r ? 7 : 6));
    }
    if (r) {
      paint.Fill(6, 6, u ? 5 : (l ? 0 : 1), 7);
      paint.Fill(8, 8, d ? 5 : (l ? 0 : 1), 7);
    }
  }
}

// The box-drawing characters of code page 437, 0xB3 to 0xDA.
constexpr BoxArms kBoxArms[] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0},
    {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
};
constexpr int kFirstBoxChar = 0xB3;

// Replaces the 16-line glyphs of the lines, the shades, the blocks and the four pointers.
void DrawGeometricGlyphs(std::array<Glyph, 256>& glyphs) {
  for (int i = 0; i < static_cast<int>(std::size(kBoxArms)); ++i) {
    DrawBox(kBoxArms[i], glyphs[static_cast<std::size_t>(kFirstBoxChar + i)]);
  }
  // Light, medium and dark shade: a quarter, a half and three quarters of the pixels.
  const std::uint8_t shades[3][2] = {{0x88, 0x22}, {0xAA, 0x55}, {0x77, 0xDD}};
  for (int s = 0; s < 3; ++s) {
    Glyph& glyph = glyphs[static_cast<std::size_t>(0xB0 + s)];
    glyph.assign(16, 0);
    for (int row = 0; row < 16; ++row) glyph[static_cast<std::size_t>(row)] = shades[s][row % 2];
  }
  const auto block = [&](int byte, int top, int bottom, int left, int right) {
    CellPainter(glyphs[static_cast<std::size_t>(byte)]).Fill(top, bottom, left, right);
  };
  block(0xDB, 0, 15, 0, 7);  // full block
  block(0xDC, 8, 15, 0, 7);  // lower half
  block(0xDD, 0, 15, 0, 3);  // left half
  block(0xDE, 0, 15, 4, 7);  // right half
  block(0xDF, 0, 7, 0, 7);   // upper half
  // The pointers: solid triangles, 7 pixels across the way they point and 11 or 8 along.
  CellPainter right(glyphs[0x10]);
  CellPainter left(glyphs[0x11]);
  for (int row = 2; row <= 12; ++row) {
    const int reach = 6 - std::abs(row - 7);
    right.Fill(row, row, 0, reach);
    left.Fill(row, row, 6 - reach, 6);
  }
  CellPainter up(glyphs[0x1E]);
  CellPainter down(glyphs[0x1F]);
  for (int i = 0; i < 8; ++i) {
    const int half = i / 2;
    up.Fill(4 + i, 4 + i, 3 - half, 3 + half);
    down.Fill(11 - i, 11 - i, 3 - half, 3 + half);
  }
}

struct HersheyFont {
  struct Glyph {
    int left = 0;
    int right = 0;
    std::vector<std::pair<int, int>> points;  // x == -128 lifts the pen
  };
  std::vector<Glyph> glyphs;
};

// A .jhf glyph: 5 columns of number, 3 of vertex count, then the vertices as pairs of
// characters offset from 'R'; the first pair is the left and right extent, " R" lifts the
// pen. Long glyphs may continue on following lines.
bool ParseJhf(const std::string& path, HersheyFont& font) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail("cannot open " + path);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 10) return Fail("bad glyph line in " + path);
    int count = 0;
    try {
      count = std::stoi(line.substr(5, 3));
    } catch (...) {
      return Fail("bad vertex count in " + path);
    }
    std::string data = line.substr(8);
    while (data.size() < static_cast<std::size_t>(count) * 2 && std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      data += line;
    }
    if (data.size() < static_cast<std::size_t>(count) * 2 || count < 1) {
      return Fail("glyph cut short in " + path);
    }
    HersheyFont::Glyph glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    for (int v = 1; v < count; ++v) {
      const char cx = data[2 * v];
      const char cy = data[2 * v + 1];
      if (cx == ' ' && cy == 'R') {
        glyph.points.emplace_back(-128, 0);
      } else {
        glyph.points.emplace_back(cx - 'R', cy - 'R');
      }
    }
    // A glyph whose right extent is not right of its left one (the triplex J) gets it from
    // its strokes, with as much room on the right as it has on the left.
    if (glyph.right <= glyph.left) {
      int minX = 127;
      int maxX = -127;
      for (const auto& [x, y] : glyph.points) {
        if (x == -128) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
      if (minX <= maxX) glyph.right = maxX + std::max(2, minX - glyph.left);
    }
    font.glyphs.push_back(std::move(glyph));
  }
  if (font.glyphs.size() < 95) return Fail(path + " has fewer than 95 glyphs");
  font.glyphs.resize(95);
  return true;
}

void WriteStrokeFont(std::ostringstream& out, const std::string& name, const HersheyFont& font) {
  out << "constexpr StrokePoint k" << name << "Points[] = {\n";
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t at = 0;
  for (const auto& glyph : font.glyphs) {
    out << "   ";
    for (const auto& [x, y] : glyph.points) out << " {" << x << ", " << y << "},";
    out << "\n";
    ranges.emplace_back(at, glyph.points.size());
    at += glyph.points.size();
  }
  if (at == 0) out << "    {kPenUp, 0},\n";
  out << "};\n";
  out << "constexpr StrokeGlyph k" << name << "Glyphs[kStrokeChars] = {\n";
  for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
    out << "    {" << font.glyphs[g].left << ", " << font.glyphs[g].right << ", " << ranges[g].first
        << ", " << ranges[g].second << "},\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: embed_fonts OUTPUT.cpp FONT_8x8.psf.gz FONT_8x16.psf.gz TRIPLEX.jhf "
                 "SANS_SERIF.jhf SMALL.jhf\n");
    return 2;
  }
  std::array<Glyph, 256> bitmap8{};
  std::array<Glyph, 256> bitmap16{};
  std::vector<std::uint8_t> psf8;
  std::vector<std::uint8_t> psf16;
  ConsoleFont console8;
  ConsoleFont console16;
  if (!ReadGzip(argv[2], psf8) || !ParsePsf(psf8, 8, console8) || !MapCp437(console8, bitmap8) ||
      !ReadGzip(argv[3], psf16) || !ParsePsf(psf16, 16, console16) ||
      !MapCp437(console16, bitmap16, &bitmap8)) {
    return 1;
  }
  DrawGeometricGlyphs(bitmap16);
  HersheyFont triplex;
  HersheyFont sans;
  HersheyFont small;
  if (!ParseJhf(argv[4], triplex) || !ParseJhf(argv[5], sans) || !ParseJhf(argv[6], small)) {
    return 1;
  }

  std::ostringstream out;
  out << "// Generated by tools/embed_fonts.cpp from " << argv[2] << ", " << argv[3] << ", "
      << argv[4] << ", " << argv[5] << " and " << argv[6] << ". Do not edit.\n"
      << "#include \"platform/graphics_fonts.h\"\n\n"
      << "namespace marshwick::platform::fonts {\n\n";
  auto writeBitmap = [&](const char* declaration, const std::array<Glyph, 256>& bitmap) {
    out << declaration << " = {{\n";
    for (const auto& rows : bitmap) {
      out << "    {";
      for (std::size_t r = 0; r < rows.size(); ++r) {
        out << (r ? ", " : "") << static_cast<int>(rows[r]);
      }
      out << "},\n";
    }
    out << "}};\n\n";
  };
  writeBitmap("const std::array<BitmapGlyph, 256> kBitmap8x8", bitmap8);
  writeBitmap("const std::array<TextGlyph, 256> kText8x16", bitmap16);
  out << "namespace {\n";
  WriteStrokeFont(out, "Triplex", triplex);
  WriteStrokeFont(out, "SansSerif", sans);
  WriteStrokeFont(out, "Small", small);
  out << "}  // namespace\n\n"
      << "const StrokeFontData kTriplexData = {kTriplexGlyphs, kTriplexPoints};\n"
      << "const StrokeFontData kSansSerifData = {kSansSerifGlyphs, kSansSerifPoints};\n"
      << "const StrokeFontData kSmallData = {kSmallGlyphs, kSmallPoints};\n\n"
      << "}  // namespace marshwick::platform::fonts\n";

  // Written only when it changed, so that an unchanged font does not rebuild the library.
  const std::string text = out.str();
  {
    std::ifstream old(argv[1], std::ios::binary);
    std::ostringstream oldText;
    oldText << old.rdbuf();
    if (old && oldText.str() == text) return 0;
  }
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "embed_fonts: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
