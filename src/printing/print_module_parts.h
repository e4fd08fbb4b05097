// The parts of the printing module, each over its own library.
#pragma once

#include "printing/print_module.h"

namespace marshwick::print_module {

// These signatures have to match the function pointers of PrintModule, which MODULE fills with
// them in the same order; changing one means changing both and raising kPrintModuleVersion.
bool RenderPdf(const PrintPixels& picture, const PdfPlacement& placement, const std::string& title,
               std::vector<std::uint8_t>& pdf, std::string& error);
bool ReadPdf(const std::uint8_t* data, std::size_t size, int resolution, PrintPixels& picture,
             std::string& error);
// The later calls for a job take the same QueueJobState that was passed here.
bool StartJob(QueueJobState& job, const std::string& destination, bool pdf,
              const std::string& title, std::string& error);
bool WriteJob(QueueJobState& job, const std::uint8_t* data, std::size_t size, std::string& error);
bool FinishJob(QueueJobState& job, std::string& error);
void CancelJob(QueueJobState& job);

}  // namespace marshwick::print_module
