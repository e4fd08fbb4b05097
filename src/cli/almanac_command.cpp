// marshwick almanac: the chosen-date astronomy of every date of the prediction year, for one
// place or (--all) for every place of the database that can be chosen.
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "astronomy/almanac.h"
#include "cli/commands.h"
#include "cli/place_argument.h"
#include "locations/site.h"

namespace marshwick::cli {

namespace {

// A bar on standard error, redrawn when it grows; cleared at the end.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& err) : err_(err) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() {
    if (shown_) err_ << '\r' << std::string(kWidth + 32, ' ') << '\r' << std::flush;
  }

  void Show(std::size_t done, std::size_t total) {
    if (total == 0) return;
    const std::size_t filled = done * kWidth / total;
    if (shown_ && filled == filled_ && done != total) return;
    filled_ = filled;
    shown_ = true;
    char counts[48];
    std::snprintf(counts, sizeof counts, "] %zu/%zu places", done, total);
    err_ << "\ralmanac [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << counts
         << std::flush;
  }

 private:
  static constexpr std::size_t kWidth = 40;
  std::ostream& err_;
  std::size_t filled_ = 0;
  bool shown_ = false;
};

bool Write(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace

int RunAlmanacCommand(Arguments args, std::ostream& out, std::ostream& err) {
  bool all = false;
  std::erase_if(args, [&all](const std::string& arg) {
    if (arg != "--all") return false;
    all = true;
    return true;
  });
  std::string error;
  if (!all && !TakePlaceArgument(args, error)) {
    err << "almanac: " << error << '\n';
    return 2;
  }
  AlmanacFormat format = AlmanacFormat::Text;
  for (const std::string& arg : args) {
    if (arg == "--csv" && format == AlmanacFormat::Text) {
      format = AlmanacFormat::Csv;
    } else if (arg == "--json" && format == AlmanacFormat::Text) {
      format = AlmanacFormat::Json;
    } else if (arg == "--csv" || arg == "--json") {
      err << "almanac: give only one of --csv and --json\n";
      return 2;
    } else if (all && (arg == "--site" || arg == "--place" || arg == "--coords")) {
      err << "almanac: --all takes no place\n";
      return 2;
    } else {
      err << "almanac: unknown argument '" << arg << "'\n";
      return 2;
    }
  }

  if (!all) {
    // A failed write is reported once, where the program ends (main).
    return Write(out, PlaceAlmanacDocument(format, Site, AlmanacThreadCount())) && out.flush() ? 0
                                                                                               : 1;
  }

  bool written = false;
  {
    ProgressBar bar(err);
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    written = StreamStateAlmanac(
        ChoosablePlaces(), format, AlmanacThreadCount(),
        [&out](std::string_view text) { return Write(out, text); },
        [&](std::size_t done, std::size_t total) {
          if (showProgress) bar.Show(done, total);
        });
  }
  // The first failed write stops the computation; main reports it.
  return written && out.flush() ? 0 : 1;
}

}  // namespace marshwick::cli
