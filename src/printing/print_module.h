// The printing module, marshwick-print.so beside the program: the PDF page (cairo), the
// system's print queue (libcups) and the reading of a PDF page (poppler). The program loads it
// with dlopen at the first PDF page, queue job or PDF preview, so that no other run maps those
// libraries. The module's code uses only the standard library and this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace marshwick {

// Raised whenever PrintModule or the types it passes change.
inline constexpr int kPrintModuleVersion = 1;
inline constexpr const char* kPrintModuleFile = "marshwick-print.so";
inline constexpr const char* kPrintModuleEntry = "MarshwickPrintModule";
// Names the module's file instead of the program's folder.
inline constexpr const char* kPrintModuleVariable = "MARSHWICK_PRINT_MODULE";

// A job on the print queue as the module keeps it.
struct QueueJobState {
  std::string destination;  // the destination it went to
  int job = 0;              // the scheduler's job id, 0 when there is none
  bool documentOpen = false;
};

// A picture as 0xRRGGBB pixels, row after row.
struct PrintPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Where a picture goes on a PDF page, in points.
struct PdfPlacement {
  double pageWidth = 0;
  double pageHeight = 0;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct PrintModule {
  // The pixels as one image, each a sharp rectangle of its colour, placed on one PDF page, with
  // title as the document's title. False with the reason in error.
  bool (*renderPdf)(const PrintPixels& picture, const PdfPlacement& placement,
                    const std::string& title, std::vector<std::uint8_t>& pdf, std::string& error);
  // The first and only page of a PDF document at resolution dots per inch. False with the
  // reason in error when the bytes are not a one-page PDF of a paper size.
  bool (*readPdf)(const std::uint8_t* data, std::size_t size, int resolution, PrintPixels& picture,
                  std::string& error);
  // A job on destination (empty: the default one) of one document, PDF or raw bytes.
  bool (*startJob)(QueueJobState& job, const std::string& destination, bool pdf,
                   const std::string& title, std::string& error);
  bool (*writeJob)(QueueJobState& job, const std::uint8_t* data, std::size_t size,
                   std::string& error);
  bool (*finishJob)(QueueJobState& job, std::string& error);
  void (*cancelJob)(QueueJobState& job);
};

using PrintModuleEntry = const PrintModule* (*)(int version);

// The module, loaded on the first call and kept until the program ends; nullptr with the
// reason in error (naming feature, such as "the PDF page") when it is not built in, missing,
// or of another build.
const PrintModule* LoadPrintModule(const std::string& feature, std::string& error);

}  // namespace marshwick
