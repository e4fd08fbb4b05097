// Helpers of the printing tests: a dump state whose output is collected in memory, and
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

// A fresh dump state of its own, with an output buffer whose flushed bytes are kept here.
class CapturedOutput {
 public:
  CapturedOutput() {
    dump_.output.writer = [this](const std::uint8_t* data, std::size_t size) {
      bytes_.append(reinterpret_cast<const char*>(data), size);
      writes_.push_back(size);
      return size;
    };
    ObtainOutputBuffer(dump_);
  }
  ~CapturedOutput() { ReleaseOutputBuffer(dump_); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  DumpState& Dump() { return dump_; }
  // Everything sent so far.
  const std::string& Bytes() {
    FlushOutput(dump_);
    return bytes_;
  }
  const std::vector<std::size_t>& Writes() const { return writes_; }

 private:
  DumpState dump_;
  std::string bytes_;
  std::vector<std::size_t> writes_;
};

// Makes the record of a printer number the one of the dump.
inline void SelectPrinter(DumpState& dump, int printer, std::string_view port = "F0101.DAT") {
  EXPECT_NE(SelectPrinterRecord(dump, PrinterTable()[static_cast<std::size_t>(printer)].id, port),
            0);
}

}  // namespace marshwick::testing
