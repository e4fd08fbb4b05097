#include "cli/chart_batch.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "chart/chart.h"
#include "cli/date_argument.h"
#include "cli/place_argument.h"
#include "date/date_selection.h"
#include "date/prediction_date.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace marshwick::cli {

namespace {

struct ChartOptions {
  ChartArguments chart;
  bool csv = false;
  std::string png;
};

// The curve and chart commands' own options, after the shared ones.
bool TakeOutputOptions(const std::vector<std::string>& args, bool allowCsv, bool allowPng,
                       ChartOptions& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (allowCsv && a == "--csv") {
      options.csv = true;
    } else if (allowPng && a == "--png" && i + 1 < args.size()) {
      options.png = args[++i];
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

bool TakeChartOptions(std::vector<std::string>& args, bool allowCsv, bool allowPng,
                      ChartOptions& options, std::string& error) {
  return TakeChartArguments(args, options.chart, error) &&
         TakeOutputOptions(args, allowCsv, allowPng, options, error);
}

}  // namespace

bool TakeChartArguments(std::vector<std::string>& args, ChartArguments& chart, std::string& error) {
  int month = 0;
  int day = 1;
  if (!TakePlaceArgument(args, error)) return false;
  if (!TakeDateArgument(args, month, day, error)) return false;
  PrepareDaysInMonth();
  PredictionDate.month = static_cast<std::int16_t>(month);
  PredictionDate.day = static_cast<std::int16_t>(day);
  PredictionDate.firstWeekday = static_cast<std::int16_t>(FirstWeekdayOf(month));
  chart = ChartArguments{};
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--state" && hasValue) {
      const std::string& value = args[++i];
      if (value.size() != 1 || value[0] < '0' || value[0] > '3') {
        error = "--state needs 0, 1, 2 or 3, not '" + value + "'";
        return false;
      }
      chart.state = value[0] - '0';
    } else if (a == "--graphics" && hasValue) {
      if (!ParseGraphicsAdapter(args[++i], chart.adapter)) {
        error = "--graphics needs vga, ega, cga or none, not '" + args[i] + "'";
        return false;
      }
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return true;
}

void PrepareChartMachine(const ChartArguments& chart) {
  platform::ResetPc();
  if (chart.adapter >= 0) {
    platform::Pc().graphics.SetAdapter(static_cast<platform::GraphicsAdapter>(chart.adapter));
  }
}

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

int RunCurveCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  ChartOptions options;
  std::string error;
  if (!TakeChartOptions(args, true, false, options, error)) {
    err << "curve: " << error << '\n';
    return 2;
  }
  PrepareChartMachine(options.chart);
  const auto chart = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*chart, options.chart.state, error)) {
    err << "curve: " << error << '\n';
    return 2;
  }
  CloseChartGraphics();
  out << (options.csv ? "column,value\n" : "column  value\n");
  for (int x = 0; x < kChartColumns; ++x) {
    char line[64];
    std::snprintf(line, sizeof line, options.csv ? "%d,%.9g\n" : "%6d  %.9g\n", x,
                  static_cast<double>(chart->ActivityCurve[x]));
    out << line;
  }
  return 0;
}

int RunChartCommand(std::vector<std::string> args, std::ostream& /*out*/, std::ostream& err) {
  ChartOptions options;
  std::string error;
  if (!TakeChartOptions(args, false, true, options, error)) {
    err << "chart: " << error << '\n';
    return 2;
  }
  if (options.png.empty()) {
    err << "chart: --png FILE is required\n";
    return 2;
  }
  PrepareChartMachine(options.chart);
  const auto chart = std::make_unique<ChartState>();
  if (!DrawChartForBatch(*chart, options.chart.state, error)) {
    err << "chart: " << error << '\n';
    return 2;
  }
  CloseChartGraphics();
  if (!platform::WritePng(platform::Pc().graphics, options.png, error)) {
    err << "chart: " << error << '\n';
    return 2;
  }
  return 0;
}

}  // namespace marshwick::cli
