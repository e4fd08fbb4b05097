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

class Value;

// null in JSON, an empty CSV field, shown as shown in a table.
Value Null(std::string_view shown = "");
Value Bool(bool value);
Value Integer(std::int64_t value);
// The shortest of 17 significant digits (as %.17g has it), so that it reads back exactly.
Value Number(double value);
// The shortest digits that read back as the same number: 47.6, not 47.600000000000001.
Value Shortest(double value);
// A single-precision number with the 9 significant digits that read back exactly.
Value Float(float value);
// A number given to a fixed count of decimals (a value defined only to that precision).
Value Fixed(double value, int decimals);
Value String(std::string_view text);
// The same value under a table text of its own.
Value Shown(Value value, std::string text);
// The same value under a table text of shown to a fixed count of decimals (as FixedText
// writes it) and suffix, "95%"; the text is made only for a table.
Value ShownFixed(Value value, double shown, int decimals, const char* suffix = "");
// A share 0-1 as a number, shown in a table as a whole per cent ("95%").
Value Share(double value);
// A JSON object or array, with the CSV field (before quoting) and table text that stand for it.
Value Composite(std::string json, std::string csv, std::string text);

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

// One value of a record, kept as what it is (a number, a text, a clock time...) and written
// in the one form its document takes: a document is written in one format, so the other two
// forms are never made.
class Value {
 public:
  Value() = default;  // null, an empty table cell

  // The forms whole: JSON text (digits, a quoted string, null, true/false, an object or
  // array), the CSV field before quoting (empty for null), the table cell.
  std::string Json() const;
  std::string Csv() const;
  std::string Text() const;
  // The same appended to line; the CSV field quoted as a CSV line needs it.
  void AppendJson(std::string& line) const;
  void AppendCsv(std::string& line) const;
  void AppendText(std::string& line) const;
  void Append(std::string& line, Format format) const;

 private:
  enum class Kind : std::uint8_t {
    kNull,
    kBool,
    kInteger,
    kNumber,
    kShortest,
    kFloat,
    kFixed,
    kString,
    kClock,
    kComposite
  };
  // What a table shows: the value's own text, a text given, or a number to fixed decimals.
  enum class Table : std::uint8_t { kOwn, kGiven, kFixed };
  // A clock time's parts, the date already moved past a 24:00.
  struct Clock {
    int year, month, day, minutes, zone;
  };

  friend Value Null(std::string_view shown);
  friend Value Bool(bool value);
  friend Value Integer(std::int64_t value);
  friend Value Number(double value);
  friend Value Shortest(double value);
  friend Value Float(float value);
  friend Value Fixed(double value, int decimals);
  friend Value String(std::string_view text);
  friend Value Shown(Value value, std::string text);
  friend Value ShownFixed(Value value, double shown, int decimals, const char* suffix);
  friend Value Composite(std::string json, std::string csv, std::string text);
  friend Value LocalMinutes(int year, int month, int day, int minutes, int zone);

  // The value's own digits or text, the one form of numbers (and of a string before quoting).
  void AppendPlain(std::string& line) const;

  Kind kind_ = Kind::kNull;
  Table table_ = Table::kOwn;
  int decimals_ = 0;              // kFixed's decimals
  int tableDecimals_ = 0;         // Table::kFixed's decimals
  const char* tableSuffix_ = "";  // after Table::kFixed's digits
  std::int64_t integer_ = 0;      // kBool (0 or 1), kInteger
  double number_ = 0.0;           // kNumber, kShortest, kFloat, kFixed
  double tableNumber_ = 0.0;      // Table::kFixed's number
  Clock clock_{};                 // kClock
  std::string text_;              // kString's text, kComposite's JSON
  std::string csv_;               // kComposite's CSV field
  std::string tableText_;         // Table::kGiven's text
};

// "1994-06-20".
std::string DateText(int year, int month, int day);

// Full-precision digits of a number (17 significant, shortest form of %.17g).
std::string NumberText(double value);
// The same appended to line.
void AppendNumberText(std::string& line, double value);
// A JSON string literal.
std::string JsonString(std::string_view text);
// The same appended to line.
void AppendJsonString(std::string& line, std::string_view text);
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
std::string UpperFirst(std::string_view key);
// Pads the cell text from start to the end of line to width (see Field).
void PadTableCell(std::string& line, std::size_t start, int width);
}  // namespace detail

// {"key": value, ...} appended to out.
template <class Row>
void AppendJsonObject(std::string& out, Fields<Row> fields, const Row& row) {
  out += '{';
  bool first = true;
  for (const Field<Row>& field : fields) {
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += field.key;
    out += "\": ";
    field.value(row).AppendJson(out);
  }
  out += '}';
}
template <class Row>
std::string JsonObject(Fields<Row> fields, const Row& row) {
  std::string json;
  json.reserve(fields.size() * 48);
  AppendJsonObject(json, fields, row);
  return json;
}
template <class Row>
Value Object(Fields<Row> fields, const Row& row) {
  return Composite(JsonObject(fields, row), {}, {});
}
// [{...}, {...}], in CSV and tables as the rows' texts joined by a blank.
template <class Row>
Value Array(Fields<Row> fields, const std::vector<Row>& rows, std::string (*shown)(const Row&)) {
  std::string json = "[";
  std::string text;
  for (const Row& row : rows) {
    if (json.size() > 1) {
      json += ", ";
      text += ' ';
    }
    AppendJsonObject(json, fields, row);
    text += shown(row);
  }
  json += ']';
  std::string csv = text;
  return Composite(std::move(json), std::move(csv), std::move(text));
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
// The row's CSV fields appended to line, without the line break.
template <class Row>
void AppendCsvFields(std::string& line, Fields<Row> fields, const Row& row) {
  bool first = true;
  for (const Field<Row>& field : fields) {
    if (!first) line += ',';
    first = false;
    field.value(row).AppendCsv(line);
  }
}
template <class Row>
std::string CsvFields(Fields<Row> fields, const Row& row) {
  std::string line;
  // Room for the usual fields and the line's end at once, not by doubling from empty.
  line.reserve(fields.size() * 24);
  AppendCsvFields(line, fields, row);
  return line;
}

template <class Row>
std::string TextHeader(Fields<Row> fields) {
  std::string line;
  for (const Field<Row>& field : fields) {
    if (field.heading == nullptr) continue;
    if (!line.empty()) line += "  ";
    const std::size_t start = line.size();
    line += field.heading;
    detail::PadTableCell(line, start, field.width);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
// The row's table line appended to line, without the line break.
template <class Row>
void AppendTextRow(std::string& line, Fields<Row> fields, const Row& row) {
  const std::size_t rowStart = line.size();
  bool first = true;
  for (const Field<Row>& field : fields) {
    if (field.heading == nullptr) continue;
    if (!first) line += "  ";
    first = false;
    const std::size_t start = line.size();
    field.value(row).AppendText(line);
    detail::PadTableCell(line, start, field.width);
  }
  // No blanks at the end of a line.
  while (line.size() > rowStart && line.back() == ' ') line.pop_back();
}
template <class Row>
std::string TextRow(Fields<Row> fields, const Row& row) {
  std::string line;
  AppendTextRow(line, fields, row);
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
          value.AppendJson(text);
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

  // One row appended to text; first is true for the document's first row.
  void AppendNext(std::string& text, const Row& row, bool first) const {
    switch (format_) {
      case Format::kJson:
        // The line break comes with the next row's comma or the document's end.
        text += first ? "  " : ",\n  ";
        AppendJsonObject(text, fields_, row);
        return;
      case Format::kCsv:
        AppendCsvFields(text, fields_, row);
        break;
      case Format::kText:
        AppendTextRow(text, fields_, row);
        break;
    }
    text += '\n';
  }
  // The same as a line of its own.
  std::string Next(const Row& row, bool first) const {
    std::string line;
    // Room for the usual fields at once, not by doubling from empty.
    line.reserve(fields_.size() * 32);
    AppendNext(line, row, first);
    return line;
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
    for (std::size_t i = 0; i < rows.size(); ++i) AppendNext(text, rows[i], i == 0);
    return text + End(key.empty(), rows.empty(), footnote);
  }

 private:
  Format format_;
  Fields<Row> fields_;
};

}  // namespace marshwick::output
