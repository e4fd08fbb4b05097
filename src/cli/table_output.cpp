#include "cli/table_output.h"

#include <cstdio>

#include "locations/place_database.h"
#include "platform/cp437.h"

namespace marshwick::cli {

std::string CsvField(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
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
  if (text.size() == 4 && text[1] == ':') text.insert(0, 1, '0');
  return text;
}

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Utf8Name(std::string_view storedName) {
  return platform::Cp437ToUtf8(PlaceDisplayName(storedName));
}

}  // namespace marshwick::cli
