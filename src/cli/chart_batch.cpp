/*
 * Runs the two commands that draw a chart without an interactive screen, one printing its curve as
 * numbers and the other saving it as a picture. Both parse their options, then let PrepareChart
 * reset the machine, choose the adapter and turn place and date into ChartInputs, and only then
 * draw. Drawing leaves its results in two places: the ChartState, from which the curve is read,
 * and the graphics of platform::Pc(), from which the PNG is made. That machine is shared state, so
 * the reset must come before the adapter choice and the drawing.
 */
#include "cli/chart_batch.h"

#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

#include "chart/chart.h"
#include "chart/chart_clock.h"
#include "cli/command_line.h"
#include "cli/place_argument.h"
#include "cli/table_output.h"
#include "date/date_selection.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "output/place_record.h"
#include "output/record_writer.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace marshwick::cli {

namespace {

const char* AdapterName(platform::GraphicsAdapter adapter) {
  switch (adapter) {
    case platform::GraphicsAdapter::kEga:
      return "ega";
    case platform::GraphicsAdapter::kCga:
      return "cga";
    default:
      return "vga";
  }
}

}  // namespace

// Returns false with the reason in error at the first check that fails; inputs is assigned only
// after every check has passed. A negative state means that no display state was asked for, so any
// kind of place will do.
bool PrepareChart(const PlaceOptions& place, const DateOption& date, const ChartOptions& chart,
                  const SpecialPlaceTable& specialPlaces, int& state, ChartInputs& inputs,
                  std::string& error) {
  int adapter = -1;
  if (!chart.Take(state, adapter, error)) return false;
  // A fresh machine for the chart, on the adapter asked for.
  platform::ResetPc();
  // A negative adapter keeps the one the reset machine starts with.
  if (adapter >= 0) {
    platform::Pc().graphics.SetAdapter(static_cast<platform::GraphicsAdapter>(adapter));
  }
  int month = 0;
  int day = 1;
  // Where places share a name, the one whose kind has the display state asked for.
  const PlaceNeed need = state < 0    ? PlaceNeed::kAny
                         : state >= 2 ? PlaceNeed::kCoastal
                                      : PlaceNeed::kInland;
  CurrentSite site;
  if (!place.Select(specialPlaces, site, error, need) || !date.Take(month, day, error)) {
    return false;
  }
  // The need given to Select settles only which of several places with one name is meant, so the
  // place found can still be inland. For example, state 2 with an inland site stops here, while
  // state 1 goes on.
  if (state >= 2 && !IsCoastalSite(site)) {
    error = Utf8Name(site.placeName) +
            " is not a coastal place, whose display states 2 and 3 "
            "are; " +
            NearestCoastalHint(site);
    return false;
  }
  inputs = ChartInputs{site, {}, date.Year()};
  // Months count from 0 in the inputs and from 1 in printed dates: 06-21 is held as month 5, day
  // 21, and the curve's heading adds the 1 back.
  inputs.date.month = static_cast<std::int16_t>(month);
  inputs.date.day = static_cast<std::int16_t>(day);
  inputs.date.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(inputs.year, month));
  return true;
}

// Names must match exactly, in lower case. An unknown name returns false and leaves adapter as it
// was.
bool ParseGraphicsAdapter(const std::string& name, int& adapter) {
  if (name == "vga") {
    adapter = static_cast<int>(platform::GraphicsAdapter::kVga);
  } else if (name == "ega") {
    adapter = static_cast<int>(platform::GraphicsAdapter::kEga);
  } else if (name == "cga") {
    adapter = static_cast<int>(platform::GraphicsAdapter::kCga);
  } else if (name == "none") {
    adapter = static_cast<int>(platform::GraphicsAdapter::kNone);
  } else {
    return false;
  }
  return true;
}

int RunCurveCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces) {
  CommandLine line("curve",
                   "The final activity curve of a chart, column by column: the height of the\n"
                   "curve above the chart's base line at each of its 640 columns.",
                   "PLACE --date MM-DD [--state N] [--graphics ADAPTER]\n"
                   "           [--csv|--json]");
  PlaceOptions place(line, true);
  DateOption date(line);
  ChartOptions chart(line);
  FormatOptions formats(line, true, true);
  AddPlaceHelp(line);
  line.AddFooter(
      "The values are heights in pixels of the chosen adapter's screen (vga 640 x 480,\n"
      "ega 640 x 350, cga 640 x 200), so the same curve is lower on a smaller one:\n"
      "--site 7,4,6 --date 06-21 peaks at 287.05 on vga and 120.00 on cga.\n");
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int state = -1;
  TableFormat format = TableFormat::kText;
  const auto drawn = std::make_unique<ChartState>();
  ChartInputs inputs;
  // The order matters: drawing needs the inputs and state that PrepareChart fills in, and a bad
  // format is refused before anything is drawn. The first failure ends the chain, so error holds
  // its message.
  if (!PrepareChart(place, date, chart, specialPlaces, state, inputs, error) ||
      !formats.Take(format, error) || !DrawChartForBatch(*drawn, inputs, state, error)) {
    return line.Fail(err, error);
  }
  // The curve's values are already in drawn, so the graphics can be closed before the rows are
  // written; the adapter is still asked for its name below.
  CloseChartGraphics();
  struct CurveRow {
    int column;
    std::int64_t clock;  // the column's time on the chart's clock
    float value;
  };
  static const auto kCurveFields = std::to_array<output::Field<CurveRow>>({
      {"column", "column", 6, [](const CurveRow& r) { return output::Integer(r.column); }},
      {"time", "time", 5, [](const CurveRow& r) { return output::PacificTime(r.clock); }},
      {"value", "value", 0, [](const CurveRow& r) { return output::Float(r.value); }},
  });
  const std::int64_t start = ChartStartClock(inputs.year, inputs.date.month, inputs.date.day);
  const output::RowDocument<CurveRow> document(OutputFormat(format), kCurveFields);
  const std::string dateText =
      output::DateText(inputs.year, inputs.date.month + 1, inputs.date.day);
  std::string text =
      document.Start({{"place", output::PlaceObject(inputs.site, specialPlaces)},
                      {"date", output::String(dateText)},
                      {"graphics", output::String(AdapterName(platform::Pc().graphics.Adapter()))},
                      {"units", output::String("pixels")}},
                     "columns", {});
  for (int x = 0; x < kChartColumns; ++x) {
    text += document.Next({x, ColumnClock(start, x), drawn->ActivityCurve[x]}, x == 0);
  }
  out << text << document.End(false, false, {});
  return 0;
}

int RunChartCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err,
                    const SpecialPlaceTable& specialPlaces) {
  CommandLine line("chart", "The chart exactly as the screen shows it, as a PNG picture.",
                   "PLACE --date MM-DD [--state N] [--graphics ADAPTER]\n"
                   "           --png FILE");
  PlaceOptions place(line, true);
  DateOption date(line);
  ChartOptions chart(line);
  std::string png;
  line.AddValue("--png", png, "FILE", "the picture's file; - for standard output");
  AddPlaceHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  int state = -1;
  ChartInputs inputs;
  if (!PrepareChart(place, date, chart, specialPlaces, state, inputs, error)) {
    return line.Fail(err, error);
  }
  // An empty file name is refused like a missing option, before the chart is drawn.
  if (!line.Given("--png") || png.empty()) return line.Fail(err, "--png FILE is required");
  const auto drawn = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*drawn, inputs, state, error)) return line.Fail(err, error);
  // The picture is read from the graphics after this call, so closing must leave its pixels,
  // palette and adapter as drawn.
  CloseChartGraphics();
  if (png != "-") {
    if (!platform::WritePng(platform::Pc().graphics, png, error)) return line.Fail(err, error);
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  // The whole picture is encoded in memory first, so a failed encoding reports its error without
  // leaving part of a PNG on standard output.
  if (!platform::EncodePng(platform::Pc().graphics, bytes, error)) return line.Fail(err, error);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return 0;
}

}  // namespace marshwick::cli
