/*
 * Small converters that the table commands share: they map the command line's format choice to the
 * writer's and turn clock texts, floats and stored names into output text.
 */
#include "cli/table_output.h"

#include <cstdio>

#include "locations/place_database.h"
#include "platform/cp437.h"

namespace marshwick::cli {

output::Format OutputFormat(TableFormat format) {
  switch (format) {
    case TableFormat::kCsv:
      return output::Format::kCsv;
    case TableFormat::kJson:
      return output::Format::kJson;
    // Leaves the switch for the shared return, so text is also the result for a value outside the
    // enumeration.
    case TableFormat::kText:
      break;
  }
  return output::Format::kText;
}

std::string CsvLine(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) line += ',';
    first = false;
    line += CsvField(field);
  }
  line += '\n';
  return line;
}

std::string HourMinute(std::string_view clockText) {
  std::string text(clockText);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // Only a one-digit hour is padded: "12:05" has five characters and passes unchanged, as does an
  // empty text.
  if (text.size() == 4 && text[1] == ':') text.insert(0, 1, '0');
  return text;
}

std::string FloatText(float value) {
  return output::Float(value).Json();
}

std::string Utf8Name(std::string_view storedName) {
  return platform::Cp437ToUtf8(PlaceDisplayName(storedName));
}

}  // namespace marshwick::cli
