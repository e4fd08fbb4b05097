#include "output/record_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "locations/place_database.h"
#include "output/place_record.h"

namespace marshwick::output {
namespace {

std::string Printf17(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

TEST(RecordWriter, NumbersHaveTheDigitsOfPrintf17) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                24.0,
                                5.1945399898618874,
                                1e-7,
                                1e22,
                                1e-300,
                                DBL_MAX,
                                DBL_MIN,
                                -122.33333333333333,
                                0.1,
                                85.66717529296875};
  std::mt19937_64 random(22);
  std::uniform_real_distribution<double> hours(0.0, 24.0);
  for (int i = 0; i < 2000; ++i) values.push_back(hours(random));
  for (const double value : values) {
    EXPECT_EQ(NumberText(value), Printf17(value)) << Printf17(value);
    EXPECT_EQ(std::strtod(NumberText(value).c_str(), nullptr), value);
  }
  EXPECT_EQ(Float(10.2248974F).Json(), "10.2248974");
  EXPECT_EQ(Fixed(-0.04, 1).Json(), "0.0");  // no "-0.0"
  EXPECT_EQ(Fixed(28.984104, 5).Json(), "28.98410");
}

std::string ToChars17(double value) {
  char text[32];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr);
}

// The digits are computed without the library for most numbers; they must be its digits for
// every double, and above all where rounding is hard.
TEST(RecordWriter, NumbersHaveTheLibrarysDigitsForEveryDouble) {
  std::vector<double> values = {0.0,
                                -0.0,
                                DBL_MIN,
                                -DBL_MIN,
                                DBL_TRUE_MIN,
                                DBL_MAX,
                                HUGE_VAL,
                                -HUGE_VAL,
                                std::nan(""),
                                1.0,
                                2.0,
                                48.0,
                                1e-5,
                                0.1,
                                0.3,
                                2.0 / 3.0,
                                9007199254740992.0,
                                9007199254740993.0};
  std::mt19937_64 random(25);
  // Every bit pattern: all magnitudes and signs, subnormals, infinities and NaN.
  for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(random()));
  // Numbers written without an exponent (1e-5 to 1e17), with random mantissas.
  std::uniform_int_distribution<int> exponent(-18, 57);
  for (int i = 0; i < 200000; ++i) {
    const double value =
        std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, exponent(random));
    values.push_back((i & 1) != 0 ? -value : value);
  }
  // Powers of ten and their neighbours, which round up or down to a digit more or less:
  // 9.9999999999999999e-5 and 99999999999999999 are the next power's neighbours.
  for (int power = -7; power <= 19; ++power) {
    double value = std::pow(10.0, power);
    for (int step = 0; step < 8; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 16; ++step) {
      values.push_back(value);
      values.push_back(-value);
      value = std::nextafter(value, HUGE_VAL);
    }
  }
  // Exact ties: v * 10^s has a fraction of exactly one half at the 17th digit, which
  // rounds to even (v = odd / 2^(s+1), 10^(16-s) <= v < 10^(17-s)).
  for (int s = 0; s <= 4; ++s) {
    const double low = std::pow(10.0, 16 - s);
    std::uniform_real_distribution<double> within(low, low * 10.0);
    for (int i = 0; i < 2000; ++i) {
      const double scale = std::ldexp(1.0, s + 1);
      const double odd = std::floor(within(random) * scale / 2.0) * 2.0 + 1.0;
      const double value = odd / scale;
      if (value * scale != odd || odd >= 0x1p53) continue;
      values.push_back(value);
      values.push_back(-value);
    }
  }
  // Integers and the 1e16-1e17 edge of the fixed form.
  for (double value = 1e16 - 50; value < 1e16 + 50; value += 2) values.push_back(value);
  for (double value = 1e17 - 320; value < 1e17 + 320; value += 16) values.push_back(value);
  for (int i = -1000; i <= 1000; ++i) values.push_back(i);
  // The hours the program writes: every minute and random instants of two days.
  for (int minute = 0; minute <= 48 * 60; ++minute) values.push_back(minute / 60.0);
  std::uniform_real_distribution<double> hours(0.0, 48.0);
  for (int i = 0; i < 20000; ++i) values.push_back(hours(random));

  int failures = 0;
  for (const double value : values) {
    const std::string expected = ToChars17(value);
    if (NumberText(value) != expected && ++failures <= 20) {
      ADD_FAILURE() << expected << " written as " << NumberText(value);
    }
    if (std::isfinite(value) && Printf17(value) != expected && ++failures <= 20) {
      ADD_FAILURE() << expected << " is " << Printf17(value) << " in printf";
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(RecordWriter, FixedTextIsWhatPrintfWrites) {
  // Halves that round to even, the negative zero, and a sweep of illumination-like values.
  std::vector<double> values = {0.125, 0.375, 2.5, 3.5, -0.04, -0.0, 0.0, 99.95, 100.0, 1e300};
  for (int i = -2000; i <= 2000; ++i) values.push_back(i * 0.0125 + i * 1e-7);
  for (const double value : values) {
    for (const int decimals : {0, 1, 2}) {
      char expected[400];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      EXPECT_EQ(FixedText(value, decimals), expected) << value << " " << decimals;
    }
  }
}

TEST(RecordWriter, LocalTimesAreIsoWithTheZonesOffset) {
  struct Case {
    int year, month, day;
    double hours;
    int zone;
    const char* iso;
    const char* clock;
  };
  const Case cases[] = {
      {1994, 6, 21, 5.1945399898618874, 7, "1994-06-21T05:12-07:00", "05:12"},
      {1994, 1, 4, 11.2177, 8, "1994-01-04T11:13-08:00", "11:13"},
      {1994, 6, 21, 0.004, 7, "1994-06-21T00:00-07:00", "00:00"},
      // A time that rounds to the midnight ending the date is the next date's 00:00.
      {1994, 6, 30, 23.997, 7, "1994-07-01T00:00-07:00", "00:00"},
      {1994, 12, 31, 23.999, 8, "1995-01-01T00:00-08:00", "00:00"},
      {2024, 2, 28, 23.9999, 8, "2024-02-29T00:00-08:00", "00:00"},
      {2023, 2, 28, 23.9999, 8, "2023-03-01T00:00-08:00", "00:00"},
      {2026, 3, 1, 12.5, -1, "2026-03-01T12:30+01:00", "12:30"},
      {2026, 3, 1, 23.5, 0, "2026-03-01T23:30+00:00", "23:30"},
      {999, 10, 9, 9.75, 11, "0999-10-09T09:45-11:00", "09:45"},
      // Parts beyond their digits are written whole, as printf writes them.
      {10000, 1, 1, 1.5, 8, "10000-01-01T01:30-08:00", "01:30"},
      {1994, 6, 21, 1.5, 100, "1994-06-21T01:30-100:00", "01:30"},
  };
  for (const Case& c : cases) {
    const Value value = LocalTime(c.year, c.month, c.day, c.hours, c.zone);
    EXPECT_EQ(value.Csv(), c.iso);
    EXPECT_EQ(value.Json(), std::string("\"") + c.iso + "\"");
    EXPECT_EQ(value.Text(), c.clock);
  }
}

// Each kind of value is kept as what it is and written in the form asked for.
TEST(RecordWriter, EachValueHasItsThreeForms) {
  struct Case {
    Value value;
    const char* json;
    const char* csv;      // the CSV field before quoting
    const char* csvLine;  // as a CSV line holds it
    const char* text;
  };
  const Case cases[] = {
      {Null(), "null", "", "", ""},
      {Null("--:--"), "null", "", "", "--:--"},
      {Bool(true), "true", "true", "true", "yes"},
      {Bool(false), "false", "false", "false", "no"},
      {Integer(-42), "-42", "-42", "-42", "-42"},
      {Number(5.1945399898618874), "5.1945399898618874", "5.1945399898618874", "5.1945399898618874",
       "5.1945399898618874"},
      {Shortest(47.6), "47.6", "47.6", "47.6", "47.6"},
      {Float(0.1F), "0.100000001", "0.100000001", "0.100000001", "0.100000001"},
      {Fixed(-0.004, 2), "0.00", "0.00", "0.00", "0.00"},
      {String("a \"b\", c"), "\"a \\\"b\\\", c\"", "a \"b\", c", "\"a \"\"b\"\", c\"",
       "a \"b\", c"},
      {Shown(Integer(7), "seven"), "7", "7", "7", "seven"},
      {Share(0.954), "0.95399999999999996", "0.95399999999999996", "0.95399999999999996", "95%"},
      {ShownFixed(Number(-0.004), -0.004, 2), "-0.0040000000000000001", "-0.0040000000000000001",
       "-0.0040000000000000001", "-0.00"},
      {ShownFixed(Number(12.25), 12.25, 1, "%"), "12.25", "12.25", "12.25", "12.2%"},
      {Composite("[1, 2]", "one, two", "1 2"), "[1, 2]", "one, two", "\"one, two\"", "1 2"},
      {LocalMinutes(1994, 12, 31, 1440, 8), "\"1995-01-01T00:00-08:00\"", "1995-01-01T00:00-08:00",
       "1995-01-01T00:00-08:00", "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.Json(), c.json) << c.json;
    EXPECT_EQ(c.value.Csv(), c.csv) << c.json;
    EXPECT_EQ(c.value.Text(), c.text) << c.json;
    // Appended after what a line holds already, in the format of a document.
    const std::array<std::pair<Format, std::string>, 3> forms = {
        {{Format::kJson, c.json}, {Format::kCsv, c.csvLine}, {Format::kText, c.text}}};
    for (const auto& [format, form] : forms) {
      std::string line = "x,";
      c.value.Append(line, format);
      EXPECT_EQ(line, "x," + form) << c.json;
    }
  }
}

TEST(RecordWriter, StringsAndCsvFieldsAreQuotedWhereNeeded) {
  EXPECT_EQ(JsonString("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\u000ad\\u0001\"");
  const std::array<std::array<const char*, 2>, 6> cases = {{
      {"plain", "plain"},
      {"Seattle,Madsn.St", "\"Seattle,Madsn.St\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {" padded", "\" padded\""},
      {"", ""},
  }};
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << text;
}

struct Row {
  int number;
  const char* name;
  bool present;
};

const auto kFields = std::to_array<Field<Row>>({
    {"number", "No", 3, [](const Row& r) { return Integer(r.number); }},
    {"name", "Name", -6, [](const Row& r) { return String(r.name); }},
    {"hidden", nullptr, 0, [](const Row& r) { return Number(r.number / 4.0); }},
    {"when", "When", 5,
     [](const Row& r) { return r.present ? LocalTime(1994, 6, 21, 6.5, 7) : Null("--:--"); }},
});

// One declaration writes the three forms.
TEST(RecordWriter, OneDeclarationWritesTextCsvAndJson) {
  const std::vector<Row> rows = {{1, "a,b", true}, {22, "c", false}};
  const RowDocument<Row>::Members head = {{"year", Integer(1994)}};
  EXPECT_EQ(RowDocument<Row>(Format::kJson, kFields).Whole(head, "rows", "Title\n", rows),
            "{\"year\": 1994, \"rows\": [\n"
            "  {\"number\": 1, \"name\": \"a,b\", \"hidden\": 0.25, "
            "\"when\": \"1994-06-21T06:30-07:00\"},\n"
            "  {\"number\": 22, \"name\": \"c\", \"hidden\": 5.5, \"when\": null}\n]}\n");
  EXPECT_EQ(RowDocument<Row>(Format::kCsv, kFields).Whole(head, "rows", "Title\n", rows),
            "number,name,hidden,when\n1,\"a,b\",0.25,1994-06-21T06:30-07:00\n22,c,5.5,\n");
  EXPECT_EQ(RowDocument<Row>(Format::kText, kFields).Whole(head, "rows", "Title\n", rows, "end\n"),
            "Title\n No  Name     When\n  1  a,b     06:30\n 22  c       --:--\nend\n");
  // No rows: still a document.
  EXPECT_EQ(RowDocument<Row>(Format::kJson, kFields).Whole({}, {}, {}, {}), "[\n]\n");
  EXPECT_EQ(RowDocument<Row>(Format::kJson, kFields).Whole(head, "rows", {}, {}),
            "{\"year\": 1994, \"rows\": [\n]}\n");
  EXPECT_EQ(CsvHeader<Row>(kFields, "item"), "itemNumber,itemName,itemHidden,itemWhen");
}

TEST(PlaceRecord, DecimalDegreesEastPositiveAndTheTideOfCoastalRows) {
  CurrentSite seattle;
  seattle.regionIndex = 7;
  seattle.areaIndex = 4;
  seattle.placeIndex = 6;
  SelectCurrentSite(seattle, SpecialPlaceTable{});
  const PlaceRecord record = MakePlaceRecord(seattle, SpecialPlaceTable{});
  EXPECT_EQ(record.site, "7,4,6");
  EXPECT_EQ(record.latitude, 47.6);
  EXPECT_EQ(record.longitude, -(122.0 + 20.0 / 60.0));
  EXPECT_TRUE(record.coastal);
  EXPECT_EQ(record.tideStation, 1);

  CurrentSite crescent = seattle;
  crescent.areaIndex = 6;
  crescent.placeIndex = 0;
  SelectCurrentSite(crescent, SpecialPlaceTable{});
  const PlaceRecord bay = MakePlaceRecord(crescent, SpecialPlaceTable{});
  EXPECT_EQ(bay.tideTimeOffsetMinutes, -142);  // stored as -2:22
  EXPECT_EQ(bay.tideHeightRatio, 0.8);

  // A position of one's own has no site, and a 0 longitude is never -0.
  CurrentSite own = seattle;
  own.placeName = "47 36'N 122 20'W";
  own.longitude = 0;
  const Value object = PlaceObject(own, SpecialPlaceTable{});
  EXPECT_NE(object.Json().find("\"site\": null, \"latitude\": 47.6, \"longitude\": 0,"),
            std::string::npos)
      << object.Json();

  // A special place has the site of its row of the table it is given; a position of one's own
  // under the same indices has none.
  SpecialPlaceTable places;
  ASSERT_TRUE(AddSpecialPlace(places, "Cabin", 4700, 12000, 8));
  CurrentSite cabin;
  cabin.regionIndex = 7;
  cabin.areaIndex = 10;
  cabin.placeIndex = 0;
  SelectCurrentSite(cabin, places);
  EXPECT_EQ(MakePlaceRecord(cabin, places).site, "7,10,0");
  EXPECT_EQ(MakePlaceRecord(cabin, SpecialPlaceTable{}).site, std::nullopt);
  CurrentSite position = cabin;
  position.placeName = "47 00'N 120 00'W";
  EXPECT_EQ(MakePlaceRecord(position, places).site, std::nullopt);
}

}  // namespace
}  // namespace marshwick::output
