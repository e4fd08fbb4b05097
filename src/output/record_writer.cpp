#include "output/record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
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

Value Null(std::string_view shown) {
  return {"null", {}, std::string(shown)};
}

Value Bool(bool value) {
  const char* text = value ? "true" : "false";
  return {text, text, value ? "yes" : "no"};
}

Value Integer(std::int64_t value) {
  std::string text = std::to_string(value);
  return {text, text, text};
}

std::string NumberText(double value) {
  // JSON has no infinity or NaN; nothing the program computes is either.
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
  return std::string(text, result.ptr);
}

Value Number(double value) {
  std::string text = NumberText(value);
  return {text, text, std::move(text)};
}

Value Float(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                    std::chars_format::general, 9);
  std::string digits(text, result.ptr);
  return {digits, digits, digits};
}

Value Fixed(double value, int decimals) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string digits(text, result.ptr);
  // No "-0.0".
  if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string::npos) {
    digits.erase(0, 1);
  }
  return {digits, digits, digits};
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      json += escape;
    } else {
      json += c;
    }
  }
  json += '"';
  return json;
}

Value String(std::string_view text) {
  return {JsonString(text), std::string(text), std::string(text)};
}

Value Shown(Value value, std::string text) {
  value.text = std::move(text);
  return value;
}

Value Share(double value) {
  Value number = Number(value);
  number.text = FixedText(value * 100.0, 0) + '%';
  return number;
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

}  // namespace

std::string DateText(int year, int month, int day) {
  if (Fits(year, 10000) && Fits(month, 100) && Fits(day, 100)) {
    char text[10];
    char* out = PutDigits(text, year, 4);
    *out++ = '-';
    out = PutDigits(out, month, 2);
    *out++ = '-';
    out = PutDigits(out, day, 2);
    return std::string(text, out);
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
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
  // The offset is the zone west of Greenwich, with its sign turned: zone 7 is -07:00.
  const int offset = zone < 0 ? -zone : zone;
  const char sign = zone > 0 ? '-' : '+';
  if (Fits(minutes, 100 * 60) && Fits(offset, 100)) {
    std::string iso = DateText(year, month, day);
    char rest[16];
    char* out = rest;
    *out++ = 'T';
    out = PutDigits(out, minutes / 60, 2);
    *out++ = ':';
    out = PutDigits(out, minutes % 60, 2);
    *out++ = sign;
    out = PutDigits(out, offset, 2);
    *out++ = ':';
    *out++ = '0';
    *out++ = '0';
    iso.append(rest, out);
    std::string json;
    json.reserve(iso.size() + 2);
    json += '"';
    json += iso;
    json += '"';
    return {std::move(json), std::move(iso), std::string(rest + 1, rest + 6)};
  }
  char clock[24];
  std::snprintf(clock, sizeof clock, "%02d:%02d", minutes / 60, minutes % 60);
  char iso[64];
  std::snprintf(iso, sizeof iso, "%sT%s%c%02d:00", DateText(year, month, day).c_str(), clock, sign,
                offset);
  return {JsonString(iso), iso, clock};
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

std::string TableCell(const std::string& text, int width, bool first) {
  std::string cell = first ? "" : "  ";
  // Widths count characters; a UTF-8 name is only ever in a left-aligned last column.
  const auto size = static_cast<int>(text.size());
  const int pad = (width < 0 ? -width : width) - size;
  if (width > 0 && pad > 0) cell.append(static_cast<std::size_t>(pad), ' ');
  cell += text;
  if (width < 0 && pad > 0) cell.append(static_cast<std::size_t>(pad), ' ');
  return cell;
}

std::string UpperFirst(std::string_view key) {
  std::string text(key);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace detail

}  // namespace marshwick::output
