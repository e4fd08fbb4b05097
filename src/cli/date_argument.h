// The date and year arguments of the command line: --date MM-DD or YYYY-MM-DD, a day of the
// prediction year, and --year YYYY or --year today.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marshwick::cli {

// Finds --date MM-DD (or --date=MM-DD) in args, removes it and gives month (0-11) and day.
// Returns false with a one-line message when it is missing or not a day of year.
[[nodiscard]] bool TakeDateArgument(std::vector<std::string>& args, int year, int& month, int& day,
                                    std::string& error);

// MM-DD (or today) as a month (0-11) and day of year; false with a message otherwise.
bool ParseDateText(std::string_view text, int year, int& month, int& day, std::string& error);

// A --year value: four digits of a year from 1901 to 2099, or "today", the year of the
// machine's local date at now (seconds since 1970). False with a one-line message otherwise.
[[nodiscard]] bool ParseYearValue(std::string_view text, std::int64_t now, int& year,
                                  std::string& error);

// Finds the prediction year of a batch command: the year of --year YYYY (or --year=YYYY, or
// --year today), else that of a --date YYYY-MM-DD; without either the command takes the
// default year. Leaves the year found as one --year=YYYY at the front of args, and a --date
// YYYY-MM-DD as --date MM-DD. Returns false with a one-line message for a bad or out-of-range
// year, or a date whose year is not --year's.
[[nodiscard]] bool TakeYearArgument(std::vector<std::string>& args, std::string& error);

}  // namespace marshwick::cli
