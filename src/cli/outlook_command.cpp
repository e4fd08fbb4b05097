#include "cli/outlook_command.h"

#include <charconv>
#include <cstdlib>
#include <ostream>

#include "cli/place_argument.h"
#include "date/prediction_date.h"
#include "locations/site.h"
#include "outlook/outlook.h"
#include "outlook/outlook_calendar.h"
#include "outlook/outlook_format.h"
#include "outlook/outlook_picture.h"
#include "platform/machine.h"

namespace marshwick::cli {

namespace {

enum class Format { kTable, kCsv, kJson, kCalendar };

bool ParseDigits(std::string_view text, std::size_t digits, int& value) {
  if (text.size() != digits) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && text.find_first_not_of("0123456789") == text.npos;
}

// The creation time of the calendar: SOURCE_DATE_EPOCH when set, for reproducible files.
std::int64_t CalendarStamp() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
    const std::string_view text(epoch);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc{} && ptr == text.data() + text.size() && !text.empty()) return value;
  }
  return platform::Pc().clock.Now();
}

}  // namespace

bool ParseMonthArgument(const std::string& text, int& year, int& month, std::string& error) {
  const std::string_view view(text);
  if (view.size() != 7 || view[4] != '-' || !ParseDigits(view.substr(0, 4), 4, year) ||
      !ParseDigits(view.substr(5), 2, month)) {
    error = "--month needs YYYY-MM, not '" + text + "'";
    return false;
  }
  if (month < 1 || month > 12) {
    error = "--month: month " + std::to_string(month) + " is not 1-12";
    return false;
  }
  return true;
}

int RunOutlookCommand(Arguments args, std::ostream& out, std::ostream& err) {
  const auto fail = [&err](const std::string& message) {
    err << "outlook: " << message << '\n';
    return 2;
  };
  platform::ResetPc();
  std::string error;
  if (!TakePlaceArgument(args, error)) return fail(error);

  std::string monthText;
  std::string png;
  Format format = Format::kTable;
  bool formatGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    Format chosen = Format::kTable;
    if (a == "--month" && hasValue) {
      monthText = args[++i];
      continue;
    }
    if (a.rfind("--month=", 0) == 0) {
      monthText = a.substr(8);
      continue;
    }
    if (a == "--png" && hasValue) {
      png = args[++i];
      continue;
    }
    if (a == "--csv") {
      chosen = Format::kCsv;
    } else if (a == "--json") {
      chosen = Format::kJson;
    } else if (a == "--ics") {
      chosen = Format::kCalendar;
    } else {
      return fail("unknown argument '" + a + "'");
    }
    if (formatGiven && chosen != format) return fail("choose one of --csv, --json and --ics");
    format = chosen;
    formatGiven = true;
  }
  if (monthText.empty()) return fail("--month YYYY-MM is required");
  int year = 0;
  int month = 0;
  if (!ParseMonthArgument(monthText, year, month, error)) return fail(error);
  // The month's year is the prediction year; a --year that chose another cannot hold.
  if (PredictionYear() != PREDICTION_YEAR && PredictionYear() != year) {
    return fail("--month " + monthText + " is not in --year " + std::to_string(PredictionYear()));
  }

  // The calendar's times are Pacific clock times; a place in another zone would be misplaced.
  if (format == Format::kCalendar && Site.timeZone != outlook::kCalendarZoneHours) {
    return fail("--ics needs a place in Pacific time (zone 8), not zone " +
                std::to_string(Site.timeZone));
  }
  outlook::MonthOutlook outlook;
  if (!outlook::ComputeMonthOutlook(year, month, outlook, error)) return fail(error);
  if (!png.empty() && !outlook::WriteOutlookPng(outlook, png, error)) return fail(error);
  switch (format) {
    case Format::kTable:
      outlook::WriteTable(outlook, out);
      break;
    case Format::kCsv:
      outlook::WriteCsv(outlook, out);
      break;
    case Format::kJson:
      outlook::WriteJson(outlook, out);
      break;
    case Format::kCalendar:
      outlook::WriteCalendar(outlook, CalendarStamp(), out);
      break;
  }
  return 0;
}

}  // namespace marshwick::cli
