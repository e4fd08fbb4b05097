/*
 * Turns the bytes meant for a printer into a PNG picture of the page. The command checks its
 * options, reads the stream into memory and hands it to WriteStreamPreview, which decodes the
 * page, encodes it and writes it to a file or to the output stream. The steps share one error
 * string: the first to return false has put its message there, and the command fails with it. A
 * page from a stream that ends early still counts as a success and is reported through a note.
 */
#include "cli/preview_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/command_line.h"
#include "cli/print_command.h"
#include "platform/ports.h"

namespace marshwick::cli {

namespace {

// Reads a stream file, or standard input for -, up to one byte more than the preview takes.
bool ReadStream(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> chunk(1 << 16);
  bool ok = true;
  // The size is tested before each read, so an overlong stream ends up past the limit by at most
  // one 65536-byte chunk: memory use stays bounded, yet the caller can still see that the limit
  // was passed.
  while (bytes.size() <= kLongestPreviewStream) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    // A signal can interrupt the read before a byte arrives; that is no failure, so the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  // Standard input was not opened here, so it is left open.
  if (!standardInput) ::close(fd);
  return ok;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  // Cleared so that an open that fails without setting errno is reported as EIO and not with a
  // code left by some earlier call.
  errno = 0;
  platform::OutputPort file = platform::OutputPort::Open(path, platform::PortKind::kNamedFile);
  if (!file.IsOpen()) {
    error = "cannot create " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  if (file.Write(bytes.data(), bytes.size()) != bytes.size()) {
    error = "cannot write " + path;
    return false;
  }
  file.Close();
  return true;
}

}  // namespace

bool WriteStreamPreview(int printer, const std::vector<std::uint8_t>& stream,
                        const std::string& path, std::ostream& out, std::string& note,
                        std::string& error) {
  PreviewPage page;
  // Decoding and encoding both come before any output, so a stream that fails either one leaves an
  // existing file at path as it was.
  if (!ReadPrinterStream(printer, stream.data(), stream.size(), page, error)) return false;
  if (page.cut) {
    note = "the stream ends early, after " + std::to_string(page.rowsRead) + " of " +
           std::to_string(page.height) + " dot rows; the page shows what it holds";
  }
  std::vector<std::uint8_t> png;
  if (!EncodePreviewPng(page, png, error)) {
    error = "cannot encode the page: " + error;
    return false;
  }
  if (path == "-") {
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return true;
  }
  return WriteFile(path, png, error);
}

int RunPreviewCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("preview",
                   "The page that a printer model's byte stream prints (a print file saved\n"
                   "earlier, say), read from the stream itself at the model's dot resolution,\n"
                   "as a PNG picture: one pixel for each printer dot.",
                   "--printer N --png FILE STREAM");
  std::string printer, png, stream;
  line.AddValue("--printer", printer, "N", "the printer model the stream is for, 0-124");
  line.AddValue("--png", png, "FILE", "the page's picture; - for standard output");
  line.App().add_option("STREAM", stream, "the printer's byte stream; - for standard input");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int number = -1;
  if (!line.Given("--printer")) return line.Fail(err, "--printer N is required");
  if (!ParsePrinterNumber(printer, number, error)) return line.Fail(err, error);
  if (!line.Given("--png") || png.empty()) return line.Fail(err, "--png FILE is required");
  if (stream.empty()) return line.Fail(err, "the STREAM to read is required");
  std::vector<std::uint8_t> bytes;
  if (!ReadStream(stream, bytes, error)) return line.Fail(err, error);
  std::string note;
  if (!WriteStreamPreview(number, bytes, png, out, note, error)) return line.Fail(err, error);
  // Goes to err because out may be carrying the PNG; the exit status stays 0.
  if (!note.empty()) err << "marshwick preview: " << note << '\n';
  return 0;
}

}  // namespace marshwick::cli
