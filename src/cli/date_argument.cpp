#include "cli/date_argument.h"

#include <charconv>
#include <string_view>

#include "date/date_selection.h"
#include "date/prediction_date.h"

namespace marshwick::cli {

namespace {

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end;
}

}  // namespace

bool ParseDateText(std::string_view text, int& month, int& day, std::string& error) {
  const auto dash = text.find('-');
  int m = 0;
  int d = 0;
  if (dash == std::string_view::npos || !ParseNumber(text.substr(0, dash), m) ||
      !ParseNumber(text.substr(dash + 1), d)) {
    error = "--date needs MM-DD, not '" + std::string(text) + "'";
    return false;
  }
  if (m < 1 || m > 12) {
    error = "--date: month " + std::to_string(m) + " is not 1-12";
    return false;
  }
  PrepareDaysInMonth();
  if (d < 1 || d > DaysInMonth[m - 1]) {
    error = "--date: " + std::string(text) + " is not a day of " + std::to_string(PREDICTION_YEAR);
    return false;
  }
  month = m - 1;
  day = d;
  return true;
}

bool TakeDateArgument(std::vector<std::string>& args, int& month, int& day, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::size_t taken = 1;
    if (args[i] == "--date") {
      if (i + 1 >= args.size()) {
        error = "--date needs MM-DD";
        return false;
      }
      value = args[i + 1];
      taken = 2;
    } else if (args[i].rfind("--date=", 0) == 0) {
      value = args[i].substr(7);
    } else {
      continue;
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + taken));
    return ParseDateText(value, month, day, error);
  }
  error = "--date MM-DD is required";
  return false;
}

}  // namespace marshwick::cli
