// marshwick constituents: the tide constituents of a year, with the speeds, node factors and
// equilibrium arguments that the tide prediction uses for it.
#include <cstdio>
#include <ostream>
#include <string>

#include "astronomy/day_report.h"
#include "chart/tide.h"
#include "chart/tide_arguments.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "date/prediction_date.h"

namespace marshwick::cli {

namespace {

// Degrees per hour, node factor and V0 + u (degrees) of one row, formatted for output.
struct ConstituentRow {
  char speed[16];
  char nodeFactor[16];
  char argument[16];
};

ConstituentRow FormatRow(const TideConstituent& constituent) {
  ConstituentRow row{};
  const double degreesPerHour =
      static_cast<double>(constituent.speed) * 360.0 / static_cast<double>(TIDE_TABLE_TURN);
  std::snprintf(row.speed, sizeof row.speed, "%.5f", degreesPerHour);
  std::snprintf(row.nodeFactor, sizeof row.nodeFactor, "%.3f", constituent.nodeFactor / 1000.0);
  std::snprintf(row.argument, sizeof row.argument, "%.1f", constituent.equilibriumArgument / 10.0);
  return row;
}

}  // namespace

int RunConstituentsCommand(Arguments args, std::ostream& out, std::ostream& err) {
  CommandLine line("constituents",
                   "The tide constituents of a year: each one's speed, node factor and\n"
                   "equilibrium argument (V0 + u), as the tide prediction uses them.",
                   "[--year YYYY] [--csv|--json]");
  FormatOptions formats(line, true, true);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  std::string error;
  // The command line's year: of --year, or the default one.
  const int year = PredictionYear();
  TableFormat format = TableFormat::kText;
  if (!formats.Take(format, error)) return line.Fail(err, error);

  const TideYearTable& table = TideConstituentsForYear(year);
  if (format == TableFormat::kJson) {
    out << "{\"year\": " << year << ", \"constituents\": [";
    bool first = true;
    for (const TideConstituent& constituent : table) {
      const ConstituentRow row = FormatRow(constituent);
      out << (first ? "\n " : ",\n ") << "{\"name\": " << JsonString(constituent.name)
          << ", \"degreesPerHour\": " << row.speed << ", \"nodeFactor\": " << row.nodeFactor
          << ", \"equilibriumArgument\": " << row.argument << '}';
      first = false;
    }
    out << "\n]}\n";
    return 0;
  }
  if (format == TableFormat::kCsv) {
    out << "name,degreesPerHour,nodeFactor,equilibriumArgument\n";
    for (const TideConstituent& constituent : table) {
      const ConstituentRow row = FormatRow(constituent);
      out << constituent.name << ',' << row.speed << ',' << row.nodeFactor << ',' << row.argument
          << '\n';
    }
    return 0;
  }
  out << "Tide constituents of " << year << "\n\n";
  out << "Name   Degrees/hour  Node factor  V0+u (degrees)\n";
  for (const TideConstituent& constituent : table) {
    const ConstituentRow row = FormatRow(constituent);
    char text[80];
    std::snprintf(text, sizeof text, "%-5s %13s %12s %15s\n", constituent.name, row.speed,
                  row.nodeFactor, row.argument);
    out << text;
  }
  return 0;
}

}  // namespace marshwick::cli
