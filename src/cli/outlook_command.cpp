/*
 * Runs the outlook command: it turns a place and a month into rated days, written as a table, CSV,
 * JSON or a calendar, with a picture on request. All option checks come first, then a single
 * computation of the month fills the outlook that every writer shares. Output begins only after
 * that, so a refused option or a failed computation writes no outlook. A picture sent to standard
 * output replaces the text, while one sent to a file is written before it.
 */
#include "cli/outlook_command.h"

#include <charconv>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "cli/command_line.h"
#include "date/prediction_date.h"
#include "locations/site.h"
#include "outlook/outlook.h"
#include "outlook/outlook_calendar.h"
#include "outlook/outlook_format.h"
#include "outlook/outlook_picture.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/png_file.h"

namespace marshwick::cli {

namespace {

enum class Format { kTable, kCsv, kJson, kCalendar };

// Accepts exactly the given number of characters, all of them digits. The digit search is needed
// besides from_chars, which takes a minus sign: "-123" has four characters and would otherwise
// pass as a year. value may already be changed when the result is false.
bool ParseDigits(std::string_view text, std::size_t digits, int& value) {
  if (text.size() != digits) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && text.find_first_not_of("0123456789") == text.npos;
}

// The latest time a calendar's stamp can hold: 9999-12-31 23:59:59 UTC.
constexpr std::int64_t kLastStamp = 253402300799;

// The creation time of the calendar: SOURCE_DATE_EPOCH when set, for reproducible files. A
// value that is not a whole number of seconds from 1970 to the year 9999 is ignored, as a
// malformed one is.
std::int64_t CalendarStamp() {
  // The whole text must be consumed: "12x" stops at the x and falls through to the clock. An empty
  // text or a number too large for 64 bits sets ec and does the same.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
    const std::string_view text(epoch);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc{} && ptr == text.data() + text.size() && !text.empty() && value >= 0 &&
        value <= kLastStamp) {
      return value;
    }
  }
  return platform::Pc().clock.Now();
}

}  // namespace

// The length and the dash are tested before the parts are cut out, so "1994-6" fails at once and
// "1994-06" gives 1994 and 6. The month is 1-12 here, and the year's range is not checked.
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

// Each failure returns through fail, which puts the message out under the command's name and gives
// the exit status.
int RunOutlookCommand(Arguments args, std::ostream& out, std::ostream& err,
                      const SpecialPlaceTable& specialPlaces) {
  CommandLine line("outlook",
                   "A month of days rated for fishing and hunting, each with its best periods,\n"
                   "as a table, CSV, JSON, an iCalendar file or a picture.",
                   "PLACE --month YYYY-MM [--csv|--json|--ics] [--png FILE]");
  PlaceOptions place(line);
  std::string monthText, png;
  line.AddValue("--month", monthText, "YYYY-MM", "the month, or this or next (the machine's)");
  bool csv = false, json = false, ics = false;
  line.AddFlag("--csv", csv, "comma-separated values with a header line");
  line.AddFlag("--json", json, "JSON");
  line.AddFlag("--ics", ics, "an iCalendar file (a place in Pacific time)");
  line.AddValue("--png", png, "FILE", "also the month as a picture; - for it alone on output");
  AddPlaceHelp(line);
  if (const auto status = line.Parse(std::move(args), out, err)) return *status;
  const auto fail = [&](const std::string& message) { return line.Fail(err, message); };
  platform::ResetPc();
  std::string error;
  CurrentSite site;
  if (!place.Select(specialPlaces, site, error)) return fail(error);
  // Each flag adds 0 or 1, so a sum above 1 means that at least two were given. After this the
  // order of the choice below does not matter.
  if (csv + json + ics > 1) return fail("choose one of --csv, --json and --ics");
  const Format format = csv    ? Format::kCsv
                        : json ? Format::kJson
                        : ics  ? Format::kCalendar
                               : Format::kTable;
  if (!line.Given("--month")) return fail("--month YYYY-MM is required");
  // An empty file name has to be refused here, because further down an empty png means that no
  // picture was asked for.
  if (line.Given("--png") && png.empty()) return fail("--png needs a value (FILE)");
  // The table is the default format and simply gives way to the picture; a format asked for by a
  // flag would be lost, so that pair is refused.
  if (png == "-" && format != Format::kTable) {
    return fail(
        "--png - takes standard output for the picture; write it to a file with --csv, "
        "--json or --ics");
  }
  int year = 0;
  int month = 0;
  if (!ParseMonthArgument(monthText, year, month, error)) return fail(error);
  // The month's year is the prediction year; a --year that chose another cannot hold.
  if (line.Year() != PREDICTION_YEAR && line.Year() != year) {
    // For example, --year 1995 with --month 1996-03 ends here.
    return fail("--month " + monthText + " is not in --year " + std::to_string(line.Year()));
  }

  // The calendar's times are Pacific clock times; a place in another zone would be misplaced.
  if (format == Format::kCalendar && site.timeZone != outlook::kCalendarZoneHours) {
    return fail("--ics needs a place in Pacific time (zone 8), not zone " +
                std::to_string(site.timeZone));
  }
  outlook::MonthOutlook outlook;
  if (!outlook::ComputeMonthOutlook(site, year, month, outlook, error)) return fail(error);
  if (png == "-") {
    // Standard output takes the picture alone.
    platform::Graphics graphics;
    std::vector<std::uint8_t> bytes;
    // The picture is encoded in memory first, so a failure in drawing or encoding leaves standard
    // output empty.
    if (!outlook::DrawOutlookPicture(outlook, graphics, error) ||
        !platform::EncodePng(graphics, bytes, error)) {
      return fail(error);
    }
    // PNG data contains zero bytes, so it is written by length and not as text.
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return 0;
  }
  // A picture that cannot be written ends the command before any text goes out.
  if (!png.empty() && !outlook::WriteOutlookPng(outlook, png, error)) return fail(error);
  switch (format) {
    case Format::kTable:
      outlook::WriteTable(site, specialPlaces, outlook, out);
      break;
    case Format::kCsv:
      outlook::WriteCsv(site, specialPlaces, outlook, out);
      break;
    case Format::kJson:
      outlook::WriteJson(site, specialPlaces, outlook, out);
      break;
    case Format::kCalendar:
      outlook::WriteCalendar(outlook, CalendarStamp(), out);
      break;
  }
  return 0;
}

}  // namespace marshwick::cli
