// The one writer of the batch commands' data: every field of a record is declared once, with
// its key (the JSON key and the CSV header, in lowerCamelCase), its text-table heading and a
// function that gives its value; the format is chosen once for the whole document, and the
// same declaration then writes text, CSV and JSON.
//
// Adding a field to a command is one line in that command's field list:
//     {"moonLitFraction", "Lit", 5, [](const DayReport& r) { return Share(r.litFraction); }},
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marshwick::output {

enum class Format { kText, kCsv, kJson };

// One value in the three forms a document can take.
struct Value {
  std::string json;  // JSON text: digits, a quoted string, null, true/false, an object or array
  std::string csv;   // the CSV field before quoting; empty for null
  std::string text;  // the text-table cell
};

// null in JSON, an empty CSV field, shown as shown in a table.
Value Null(std::string_view shown = "");
Value Bool(bool value);
Value Integer(std::int64_t value);
// The shortest of 17 significant digits (as %.17g has it), so that it reads back exactly.
Value Number(double value);
// A single-precision number with the 9 significant digits that read back exactly.
Value Float(float value);
// A number given to a fixed count of decimals (a value defined only to that precision).
Value Fixed(double value, int decimals);
Value String(std::string_view text);
// The same value under a table text of its own.
Value Shown(Value value, std::string text);
// A share 0-1 as a number, shown in a table as a whole per cent ("95%").
Value Share(double value);

// A local clock time as ISO 8601 with its UTC offset, "1994-06-20T05:12-07:00": year, month
// (1-12) and day of the local date, the clock hour (0 <= hours < 24, rounded to the minute,
// 24:00 becoming the next date's 00:00) and the zone in hours west of Greenwich. A table
// shows the clock time alone, "05:12".
Value LocalTime(int year, int month, int day, double hours, int zone);
// The same of minutes after the date's midnight (1440 is the next date's 00:00).
Value LocalMinutes(int year, int month, int day, int minutes, int zone);
// A calendar time (seconds since 1970 UTC) on the Pacific clock with the daylight saving of
// its year, the clock of the chart's columns; and the same as an hour of that clock.
Value PacificTime(std::int64_t utcSeconds);
Value PacificHours(std::int64_t utcSeconds);
// "1994-06-20".
std::string DateText(int year, int month, int day);

// Full-precision digits of a number (17 significant, shortest form of %.17g).
std::string NumberText(double value);
// A JSON string literal.
std::string JsonString(std::string_view text);
// A field as it goes into a CSV line: in double quotes (doubled inside) when it holds a
// comma, a double quote, a line break or blanks at either end; as it is otherwise.
std::string CsvField(std::string_view text);
// The same appended to line.
void AppendCsvField(std::string& line, std::string_view text);
// A number to a fixed count of decimals exactly as printf's %.*f gives it ("-0.0" included).
std::string FixedText(double value, int decimals);

// A field of rows of type Row. heading is the text table's column heading, or nullptr for a
// field that only CSV and JSON carry; width is its column's width, right-aligned when
// positive, left-aligned when negative, as it is when 0.
template <class Row>
struct Field {
  const char* key;
  const char* heading;
  int width;
  Value (*value)(const Row&);
};
template <class Row>
using Fields = std::span<const Field<Row>>;

// The pieces each form is made of, one declaration serving all three.
namespace detail {
std::string TableCell(const std::string& text, int width, bool first);
std::string UpperFirst(std::string_view key);
}  // namespace detail

// {"key": value, ...}
template <class Row>
std::string JsonObject(Fields<Row> fields, const Row& row) {
  std::string json;
  json.reserve(fields.size() * 48);
  json += '{';
  for (const Field<Row>& field : fields) {
    if (json.size() > 1) json += ", ";
    json += '"';
    json += field.key;
    json += "\": ";
    json += field.value(row).json;
  }
  json += '}';
  return json;
}
template <class Row>
Value Object(Fields<Row> fields, const Row& row) {
  return {JsonObject(fields, row), {}, {}};
}
// [{...}, {...}], in CSV and tables as the rows' texts joined by a blank.
template <class Row>
Value Array(Fields<Row> fields, const std::vector<Row>& rows, std::string (*shown)(const Row&)) {
  Value value{"[", {}, {}};
  for (const Row& row : rows) {
    if (value.json.size() > 1) {
      value.json += ", ";
      value.csv += ' ';
    }
    value.json += JsonObject(fields, row);
    value.csv += shown(row);
  }
  value.json += ']';
  value.text = value.csv;
  return value;
}

// The CSV header of the fields, each key after prefix (made lowerCamelCase: "place" and
// "name" give "placeName"), without the line break.
template <class Row>
std::string CsvHeader(Fields<Row> fields, std::string_view prefix = {}) {
  std::string line;
  for (const Field<Row>& field : fields) {
    if (!line.empty()) line += ',';
    line += prefix.empty() ? std::string(field.key)
                           : std::string(prefix) + detail::UpperFirst(field.key);
  }
  return line;
}
template <class Row>
std::string CsvFields(Fields<Row> fields, const Row& row) {
  std::string line;
  // Room for the usual fields and the line's end at once, not by doubling from empty.
  line.reserve(fields.size() * 24);
  bool first = true;
  for (const Field<Row>& field : fields) {
    if (!first) line += ',';
    first = false;
    AppendCsvField(line, field.value(row).csv);
  }
  return line;
}

template <class Row>
std::string TextHeader(Fields<Row> fields) {
  std::string line;
  for (const Field<Row>& field : fields) {
    if (field.heading != nullptr) {
      line += detail::TableCell(field.heading, field.width, line.empty());
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
template <class Row>
std::string TextRow(Fields<Row> fields, const Row& row) {
  std::string line;
  bool first = true;
  for (const Field<Row>& field : fields) {
    if (field.heading == nullptr) continue;
    line += detail::TableCell(field.value(row).text, field.width, first);
    first = false;
  }
  // No blanks at the end of a line.
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A document of rows in the chosen format: JSON {head members, "key": [rows]} (or a bare
// array when key is empty), CSV a header line and a line a row, text a title, the table's
// heading and a line a row. Lines end with "\n" in every format.
template <class Row>
class RowDocument {
 public:
  using Members = std::vector<std::pair<std::string_view, Value>>;

  RowDocument(Format format, Fields<Row> fields) : format_(format), fields_(fields) {}

  // The start: the head members and the rows' key in JSON, the title (lines of its own,
  // ending with "\n", or empty) in text.
  std::string Start(const Members& head, std::string_view key, std::string_view title) const {
    switch (format_) {
      case Format::kJson: {
        if (key.empty()) return "[\n";
        std::string text = "{";
        for (const auto& [name, value] : head) {
          text += '"';
          text += name;
          text += "\": ";
          text += value.json;
          text += ", ";
        }
        text += '"';
        text += key;
        text += "\": [\n";
        return text;
      }
      case Format::kCsv:
        return CsvHeader(fields_) + '\n';
      case Format::kText:
        break;
    }
    return std::string(title) + TextHeader(fields_) + '\n';
  }

  // One row; first is true for the document's first row.
  std::string Next(const Row& row, bool first) const {
    switch (format_) {
      case Format::kJson:
        return (first ? "  " : ",\n  ") + JsonObject(fields_, row);
      case Format::kCsv:
        return CsvFields(fields_, row) + '\n';
      case Format::kText:
        break;
    }
    return TextRow(fields_, row) + '\n';
  }

  // The end: the closing brackets in JSON, the footnote (lines ending "\n") in text. empty
  // tells whether no row was written.
  std::string End(bool bare, bool empty, std::string_view footnote) const {
    switch (format_) {
      case Format::kJson:
        return std::string(empty ? "" : "\n") + (bare ? "]\n" : "]}\n");
      case Format::kCsv:
        return {};
      case Format::kText:
        break;
    }
    return std::string(footnote);
  }

  // The whole document of rows at once.
  std::string Whole(const Members& head, std::string_view key, std::string_view title,
                    const std::vector<Row>& rows, std::string_view footnote = {}) const {
    std::string text = Start(head, key, title);
    for (std::size_t i = 0; i < rows.size(); ++i) text += Next(rows[i], i == 0);
    return text + End(key.empty(), rows.empty(), footnote);
  }

 private:
  Format format_;
  Fields<Row> fields_;
};

}  // namespace marshwick::output
