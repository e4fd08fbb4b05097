#include "platform/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Describes the picture to libpng and gives its palette, as the adapter shows its pixel
// values.
std::vector<png_byte> Describe(const Graphics& graphics, PngCompression compression,
                               PngImage& image) {
  const int colours = graphics.MaxColour() + 1;
  std::vector<png_byte> colourMap;
  for (int value = 0; value < colours; ++value) {
    const std::uint32_t rgb = graphics.ShownColour(value);
    colourMap.push_back(static_cast<png_byte>(rgb >> 16));
    colourMap.push_back(static_cast<png_byte>(rgb >> 8));
    colourMap.push_back(static_cast<png_byte>(rgb));
  }
  image->width = static_cast<png_uint_32>(graphics.Width());
  image->height = static_cast<png_uint_32>(graphics.Height());
  image->format = PNG_FORMAT_RGB_COLORMAP;
  image->colormap_entries = static_cast<png_uint_32>(colours);
  // libpng's fast writing: zlib level 3 and no row filters instead of level 6 with them.
  if (compression == PngCompression::kFast) image->flags |= PNG_IMAGE_FLAG_FAST;
  return colourMap;
}

// Encodes the picture onto an open stream; false with libpng's message in error.
bool EncodePngToStream(const Graphics& graphics, PngCompression compression, std::FILE* stream,
                       std::string& error) {
  PngImage image;
  const std::vector<png_byte> colourMap = Describe(graphics, compression, image);
  const std::vector<std::uint8_t>& pixels = graphics.Pixels();
  if (png_image_write_to_stdio(image.get(), stream, 0, pixels.data(), graphics.Width(),
                               colourMap.data()) == 0) {
    error = image->message;
    return false;
  }
  return true;
}

// Writes the picture to an open descriptor (taken over and closed): encoded, flushed and
// closed, each step checked.
bool WriteToDescriptor(const Graphics& graphics, PngCompression compression, int fd,
                       std::string& error) {
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  errno = 0;
  bool ok = EncodePngToStream(graphics, compression, stream, error);
  if (ok && (std::fflush(stream) != 0 || std::ferror(stream) != 0)) {
    error = std::strerror(errno != 0 ? errno : EIO);
    ok = false;
  }
  if (std::fclose(stream) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool EncodePng(const Graphics& graphics, std::vector<std::uint8_t>& bytes, std::string& error,
               PngCompression compression) {
  PngImage image;
  const std::vector<png_byte> colourMap = Describe(graphics, compression, image);
  const std::vector<std::uint8_t>& pixels = graphics.Pixels();
  // Compressed once, into room for the largest file the picture can make.
  bytes.resize(PNG_IMAGE_PNG_SIZE_MAX(*image.get()));
  png_alloc_size_t size = bytes.size();
  if (png_image_write_to_memory(image.get(), bytes.data(), &size, 0, pixels.data(),
                                graphics.Width(), colourMap.data()) != 0) {
    bytes.resize(size);
    return true;
  }
  bytes.clear();
  error = std::string("cannot encode the picture: ") + image->message;
  return false;
}

bool WritePng(const Graphics& graphics, const std::string& path, std::string& error,
              PngCompression compression) {
  // Nothing at path is ever removed unless this call made it: a plain file is replaced
  // through a new file renamed over it, a device or FIFO is written as it is, and a new file
  // that could not be finished is removed.
  std::string reason;
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  const int lookError = errno;
  if (exists && S_ISREG(info.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    const std::string target = resolved != nullptr ? resolved : path;
    std::free(resolved);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::fchmod(fd, info.st_mode & 07777);
      if (WriteToDescriptor(graphics, compression, fd, reason) &&
          std::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
      }
      if (reason.empty()) reason = std::strerror(errno);
      ::unlink(temporary.c_str());
      error = "cannot write " + path + ": " + reason;
      return false;
    }
    // A folder that takes no new file: the file itself is written.
    const int direct = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (direct >= 0 && WriteToDescriptor(graphics, compression, direct, reason)) return true;
    if (direct < 0) reason = std::strerror(errno);
  } else if (!exists && lookError == ENOENT) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (WriteToDescriptor(graphics, compression, fd, reason)) return true;
      ::unlink(path.c_str());  // made by this call
    } else {
      reason = std::strerror(errno);
    }
  } else if (!exists) {
    reason = std::strerror(lookError);
  } else {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && WriteToDescriptor(graphics, compression, fd, reason)) return true;
    if (fd < 0) reason = std::strerror(errno);
  }
  error = "cannot write " + path + ": " + reason;
  return false;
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
