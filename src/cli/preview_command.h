// marshwick preview: the page that a printer model's saved stream prints, as a PNG picture.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "printing/stream_preview.h"

namespace marshwick::cli {

// marshwick preview --printer N --png FILE STREAM
int RunPreviewCommand(Arguments args, std::ostream& out, std::ostream& err);

// Reads the stream of the model and writes its page to path (- for out). A cut stream is
// written too, with a note in note. False with a message in error.
[[nodiscard]] bool WriteStreamPreview(int printer, const std::vector<std::uint8_t>& stream,
                                      const std::string& path, std::ostream& out, std::string& note,
                                      std::string& error);

}  // namespace marshwick::cli
