// marshwick constituents: the tide constituents of a year, with the speeds, node factors and
// equilibrium arguments that the tide prediction uses for it.
#include <charconv>
#include <cstdio>
#include <ostream>
#include <string>

#include "chart/tide.h"
#include "chart/tide_arguments.h"
#include "cli/chart_commands.h"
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

bool ParseYear(const std::string& text, int& year, std::string& error) {
  const char* end = text.data() + text.size();
  const auto [last, status] = std::from_chars(text.data(), end, year);
  if (text.empty() || status != std::errc() || last != end) {
    error = "--year wants a year like 2026, not '" + text + "'";
    return false;
  }
  if (!IsTideYear(year)) {
    error = "--year must be from " + std::to_string(TIDE_FIRST_YEAR) + " to " +
            std::to_string(TIDE_LAST_YEAR) + ", not " + text;
    return false;
  }
  return true;
}

}  // namespace

int RunConstituentsCommand(Arguments args, std::ostream& out, std::ostream& err) {
  // The command line's year (set before the command runs), unless --year follows here.
  int year = PredictionYear();
  bool csv = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    if (a == "--csv") {
      csv = true;
    } else if (a == "--year" || a.starts_with("--year=")) {
      std::string value;
      if (a == "--year") {
        if (i + 1 >= args.size()) {
          err << "constituents: --year needs a value\n";
          return 2;
        }
        value = args[++i];
      } else {
        value = a.substr(7);
      }
      if (!ParseYear(value, year, error)) {
        err << "constituents: " << error << '\n';
        return 2;
      }
    } else {
      err << "constituents: unknown argument '" << a << "'\n";
      return 2;
    }
  }

  const TideYearTable& table = TideConstituentsForYear(year);
  if (csv) {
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
    char line[80];
    std::snprintf(line, sizeof line, "%-5s %13s %12s %15s\n", constituent.name, row.speed,
                  row.nodeFactor, row.argument);
    out << line;
  }
  return 0;
}

}  // namespace marshwick::cli
