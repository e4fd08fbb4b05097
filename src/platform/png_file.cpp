#include "platform/png_file.h"

#include <png.h>

#include <cstring>

namespace marshwick::platform {

namespace {
// Frees what libpng's simplified interface holds, on every way out.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }

 private:
  png_image image_;
};
}  // namespace

namespace {

// The picture's description and palette for libpng's simplified writer.
struct PngPicture {
  std::vector<png_byte> colourMap;
};

void Describe(const Graphics& graphics, PngImage& image, PngPicture& picture) {
  const int colours = graphics.MaxColour() + 1;
  // The palette, as the adapter shows its pixel values.
  for (int value = 0; value < colours; ++value) {
    const std::uint32_t rgb = graphics.ShownColour(value);
    picture.colourMap.push_back(static_cast<png_byte>(rgb >> 16));
    picture.colourMap.push_back(static_cast<png_byte>(rgb >> 8));
    picture.colourMap.push_back(static_cast<png_byte>(rgb));
  }
  image->width = static_cast<png_uint_32>(graphics.Width());
  image->height = static_cast<png_uint_32>(graphics.Height());
  image->format = PNG_FORMAT_RGB_COLORMAP;
  image->colormap_entries = static_cast<png_uint_32>(colours);
}

}  // namespace

bool EncodePng(const Graphics& graphics, std::vector<std::uint8_t>& bytes, std::string& error) {
  PngImage image;
  PngPicture picture;
  Describe(graphics, image, picture);
  const std::vector<std::uint8_t>& pixels = graphics.Pixels();
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(image.get(), nullptr, &size, 0, pixels.data(), graphics.Width(),
                                picture.colourMap.data()) == 0) {
    error = std::string("cannot encode the picture: ") + image->message;
    return false;
  }
  bytes.resize(size);
  if (png_image_write_to_memory(image.get(), bytes.data(), &size, 0, pixels.data(),
                                graphics.Width(), picture.colourMap.data()) == 0) {
    error = std::string("cannot encode the picture: ") + image->message;
    return false;
  }
  bytes.resize(size);
  return true;
}

bool WritePng(const Graphics& graphics, const std::string& path, std::string& error) {
  const int colours = graphics.MaxColour() + 1;
  // The palette, as the adapter shows its pixel values.
  std::vector<png_byte> colourMap;
  for (int value = 0; value < colours; ++value) {
    const std::uint32_t rgb = graphics.ShownColour(value);
    colourMap.push_back(static_cast<png_byte>(rgb >> 16));
    colourMap.push_back(static_cast<png_byte>(rgb >> 8));
    colourMap.push_back(static_cast<png_byte>(rgb));
  }
  PngImage image;
  image->width = static_cast<png_uint_32>(graphics.Width());
  image->height = static_cast<png_uint_32>(graphics.Height());
  image->format = PNG_FORMAT_RGB_COLORMAP;
  image->colormap_entries = static_cast<png_uint_32>(colours);
  const std::vector<std::uint8_t>& pixels = graphics.Pixels();
  if (png_image_write_to_file(image.get(), path.c_str(), 0, pixels.data(), graphics.Width(),
                              colourMap.data()) == 0) {
    error = "cannot write " + path + ": " + image->message;
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, RgbImage& result, std::string& error) {
  PngImage image;
  if (png_image_begin_read_from_file(image.get(), path.c_str()) == 0) {
    error = "cannot read " + path + ": " + image->message;
    return false;
  }
  image->format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(*image.get()));
  if (png_image_finish_read(image.get(), nullptr, rgb.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + ": " + image->message;
    return false;
  }
  result.width = static_cast<int>(image->width);
  result.height = static_cast<int>(image->height);
  result.pixels.resize(static_cast<std::size_t>(result.width) *
                       static_cast<std::size_t>(result.height));
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    result.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                       static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  }
  return true;
}

}  // namespace marshwick::platform
