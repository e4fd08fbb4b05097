#include "output/record_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "date/local_clock.h"

namespace marshwick::output {

std::string FixedText(double value, int decimals) {
  // As printf's %.*f writes it, without its parsing of a format.
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) {
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string longText(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(longText.data(), longText.size() + 1, "%.*f", decimals, value);
    return longText;
  }
  return std::string(text, result.ptr);
}

namespace {

// Digits of a value 0 <= value < 10^width, zero-padded to width, as %0*d writes them; the
// tables write thousands of dates and clock times, and printf's parsing dominated their cost.
char* PutDigits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

bool Fits(int value, int limit) {
  return value >= 0 && value < limit;
}

// The 17 significant digits of a positive normal double v = mantissa * 2^exponent, rounded
// as printf rounds (to nearest, a tie to even), for a decimal exponent -4 <= X <= 16, the
// numbers "%.17g" writes without an exponent: digits is in [10^16, 10^17) and v is about
// digits * 10^(X - 16).
struct Digits17 {
  std::uint64_t digits;
  int exponent;  // X
};

constexpr std::uint64_t kPow10_16 = 10'000'000'000'000'000ULL;
constexpr std::uint64_t kPow10_17 = 100'000'000'000'000'000ULL;

// 128 bits, GCC's and clang's own type (hence the extension mark against -Wpedantic).
__extension__ typedef unsigned __int128 Wide;

// v * 10^scale split into its whole part and how the rest compares with a half.
// 0 <= scale <= 21, so mantissa * 5^scale < 2^53 * 2^49 fits in 128 bits.
struct Scaled {
  Wide whole;
  int rest;  // -2 none, -1 less than a half, 0 exactly a half, 1 more
};
Scaled Scale(std::uint64_t mantissa, int exponent, int scale) {
  static constexpr auto kPowersOfFive = [] {
    std::array<std::uint64_t, 22> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
  }();
  const Wide product = Wide{mantissa} * kPowersOfFive[static_cast<std::size_t>(scale)];
  // v * 10^scale = mantissa * 5^scale * 2^(exponent + scale).
  const int shift = exponent + scale;
  if (shift >= 0) {
    // A whole number: v < 2^57 here, so nothing is shifted out of 128 bits.
    return {product << shift, -2};
  }
  const int right = -shift;
  if (right >= 128) return {0, product == 0 ? -2 : -1};
  const Wide whole = product >> right;
  const Wide rest = product - (whole << right);
  const Wide half = Wide{1} << (right - 1);
  const int compare = rest == 0 ? -2 : rest < half ? -1 : rest == half ? 0 : 1;
  return {whole, compare};
}

bool FixedDigits17(double value, Digits17& out) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  // Zero, subnormals, infinities and NaN are left to the library.
  if (biased == 0 || biased == 0x7FF) return false;
  const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int exponent = biased - 1075;  // v = mantissa * 2^exponent
  const int binary = biased - 1023;    // 2^binary <= v < 2^(binary + 1)
  // floor(binary * log10(2)): the decimal exponent, or one less.
  const int estimate = (binary * 78913) >> 18;
  if (estimate < -5 || estimate > 16) return false;
  int decimal = estimate;
  Scaled scaled = Scale(mantissa, exponent, 16 - decimal);
  if (scaled.whole >= kPow10_17) {
    if (++decimal > 16) return false;
    scaled = Scale(mantissa, exponent, 16 - decimal);
  }
  auto digits = static_cast<std::uint64_t>(scaled.whole);
  if (scaled.rest == 1 || (scaled.rest == 0 && (digits & 1) != 0)) ++digits;
  if (digits == kPow10_17) {
    // Rounded up to the next power of ten.
    digits = kPow10_16;
    ++decimal;
  }
  if (decimal < -4 || decimal > 16 || digits < kPow10_16) return false;
  out = {digits, decimal};
  return true;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 8 digits of 0 <= value < 10^8.
void PutEight(char* out, std::uint32_t value) {
  for (int i = 6; i >= 0; i -= 2) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    std::memcpy(out + i, kPairs + pair * 2, 2);
  }
}

// The 17 digits of 10^16 <= value < 10^17.
void PutSeventeen(char* out, std::uint64_t value) {
  out[0] = static_cast<char>('0' + value / kPow10_16);
  const std::uint64_t rest = value % kPow10_16;
  PutEight(out + 1, static_cast<std::uint32_t>(rest / 100'000'000));
  PutEight(out + 9, static_cast<std::uint32_t>(rest % 100'000'000));
}

// "%.17g" of a number as std::to_chars writes it: the shortest form of 17 significant digits.
// The digits are put in place and moved a byte at a time: a block copy of bytes just written
// stalls on reading them back.
char* PutNumberText(char* out, double value) {
  Digits17 number{};
  const double magnitude = value < 0 ? -value : value;
  if (!FixedDigits17(magnitude, number)) {
    // JSON has no infinity or NaN; nothing the program computes is either.
    return std::to_chars(out, out + 32, value, std::chars_format::general, 17).ptr;
  }
  if (value < 0) *out++ = '-';
  char* end = nullptr;
  if (number.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > number.exponent; --i) *out++ = '0';
    PutSeventeen(out, number.digits);
    end = out + 17;
  } else {
    // The whole part moved a place to the left, for the point.
    const int whole = number.exponent + 1;
    PutSeventeen(out + 1, number.digits);
    for (int i = 0; i < whole; ++i) out[i] = out[i + 1];
    out[whole] = '.';
    end = out + 18;
  }
  // Trailing zeros of the fraction are dropped, and a point with nothing after it, as %g
  // drops them; the first digit is never 0.
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return end;
}

void AppendInteger(std::string& line, std::int64_t value) {
  char text[24];
  line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendShortest(std::string& line, double value) {
  char text[32];
  line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendFloat(std::string& line, double value) {
  char text[32];
  line.append(text,
              std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr);
}

void AppendFixed(std::string& line, double value, int decimals) {
  char text[352];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) {
    line += FixedText(value, decimals);
    return;
  }
  char* begin = text;
  // No "-0.0".
  if (text[0] == '-' &&
      std::all_of(text + 1, result.ptr, [](char c) { return c == '0' || c == '.'; })) {
    ++begin;
  }
  line.append(begin, result.ptr);
}

void AppendDate(std::string& line, int year, int month, int day) {
  if (Fits(year, 10000) && Fits(month, 100) && Fits(day, 100)) {
    char text[10];
    char* out = PutDigits(text, year, 4);
    *out++ = '-';
    out = PutDigits(out, month, 2);
    *out++ = '-';
    out = PutDigits(out, day, 2);
    line.append(text, out);
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  line += text;
}

// "05:12" of minutes after midnight.
void AppendClock(std::string& line, int minutes) {
  if (Fits(minutes, 100 * 60)) {
    char text[5];
    PutDigits(text, minutes / 60, 2);
    text[2] = ':';
    PutDigits(text + 3, minutes % 60, 2);
    line.append(text, sizeof text);
    return;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  line += text;
}

// "1994-06-20T05:12-07:00": the offset is the zone west of Greenwich, with its sign turned.
void AppendIso(std::string& line, int year, int month, int day, int minutes, int zone) {
  const int offset = zone < 0 ? -zone : zone;
  const char sign = zone > 0 ? '-' : '+';
  if (Fits(year, 10000) && Fits(month, 100) && Fits(day, 100) && Fits(minutes, 100 * 60) &&
      Fits(offset, 100)) {
    // The usual time at once.
    char text[22];
    char* out = PutDigits(text, year, 4);
    *out++ = '-';
    out = PutDigits(out, month, 2);
    *out++ = '-';
    out = PutDigits(out, day, 2);
    *out++ = 'T';
    out = PutDigits(out, minutes / 60, 2);
    *out++ = ':';
    out = PutDigits(out, minutes % 60, 2);
    *out++ = sign;
    out = PutDigits(out, offset, 2);
    *out++ = ':';
    *out++ = '0';
    *out++ = '0';
    line.append(text, out);
    return;
  }
  AppendDate(line, year, month, day);
  line += 'T';
  AppendClock(line, minutes);
  line += sign;
  char text[16];
  std::snprintf(text, sizeof text, "%02d", offset);
  line += text;
  line += ":00";
}

}  // namespace

void AppendNumberText(std::string& line, double value) {
  char text[32];
  line.append(text, PutNumberText(text, value));
}

std::string NumberText(double value) {
  char text[32];
  return std::string(text, PutNumberText(text, value));
}

Value Null(std::string_view shown) {
  Value value;
  if (!shown.empty()) {
    value.table_ = Value::Table::kGiven;
    value.tableText_ = shown;
  }
  return value;
}

Value Bool(bool flag) {
  Value value;
  value.kind_ = Value::Kind::kBool;
  value.integer_ = flag ? 1 : 0;
  return value;
}

Value Integer(std::int64_t integer) {
  Value value;
  value.kind_ = Value::Kind::kInteger;
  value.integer_ = integer;
  return value;
}

Value Number(double number) {
  Value value;
  value.kind_ = Value::Kind::kNumber;
  value.number_ = number;
  return value;
}

Value Shortest(double number) {
  Value value;
  value.kind_ = Value::Kind::kShortest;
  value.number_ = number;
  return value;
}

Value Float(float number) {
  Value value;
  value.kind_ = Value::Kind::kFloat;
  value.number_ = static_cast<double>(number);
  return value;
}

Value Fixed(double number, int decimals) {
  Value value;
  value.kind_ = Value::Kind::kFixed;
  value.number_ = number;
  value.decimals_ = decimals;
  return value;
}

Value String(std::string_view text) {
  Value value;
  value.kind_ = Value::Kind::kString;
  value.text_ = text;
  return value;
}

Value Shown(Value value, std::string text) {
  value.table_ = Value::Table::kGiven;
  value.tableText_ = std::move(text);
  return value;
}

Value ShownFixed(Value value, double shown, int decimals, const char* suffix) {
  value.table_ = Value::Table::kFixed;
  value.tableNumber_ = shown;
  value.tableDecimals_ = decimals;
  value.tableSuffix_ = suffix;
  return value;
}

Value Share(double share) {
  return ShownFixed(Number(share), share * 100.0, 0, "%");
}

Value Composite(std::string json, std::string csv, std::string text) {
  Value value;
  value.kind_ = Value::Kind::kComposite;
  value.text_ = std::move(json);
  value.csv_ = std::move(csv);
  value.table_ = Value::Table::kGiven;
  value.tableText_ = std::move(text);
  return value;
}

Value LocalMinutes(int year, int month, int day, int minutes, int zone) {
  if (minutes >= 24 * 60) {
    // The midnight that ends the date is the next date's 00:00.
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leap ? 29 : kLengths[month - 1];
    minutes -= 24 * 60;
    if (++day > length) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  Value value;
  value.kind_ = Value::Kind::kClock;
  value.clock_ = {year, month, day, minutes, zone};
  return value;
}

Value LocalTime(int year, int month, int day, double hours, int zone) {
  return LocalMinutes(year, month, day, static_cast<int>(std::lround(hours * 60.0)), zone);
}

Value PacificTime(std::int64_t utcSeconds) {
  const LocalClockReading reading = ReadLocalClock(utcSeconds);
  constexpr int kPacificZone = 8;
  return LocalMinutes(reading.year, reading.month, reading.day, reading.hour * 60 + reading.minute,
                      kPacificZone - (reading.daylightSaving ? 1 : 0));
}

Value PacificHours(std::int64_t utcSeconds) {
  const LocalClockReading reading = ReadLocalClock(utcSeconds);
  return Number(reading.hour + reading.minute / 60.0);
}

void Value::AppendPlain(std::string& line) const {
  switch (kind_) {
    case Kind::kNull:
      break;
    case Kind::kBool:
      line += integer_ != 0 ? "true" : "false";
      break;
    case Kind::kInteger:
      AppendInteger(line, integer_);
      break;
    case Kind::kNumber:
      AppendNumberText(line, number_);
      break;
    case Kind::kShortest:
      AppendShortest(line, number_);
      break;
    case Kind::kFloat:
      AppendFloat(line, number_);
      break;
    case Kind::kFixed:
      AppendFixed(line, number_, decimals_);
      break;
    case Kind::kString:
      line += text_;
      break;
    case Kind::kClock:
      AppendIso(line, clock_.year, clock_.month, clock_.day, clock_.minutes, clock_.zone);
      break;
    case Kind::kComposite:
      line += csv_;
      break;
  }
}

void Value::AppendJson(std::string& line) const {
  switch (kind_) {
    case Kind::kNull:
      line += "null";
      break;
    case Kind::kString:
      AppendJsonString(line, text_);
      break;
    case Kind::kClock:
      // Digits, '-', ':', 'T' and '+' need no escapes.
      line += '"';
      AppendPlain(line);
      line += '"';
      break;
    case Kind::kComposite:
      line += text_;
      break;
    default:
      AppendPlain(line);
      break;
  }
}

void Value::AppendCsv(std::string& line) const {
  switch (kind_) {
    case Kind::kString:
      AppendCsvField(line, text_);
      break;
    case Kind::kComposite:
      AppendCsvField(line, csv_);
      break;
    default:
      // Numbers, clock times and true/false hold nothing a CSV field quotes.
      AppendPlain(line);
      break;
  }
}

void Value::AppendText(std::string& line) const {
  switch (table_) {
    case Table::kGiven:
      line += tableText_;
      return;
    case Table::kFixed: {
      char text[352];
      const auto result = std::to_chars(text, text + sizeof text, tableNumber_,
                                        std::chars_format::fixed, tableDecimals_);
      if (result.ec == std::errc{}) {
        line.append(text, result.ptr);
      } else {
        line += FixedText(tableNumber_, tableDecimals_);
      }
      line += tableSuffix_;
      return;
    }
    case Table::kOwn:
      break;
  }
  switch (kind_) {
    case Kind::kBool:
      line += integer_ != 0 ? "yes" : "no";
      break;
    case Kind::kClock:
      AppendClock(line, clock_.minutes);
      break;
    default:
      AppendPlain(line);
      break;
  }
}

void Value::Append(std::string& line, Format format) const {
  switch (format) {
    case Format::kJson:
      AppendJson(line);
      return;
    case Format::kCsv:
      AppendCsv(line);
      return;
    case Format::kText:
      break;
  }
  AppendText(line);
}

std::string Value::Json() const {
  std::string text;
  AppendJson(text);
  return text;
}

std::string Value::Csv() const {
  std::string text;
  AppendPlain(text);
  return text;
}

std::string Value::Text() const {
  std::string text;
  AppendText(text);
  return text;
}

void AppendJsonString(std::string& line, std::string_view text) {
  line += '"';
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      line += '\\';
      line += c;
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      line += escape;
    } else {
      line += c;
    }
  }
  line += '"';
}

std::string JsonString(std::string_view text) {
  std::string json;
  AppendJsonString(json, text);
  return json;
}

std::string DateText(int year, int month, int day) {
  std::string text;
  AppendDate(text, year, month, day);
  return text;
}

namespace {

bool NeedsQuotes(std::string_view text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return true;
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

void AppendCsvField(std::string& line, std::string_view text) {
  if (!NeedsQuotes(text)) {
    line += text;
    return;
  }
  line += '"';
  for (const char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string CsvField(std::string_view text) {
  std::string field;
  AppendCsvField(field, text);
  return field;
}

namespace detail {

void PadTableCell(std::string& line, std::size_t start, int width) {
  // Widths count characters; a UTF-8 name is only ever in a left-aligned last column.
  const auto size = static_cast<int>(line.size() - start);
  const int pad = (width < 0 ? -width : width) - size;
  if (pad <= 0) return;
  if (width > 0) line.insert(start, static_cast<std::size_t>(pad), ' ');
  if (width < 0) line.append(static_cast<std::size_t>(pad), ' ');
}

std::string UpperFirst(std::string_view key) {
  std::string text(key);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace detail

}  // namespace marshwick::output
