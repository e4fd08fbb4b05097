/*
 * Reads dates and years from the command line, partly by rewriting the raw arguments before a
 * command parses them. TakeYearArgument first turns relative words into dates, then gathers the
 * year from --year or a full --date, checks that the sources agree, and leaves a single --year=N
 * in front. ParseDateText and ParseYearValue check the text of one value, and TakeDateArgument
 * finds and removes --date itself. Months are counted from 0 in the results but from 1 in the
 * texts and in the clock's local time. Failures return false with a message in error.
 */
#include "cli/date_argument.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "date/prediction_date.h"
#include "platform/clock.h"

namespace marshwick::cli {

namespace {

// Takes one or two characters, all of which must belong to the number, so "6" and "06" both give 6
// and "6x" fails. A minus sign gets through, as in "-5", and is left to the range checks of the
// caller.
bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

// Where the value of an option lies in args: the next argument, or after "--name=".
struct OptionValue {
  std::size_t index = 0;   // of the option
  std::size_t taken = 0;   // arguments it takes: 1 or 2, 0 when it is missing
  std::size_t offset = 0;  // of the value in args[index + taken - 1]
};

// An index of args.size() means the option is absent; a valid index with taken 0 means it stands
// last without a value. Callers test both before they read args[index + taken - 1]. For
// "--date=06-21" the result has taken 1 and offset 7, for "--date 06-21" taken 2 and offset 0.
OptionValue FindOption(const std::vector<std::string>& args, std::string_view name,
                       std::size_t from = 0) {
  const std::string joined = std::string(name) + "=";
  for (std::size_t i = from; i < args.size(); ++i) {
    if (args[i] == name) return {i, i + 1 < args.size() ? std::size_t{2} : std::size_t{0}, 0};
    if (args[i].rfind(joined, 0) == 0) return {i, 1, joined.size()};
  }
  return {args.size(), 0, 0};
}

// Checks the shape YYYY-MM-DD alone: 1994-13-40 passes here, and its month and day are judged
// later by ParseDateText.
bool IsYearDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

bool CheckYearRange(int year, std::string_view option, std::string& error) {
  if (year >= kFirstPredictionYear && year <= kLastPredictionYear) return true;
  error = std::string(option) + ": " + std::to_string(year) + " is outside the years " +
          std::to_string(kFirstPredictionYear) + " to " + std::to_string(kLastPredictionYear) +
          " that predictions are made for";
  return false;
}

}  // namespace

bool ParseDateText(std::string_view text, int year, int& month, int& day, std::string& error) {
  if (text == "today") {
    const platform::LocalTime today =
        platform::Clock::MachineLocal(static_cast<std::int64_t>(std::time(nullptr)));
    month = today.month - 1;
    // Today's day may not exist in the year asked for: on 29 February, a year whose February has
    // 28 days gives the 28th.
    day = std::min(today.day, DaysInMonth(year, month));
    return true;
  }
  // The text is split at its first dash, "06-21" into 6 and 21. A year must have been taken off
  // before: "1994-06-21" would leave "1994" as the month, too long for ParseNumber.
  const auto dash = text.find('-');
  int m = 0;
  int d = 0;
  if (dash == std::string_view::npos || !ParseNumber(text.substr(0, dash), m) ||
      !ParseNumber(text.substr(dash + 1), d)) {
    error = "--date needs MM-DD, YYYY-MM-DD or today, not '" + std::string(text) + "'";
    return false;
  }
  if (m < 1 || m > 12) {
    error = "--date: month " + std::to_string(m) + " is not 1-12";
    return false;
  }
  // The month has passed its range check by now, so m - 1 is a valid month for DaysInMonth.
  if (d < 1 || d > DaysInMonth(year, m - 1)) {
    error = "--date: " + std::string(text) + " is not a day of " + std::to_string(year);
    return false;
  }
  month = m - 1;
  day = d;
  return true;
}

// now is in seconds as std::time gives them, and matters for "today" alone. A typed year goes into
// a local first, so year keeps its old value when the text is refused.
bool ParseYearValue(std::string_view text, std::int64_t now, int& year, std::string& error) {
  if (text == "today") {
    year = platform::Clock::MachineLocal(now).year;
    return CheckYearRange(year, "--year today", error);
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Exactly four characters must be consumed, so "94" and "1994x" fail here, while "0000" is a
  // number and is left to the range check.
  if (text.size() != 4 || ec != std::errc{} || ptr != end) {
    error = "--year needs a year like 2026, or today, not '" + std::string(text) + "'";
    return false;
  }
  if (!CheckYearRange(value, "--year", error)) return false;
  year = value;
  return true;
}

namespace {

// --date today and --month this or next as the date or month they mean at now.
void ReplaceToday(std::vector<std::string>& args, std::int64_t now) {
  // Both options are worked out from this one reading of the clock, so they cannot fall on
  // different sides of midnight.
  const platform::LocalTime today = platform::Clock::MachineLocal(now);
  char text[16];
  const OptionValue date = FindOption(args, "--date");
  if (date.index < args.size() && date.taken > 0) {
    std::string& value = args[date.index + date.taken - 1];
    if (std::string_view(value).substr(date.offset) == "today") {
      // The year is written out too, so that TakeYearArgument then treats the value like a typed
      // full date and takes its year from it.
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.year, today.month, today.day);
      // The part before offset is kept: "--date=today" keeps its "--date=", and a separate value
      // has nothing to keep.
      value = value.substr(0, date.offset) + text;
    }
  }
  const OptionValue month = FindOption(args, "--month");
  if (month.index < args.size() && month.taken > 0) {
    std::string& value = args[month.index + month.taken - 1];
    const std::string_view word = std::string_view(value).substr(month.offset);
    if (word == "this" || word == "next") {
      int year = today.year;
      int number = today.month;
      // The month after December is January of the next year: from 1994-12, "next" becomes
      // 1995-01.
      if (word == "next" && ++number > 12) {
        number = 1;
        ++year;
      }
      std::snprintf(text, sizeof text, "%04d-%02d", year, number);
      value = value.substr(0, month.offset) + text;
    }
  }
}

}  // namespace

// On success args holds at most one --year, in numeric form, and a --date in the full form has
// lost its year. On failure args may already be partly rewritten, so it should not be used
// further.
bool TakeYearArgument(std::vector<std::string>& args, std::string& error) {
  // --date today and --month this or next are the machine's local date, year included.
  ReplaceToday(args, static_cast<std::int64_t>(std::time(nullptr)));
  int year = 0;
  bool yearGiven = false;
  const OptionValue option = FindOption(args, "--year");
  if (option.index < args.size()) {
    if (option.taken == 0) {
      error = "--year needs a year like 2026, or today";
      return false;
    }
    const std::string& value = args[option.index + option.taken - 1];
    if (!ParseYearValue(std::string_view(value).substr(option.offset),
                        static_cast<std::int64_t>(std::time(nullptr)), year, error)) {
      return false;
    }
    // The value is parsed before this because value refers into args, and the erase ends that
    // reference. Taking the option out also lets the next search find a second --year.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(option.index),
               args.begin() + static_cast<std::ptrdiff_t>(option.index + option.taken));
    if (FindOption(args, "--year").index < args.size()) {
      error = "--year is given twice";
      return false;
    }
    yearGiven = true;
  }

  const OptionValue date = FindOption(args, "--date");
  if (date.index < args.size() && date.taken > 0) {
    std::string& value = args[date.index + date.taken - 1];
    const std::string_view text = std::string_view(value).substr(date.offset);
    if (IsYearDate(text)) {
      int dateYear = 0;
      // IsYearDate has made sure of four digits, so the conversion cannot fail.
      std::from_chars(text.data(), text.data() + 4, dateYear);
      // A full date may repeat the year of --year but not contradict it: --year 1994 with --date
      // 1995-06-21 is refused.
      if (yearGiven && dateYear != year) {
        error = "--date " + std::string(text) + " is not in " + std::to_string(year) +
                ", the year of --year";
        return false;
      }
      if (!CheckYearRange(dateYear, "--date", error)) return false;
      year = dateYear;
      yearGiven = true;
      // "1994-06-21" becomes "06-21", the form that ParseDateText accepts; the new string is
      // complete before it replaces the one that text points into.
      value = value.substr(0, date.offset) + std::string(text.substr(5));
    }
  }
  // The outlook's --month YYYY-MM names a year too; it must agree with a given --year.
  const OptionValue month = FindOption(args, "--month");
  // A --month without a year from --year or --date sets none here. A value of another shape than
  // YYYY-MM passes unchecked.
  if (yearGiven && month.index < args.size() && month.taken > 0) {
    const std::string_view text =
        std::string_view(args[month.index + month.taken - 1]).substr(month.offset);
    int monthYear = 0;
    if (text.size() == 7 && text[4] == '-' &&
        std::from_chars(text.data(), text.data() + 4, monthYear).ec == std::errc{} &&
        monthYear != year) {
      error = "--month " + std::string(text) + " is not in --year " + std::to_string(year);
      return false;
    }
  }
  // The year the command is to take, once and as a number.
  if (yearGiven) args.insert(args.begin(), "--year=" + std::to_string(year));
  return true;
}

// Handles the first --date, in either form, and removes it from args even when its text then
// proves bad. The year must be settled beforehand, as the day is checked against it.
bool TakeDateArgument(std::vector<std::string>& args, int year, int& month, int& day,
                      std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::size_t taken = 1;
    if (args[i] == "--date") {
      if (i + 1 >= args.size()) {
        error = "--date needs MM-DD or YYYY-MM-DD";
        return false;
      }
      // The value is copied because the erase below destroys the argument it came from.
      value = args[i + 1];
      taken = 2;
    } else if (args[i].rfind("--date=", 0) == 0) {
      value = args[i].substr(7);
    } else {
      continue;
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + taken));
    return ParseDateText(value, year, month, day, error);
  }
  error = "--date MM-DD is required";
  return false;
}

}  // namespace marshwick::cli
