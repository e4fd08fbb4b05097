// Helpers of the printing tests: a fresh dump state whose output is collected in memory, and
// byte strings written in the template notation.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing/port_output.h"
#include "printing/printer_records.h"
#include "printing/raster_dump.h"

namespace marshwick::testing {

// Bytes from the template notation (\e, \r, \n, \f, \\, \xHH).
inline std::string B(std::string_view notation) {
  return DecodeTemplateNotation(notation);
}

// Starts from a fresh dump state with an output buffer whose flushed bytes are kept here.
class CapturedOutput {
 public:
  CapturedOutput() {
    Dump = DumpState{};
    Dump.output.writer = [this](const std::uint8_t* data, std::size_t size) {
      bytes_.append(reinterpret_cast<const char*>(data), size);
      writes_.push_back(size);
      return size;
    };
    ObtainOutputBuffer();
  }
  ~CapturedOutput() {
    ReleaseOutputBuffer();
    Dump.output.writer = {};
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Everything sent so far.
  const std::string& Bytes() {
    FlushOutput();
    return bytes_;
  }
  const std::vector<std::size_t>& Writes() const { return writes_; }

 private:
  std::string bytes_;
  std::vector<std::size_t> writes_;
};

// Makes the record of a printer number the current one.
inline void SelectPrinter(int printer, std::string_view port = "F0101.DAT") {
  EXPECT_NE(SelectPrinterRecord(PrinterTable()[static_cast<std::size_t>(printer)].id, port), 0);
}

}  // namespace marshwick::testing
