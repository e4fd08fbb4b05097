#include "platform/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_descriptor.h"
#include "platform/file_replacement.h"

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

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  return platform::WriteAll(fd, bytes.data(), bytes.size());
}

// The file's folder and its name there, through a symbolic link to where it points.
struct Place {
  std::string folder;
  std::string name;
};

Place PlaceOf(const std::string& path) {
  std::string target = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return {".", target};
  return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes bytes to what path is (a device, a FIFO with a reader), as it is. Opened without
// waiting, so that a FIFO nobody reads is refused at once.
bool WriteAsItIs(const std::string& path, const struct stat& info,
                 const std::vector<std::uint8_t>& bytes, std::string& reason) {
  if (S_ISDIR(info.st_mode)) {
    reason = "it is a folder";
    return false;
  }
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    reason = errno == ENXIO && S_ISFIFO(info.st_mode) ? "it is a FIFO that nobody reads"
             : errno == ENXIO                         ? "it is a device that is not there"
                                                      : std::strerror(errno);
    return false;
  }
  // The reader is there: from now on the writes wait for it as for any pipe.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  bool ok = WriteAll(fd.Get(), bytes);
  if (!ok) reason = std::strerror(errno);
  if (!fd.Close() && ok) {
    reason = std::strerror(errno);
    ok = false;
  }
  return ok;
}

// Writes bytes over the plain file at path, from its start, the rest cut off.
bool WriteInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  std::string& reason) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd.Get(), bytes);
  if (!ok) reason = std::strerror(errno);
  if (!fd.Close() && ok) {
    reason = std::strerror(errno);
    ok = false;
  }
  return ok;
}

// Writes bytes as a new file that becomes the file at place (replacing it, or taking a free
// name) only once it is whole. folderTakesNoFile is set when the folder takes no new file.
bool WriteReplacing(const Place& place, mode_t mode, bool replace,
                    const std::vector<std::uint8_t>& bytes, std::string& reason,
                    bool& folderTakesNoFile) {
  folderTakesNoFile = false;
  const FileDescriptor folder(::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = false;
  {
    ReplacementFile file(folder.Get(), place.name, mode);
    if (!file.Valid()) {
      const int error = file.Error();
      folderTakesNoFile = error == EACCES || error == EPERM || error == EROFS;
      reason = std::strerror(error);
    } else if (!WriteAll(file.Descriptor(), bytes)) {
      reason = std::strerror(errno);
    } else if (!file.Commit(replace)) {
      reason = std::strerror(file.Error());
    } else {
      ok = true;
    }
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
  // through a new file renamed over it once it is whole, a device or FIFO is written as it
  // is, a new file appears only whole, and an interrupted write leaves nothing of its own.
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(graphics, bytes, error, compression)) return false;
  std::string reason;
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  const int lookError = errno;
  struct stat link {};
  const bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  bool folderTakesNoFile = false;
  if (exists && S_ISREG(info.st_mode)) {
    if (WriteReplacing(PlaceOf(path), info.st_mode & 07777, true, bytes, reason,
                       folderTakesNoFile)) {
      return true;
    }
    // A folder that takes no new file: the file itself is written.
    if (folderTakesNoFile && WriteInPlace(path, bytes, reason)) return true;
  } else if (!exists && lookError == ENOENT && isLink) {
    // A link to a file that is not there yet: the file it names is made, as a print file is.
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    const std::string named = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
    Place place;
    const std::size_t slash = named.rfind('/');
    const std::size_t pathSlash = path.rfind('/');
    const std::string base = pathSlash == std::string::npos ? "" : path.substr(0, pathSlash + 1);
    if (slash == std::string::npos) {
      place = {base.empty() ? "." : base, named};
    } else {
      const std::string folder = slash == 0 ? "/" : named.substr(0, slash);
      place = {named[0] == '/' ? folder : base + folder, named.substr(slash + 1)};
    }
    if (WriteReplacing(place, NewFileMode(), false, bytes, reason, folderTakesNoFile)) {
      return true;
    }
    reason = "it is a symbolic link to " + named + ", which cannot be made: " + reason;
  } else if (!exists && lookError == ENOENT) {
    if (WriteReplacing(PlaceOf(path), NewFileMode(), false, bytes, reason, folderTakesNoFile)) {
      return true;
    }
  } else if (!exists) {
    reason = std::strerror(lookError);
  } else if (WriteAsItIs(path, info, bytes, reason)) {
    return true;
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
