// The command line: options of the interactive program and the dispatch of batch commands.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace marshwick::cli {

struct InteractiveOptions {
  enum class FrontEnd { kAutomatic, kWindow, kTerminal, kHeadless };
  FrontEnd frontEnd = FrontEnd::kAutomatic;
  std::string script;
  std::string outputFolder;
  std::string clock;  // YYYY-MM-DDTHH:MM, or empty for now
  std::string year;   // YYYY, "today", or empty for the default year
  bool monochrome = false;
  int graphicsAdapter = static_cast<int>(platform::GraphicsAdapter::kVga);
  std::string pixels = "auto";  // how the terminal shows the chart: auto, sixel, kitty, symbols
};

// Parses YYYY-MM-DDTHH:MM as the machine's local time into seconds since 1970.
[[nodiscard]] bool ParseClock(const std::string& text, long long& seconds);

int RunInteractive(const InteractiveOptions& options, std::ostream& err);
int Main(std::vector<std::string> args, std::ostream& out, std::ostream& err);
// The names of the batch commands.
std::vector<std::string_view> CommandNames();

}  // namespace marshwick::cli
