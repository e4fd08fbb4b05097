// marshwick almanac: the chosen-date astronomy of every date of the prediction year, for one
// place or (--all) for every place of the database that can be chosen.
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "almanac/almanac.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "date/prediction_date.h"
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

int RunAlmanacCommand(Arguments args, std::ostream& out, std::ostream& err,
                      const SpecialPlaceTable& specialPlaces) {
  CommandLine line("almanac",
                   "The sun and moon events of every day of the year (" +
                       std::to_string(PREDICTION_YEAR) + " or that of --year)" +
                       ",\neach as a chart of that date shows them; with --all for every place "
                       "of the\ndatabase that can be chosen, in its order, on every core.",
                   "PLACE [--csv|--json]\n       marshwick almanac --all [--csv|--json]");
  PlaceOptions place(line);
  bool all = false;
  line.AddFlag("--all", all, "every place of the database instead of one");
  FormatOptions formats(line, true, true);
  AddPlaceHelp(line);
  AddClockHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  TableFormat table = TableFormat::kText;
  if (!formats.Take(table, error)) return line.Fail(err, error);
  const AlmanacFormat format = table == TableFormat::kCsv    ? AlmanacFormat::Csv
                               : table == TableFormat::kJson ? AlmanacFormat::Json
                                                             : AlmanacFormat::Text;

  if (!all) {
    CurrentSite site;
    if (!place.Select(specialPlaces, site, error)) return line.Fail(err, error);
    // A failed write is reported once, where the program ends (main).
    // One place's year takes a few milliseconds: more threads would cost more CPU than they
    // save in waiting.
    return WritePlaceAlmanac(format, site, specialPlaces, line.Year(),
                             [&out](std::string_view text) { return Write(out, text); }) &&
                   out.flush()
               ? 0
               : 2;
  }
  for (const char* option : {"--site", "--place", "--coords"}) {
    if (line.Given(option))
      return line.Fail(err, "--all takes no place, but " + std::string(option) + " was given");
  }

  bool written = false;
  {
    ProgressBar bar(err);
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    written = StreamStateAlmanac(
        ChoosablePlaces(), line.Year(), format, AlmanacThreadCount(),
        [&out](std::string_view text) { return Write(out, text); },
        [&](std::size_t done, std::size_t total) {
          if (showProgress) bar.Show(done, total);
        });
  }
  // The first failed write stops the computation; main reports it.
  return written && out.flush() ? 0 : 2;
}

}  // namespace marshwick::cli
