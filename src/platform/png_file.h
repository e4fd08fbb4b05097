// The graphics framebuffer as a PNG file, in the colours the adapter shows (a palette image),
// and a reader that gives any PNG file back as RGB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace marshwick::platform {

// How hard the picture is compressed: kSmall for files people keep (zlib level 6 with row
// filters, libpng's default), kFast for pictures written often and read back by programs, such
// as the frames of a scripted session (level 3 without filters: about half the time, a third
// larger).
enum class PngCompression { kSmall, kFast };

// Writes the picture to path; false with a message in error when it cannot.
[[nodiscard]] bool WritePng(const Graphics& graphics, const std::string& path, std::string& error,
                            PngCompression compression = PngCompression::kSmall);

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The picture as the bytes of a PNG file; false with a message in error when it cannot.
bool EncodePng(const Graphics& graphics, std::vector<std::uint8_t>& bytes, std::string& error,
               PngCompression compression = PngCompression::kSmall);

// Reads a PNG file; false with a message in error when it cannot.
[[nodiscard]] bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace marshwick::platform
