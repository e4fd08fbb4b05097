// marshwick constituents: the tide constituents of a year, with the speeds, node factors and
// equilibrium arguments that the tide prediction uses for it.
#include <array>
#include <ostream>
#include <string>

#include "chart/tide.h"
#include "chart/tide_arguments.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/table_output.h"
#include "date/prediction_date.h"

namespace marshwick::cli {

namespace {

double DegreesPerHour(const TideConstituent& constituent) {
  return static_cast<double>(constituent.speed) * 360.0 / static_cast<double>(TIDE_TABLE_TURN);
}

// The speed to 5 decimals, the node factor (thousandths) and V0 + u (tenths of a degree) to
// the precision they are kept in.
const auto kConstituentFields = std::to_array<output::Field<TideConstituent>>({
    {"name", "Name", -5, [](const TideConstituent& c) { return output::String(c.name); }},
    {"degreesPerHour", "Degrees/hour", 12,
     [](const TideConstituent& c) { return output::Fixed(DegreesPerHour(c), 5); }},
    {"nodeFactor", "Node factor", 11,
     [](const TideConstituent& c) { return output::Fixed(c.nodeFactor / 1000.0, 3); }},
    {"equilibriumArgument", "V0+u (degrees)", 14,
     [](const TideConstituent& c) { return output::Fixed(c.equilibriumArgument / 10.0, 1); }},
});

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
  const int year = line.Year();
  TableFormat format = TableFormat::kText;
  if (!formats.Take(format, error)) return line.Fail(err, error);

  const TideYearTable& table = TideConstituentsForYear(year);
  const output::RowDocument<TideConstituent> document(OutputFormat(format), kConstituentFields);
  std::string text = document.Start({{"year", output::Integer(year)}}, "constituents",
                                    "Tide constituents of " + std::to_string(year) + "\n\n");
  bool first = true;
  for (const TideConstituent& constituent : table) {
    text += document.Next(constituent, first);
    first = false;
  }
  out << text << document.End(false, first, {});
  return 0;
}

}  // namespace marshwick::cli
