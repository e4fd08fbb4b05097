// The date argument of the batch commands: --date MM-DD, a day of the prediction year.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marshwick::cli {

// Finds --date MM-DD (or --date=MM-DD) in args, removes it and gives month (0-11) and day.
// Returns false with a one-line message when it is missing or not a day of the year.
bool TakeDateArgument(std::vector<std::string>& args, int& month, int& day, std::string& error);

// MM-DD as a month (0-11) and day of the prediction year; false with a message otherwise.
bool ParseDateText(std::string_view text, int& month, int& day, std::string& error);

}  // namespace marshwick::cli
