// Writing the batch commands' tables: CSV fields quoted as RFC 4180 has it, clock texts as
// HH:MM, numbers that read back exactly, and names in UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "output/record_writer.h"

namespace marshwick::cli {

using output::CsvField;

// The writer's format of a command's choice.
output::Format OutputFormat(TableFormat format);
// The fields joined by commas, each quoted as needed, ending with a line break.
std::string CsvLine(std::initializer_list<std::string_view> fields);

// A clock text ("7:58" or " 7:58") as HH:MM ("07:58").
std::string HourMinute(std::string_view clockText);

// A single-precision number with the 9 significant digits that read back exactly.
std::string FloatText(float value);

// A place or area name as the program shows it (code page 437 bytes, stored form) in UTF-8.
std::string Utf8Name(std::string_view storedName);

}  // namespace marshwick::cli
