/*
 * Checks that a year's almanac, computed with each day worked out once and spread over threads,
 * agrees with the slower calculation a chart makes for every single date. The fixture builds that
 * slower answer as CSV rows, and the tests compare it with the fast path as text, so a difference
 * in the last printed digit fails. Other tests feed places into the document writers and compare
 * the joined pieces with a document put together on one thread. Writers that refuse text show how
 * far a stream gets before it stops. Daylight saving depends on the process-wide TZ variable, so
 * it is cleared before each test.
 */
#include "almanac/almanac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "astronomy/astronomy_days.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "support/select_place.h"

namespace marshwick {
namespace {

// Runs each test without TZ (the default daylight-saving rule) and puts TZ back afterwards.
// Its special places are its own.
class AlmanacTest : public ::testing::Test {
 protected:
  // The value is copied into a string before unsetenv, because the pointer from getenv need not
  // stay valid once the environment changes.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    unsetenv("TZ");
  }
  void TearDown() override {
    // An empty optional means TZ was not set at all, which differs from TZ set to an empty string,
    // so that case removes the variable again.
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }

  // Resolves the indices against the fixture's own table, so a special place has to be added to
  // specialPlaces before its row is asked for.
  CurrentSite Row(int region, int area, int place) const {
    return testing::SiteAt(region, area, place, specialPlaces);
  }

  // The almanac as a chart of each date computes it: the whole four-day table of the date,
  // of which the date is the second day.
  static std::vector<std::string> PerDateRows(const CurrentSite& site, int year) {
    std::vector<std::string> rows;
    for (const AlmanacDate& d : AlmanacDates(year)) {
      PredictionDateRecord date;
      date.month = static_cast<std::int16_t>(d.month);
      date.day = static_cast<std::int16_t>(d.day);
      // The month stays zero-based all the way here, as in AlmanacDates: January is 0, while the
      // day of the month starts at 1.
      const std::int64_t start = ChartStartTime(year, d.month, d.day, site.timeZone);
      AstronomyDays days;
      ComputeAstronomyDays(site, date, year, start, days);
      // Index 1 picks the requested date out of the four-day table, whose first entry is the day
      // before.
      DayReport report = MakeDayReport(days, 1, year, d.month, d.day, site.timeZone, start);
      // A new context for each date keeps anything held from an earlier date out of the expected
      // rows. AddHuntingDay completes the report in place, so it has to run before the row is
      // formatted.
      AstronomyContext context;
      AddHuntingDay(context, ObserverFromStored(site.latitude, site.longitude), report);
      rows.push_back(DayReportCsv(report));
    }
    return rows;
  }

  static std::vector<std::string> CsvRows(const std::vector<DayReport>& days) {
    std::vector<std::string> rows;
    for (const DayReport& day : days) rows.push_back(DayReportCsv(day));
    return rows;
  }

  // GoogleTest builds a new fixture object for each test, so places added in one test do not show
  // up in another.
  SpecialPlaceTable specialPlaces;

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(AlmanacTest, TheYearHasEveryDateOnceInOrder) {
  const std::vector<AlmanacDate>& dates = AlmanacDates(PREDICTION_YEAR);
  ASSERT_EQ(dates.size(), 365u);
  EXPECT_EQ(dates.front().month, 0);
  EXPECT_EQ(dates.front().day, 1);
  EXPECT_EQ(dates[58].month, 1);  // February 28 is followed by March 1
  EXPECT_EQ(dates[58].day, 28);
  EXPECT_EQ(dates[59].month, 2);
  EXPECT_EQ(dates[59].day, 1);
  EXPECT_EQ(dates.back().month, 11);
  EXPECT_EQ(dates.back().day, 31);
}

TEST_F(AlmanacTest, ZonesFollowTheDaylightSavingDaysOfTheChart) {
  const std::vector<int> zones = AlmanacZones(PREDICTION_YEAR, 8);
  ASSERT_EQ(zones.size(), 365u);
  // April 3 to October 29 keep daylight saving.
  const std::size_t april3 = 31 + 28 + 31 + 2;
  // Zero-based index of the date: January to September have 273 days, and October 29 adds 28,
  // giving 301. April 3 is 90 + 2 = 92 in the same way.
  const std::size_t october29 = 31 + 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 28;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    // Both end dates are included. Zones are hours west of Greenwich, so daylight saving lowers 8
    // to 7.
    EXPECT_EQ(zones[i], i >= april3 && i <= october29 ? 7 : 8) << i;
  }
}

TEST_F(AlmanacTest, ALeapYearHasFebruary29AndItsOwnDaylightSavingDays) {
  const std::vector<AlmanacDate> dates = AlmanacDates(2024);
  ASSERT_EQ(dates.size(), 366u);
  // Index 59 is 31 + 28, the place March 1 takes in a common year.
  EXPECT_EQ(dates[59].month, 1);
  EXPECT_EQ(dates[59].day, 29);
  // March 10 to November 2 keep daylight saving in 2024.
  const std::vector<int> zones = AlmanacZones(2024, 8);
  // 31 + 29 + 9 = 69, one more than in a common year because of February 29.
  const std::size_t march10 = 31 + 29 + 9;
  // Counted back from the end of the year: without December and November 305 days remain, which is
  // the index of November 1, and one more gives November 2 at 306.
  const std::size_t november2 = 366 - 31 - 30 + 1;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    EXPECT_EQ(zones[i], i >= march10 && i <= november2 ? 7 : 8) << i;
  }
}

struct ComparisonCase {
  int year;
  int region, area, place;  // place -1: a special place, by its index
};

// Each day computed once, on any number of threads, gives byte for byte what the chart's
// four-day table of that date gives: an inland place, a coastal row, and special places at
// the two ends of the zones the editor accepts; and a leap year.
TEST_F(AlmanacTest, SameAsTheChartOfEachDate) {
  // Coordinates are degrees and minutes run together, so 12459 is 124 degrees 59 minutes west. The
  // order of the two calls matters, since the cases below address these places as 0 and 1.
  ASSERT_TRUE(AddSpecialPlace(specialPlaces, "Far West", 4500, 12459, 10));
  ASSERT_TRUE(AddSpecialPlace(specialPlaces, "Far East", 4959, 11600, 5));
  // The count of listed areas is one past the last area index, and special places are addressed at
  // that index.
  const int special = AreaCount(INLAND_REGION_COUNT);
  const ComparisonCase cases[] = {
      {1994, 0, 1, 16},                         // Ritzville
      {1994, 7, 4, 6},                          // Seattle, a coastal row
      {1994, INLAND_REGION_COUNT, special, 0},  // zone 10
      {1994, INLAND_REGION_COUNT, special, 1},  // zone 5
      {2024, 0, 1, 16},
  };
  for (const ComparisonCase& c : cases) {
    const CurrentSite site = Row(c.region, c.area, c.place);
    // Computed once per place, outside the loop over thread counts, since it is the costly side of
    // the comparison.
    const std::vector<std::string> expected = PerDateRows(site, c.year);
    for (const unsigned threads : {1u, 6u}) {
      const std::vector<std::string> rows = CsvRows(ComputeYearAlmanac(site, c.year, threads));
      // The sizes are asserted before the loop because it indexes both vectors. The row check is
      // an assertion too, so one wrong day does not produce hundreds of failures.
      ASSERT_EQ(rows.size(), expected.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i], expected[i])
            << site.placeName << " " << c.year << " with " << threads << " threads";
      }
    }
  }
}

TEST_F(AlmanacTest, ThePlaceDocumentIsTheSameOnAnyNumberOfThreads) {
  const CurrentSite seattle = Row(7, 4, 6);
  const std::vector<DayReport> days = ComputeYearAlmanac(seattle, PREDICTION_YEAR, 1);
  for (const AlmanacFormat format :
       {AlmanacFormat::Csv, AlmanacFormat::Json, AlmanacFormat::Text}) {
    // The reference is formatted from days computed on one thread, so both the threaded
    // computation and the document built from it are held to the same text.
    const std::string expected =
        FormatPlaceAlmanac(format, seattle, specialPlaces, PREDICTION_YEAR, days);
    for (const unsigned threads : {1u, 5u}) {
      EXPECT_EQ(PlaceAlmanacDocument(format, seattle, specialPlaces, PREDICTION_YEAR, threads),
                expected)
          << threads;
    }
    // Written in pieces as it is computed; a failed write stops it at once.
    std::string written;
    int pieces = 0;
    EXPECT_TRUE(WritePlaceAlmanac(format, seattle, specialPlaces, PREDICTION_YEAR,
                                  [&](std::string_view piece) {
                                    written += piece;
                                    ++pieces;
                                    return true;
                                  }));
    EXPECT_EQ(written, expected);
    // More than one piece shows that the text is handed over in parts and not as one finished
    // document.
    EXPECT_GT(pieces, 1);
    int tries = 0;
    EXPECT_FALSE(
        WritePlaceAlmanac(format, seattle, specialPlaces, PREDICTION_YEAR, [&](std::string_view) {
          ++tries;
          return false;
        }));
    // One call in total: after the first refusal no further piece may be offered, not even a
    // closing one.
    EXPECT_EQ(tries, 1);
  }
}

TEST_F(AlmanacTest, ChoosablePlacesAreTheDatabaseRowsWithoutHeadingsOrSpecials) {
  const std::vector<CurrentSite> places = ChoosablePlaces();
  // 2147 inland rows and 134 coastal rows; the coastal share is counted separately below.
  ASSERT_EQ(places.size(), 2147u + 134u);
  std::size_t coastal = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const CurrentSite& p = places[i];
    EXPECT_FALSE(IsHeadingName(p.placeName)) << i;
    EXPECT_FALSE(IsSpecialEntry(p.regionIndex, p.areaIndex)) << i;
    if (IsCoastalSelection(p.regionIndex, p.areaIndex)) ++coastal;
    if (i > 0) {
      const CurrentSite& q = places[i - 1];
      const auto key = [](const CurrentSite& s) {
        return std::tuple(s.regionIndex, s.areaIndex, s.placeIndex);
      };
      // A strictly rising key of region, area and place proves the order and also rules out
      // duplicates.
      EXPECT_LT(key(q), key(p)) << i;
    }
  }
  EXPECT_EQ(coastal, 134u);
  EXPECT_EQ(places.front().placeName, PlaceName(0, 0, 0, specialPlaces));
}

// A writer that keeps what it is given, and fails from a chosen write on.
struct Collector {
  std::vector<std::string> parts;
  // Converted to an unsigned type, -1 is the largest value, so by default no write is refused.
  std::size_t failFrom = static_cast<std::size_t>(-1);
  bool Write(std::string_view text) {
    // The check comes before the text is stored, so parts holds accepted writes alone. With
    // failFrom 1 the first write succeeds and the second is refused.
    if (parts.size() >= failFrom) return false;
    parts.emplace_back(text);
    return true;
  }
};

std::vector<CurrentSite> SomePlaces() {
  std::vector<CurrentSite> all = ChoosablePlaces();
  // A few inland rows, and coastal rows whose names need quoting in CSV.
  std::vector<CurrentSite> some(all.begin(), all.begin() + 5);
  // Adds rows from the first region after the inland ones until nine are held, so at most four
  // join the five inland rows.
  for (const CurrentSite& site : all) {
    if (site.regionIndex == INLAND_REGION_COUNT && some.size() < 9) some.push_back(site);
  }
  return some;
}

TEST_F(AlmanacTest, StateAlmanacStreamsThePlacesInOrderOnAnyNumberOfThreads) {
  const std::vector<CurrentSite> places = SomePlaces();
  for (const AlmanacFormat format :
       {AlmanacFormat::Csv, AlmanacFormat::Json, AlmanacFormat::Text}) {
    std::string expected = StateAlmanacStart(format);
    for (std::size_t i = 0; i < places.size(); ++i) {
      // The index is passed because a part's text depends on its position: in JSON, parts after
      // the first begin with a separator.
      expected += StateAlmanacPart(format, i, places[i], PREDICTION_YEAR,
                                   ComputeYearAlmanac(places[i], PREDICTION_YEAR, 1));
    }
    expected += StateAlmanacEnd(format);
    // Sixteen threads are more than there are places, which covers the case of threads left
    // without work.
    for (const unsigned threads : {1u, 3u, 16u}) {
      Collector out;
      std::vector<std::size_t> progress;
      const bool written = StreamStateAlmanac(
          places, PREDICTION_YEAR, format, threads,
          [&](std::string_view text) { return out.Write(text); },
          [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, places.size());
            progress.push_back(done);
          });
      ASSERT_TRUE(written);
      std::string text;
      for (const std::string& part : out.parts) text += part;
      EXPECT_EQ(text, expected) << threads << " threads";
      ASSERT_EQ(progress.size(), places.size());
      // The count has to go up by one for each place, whichever thread finishes first.
      for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], i + 1);
    }
  }
}

TEST_F(AlmanacTest, StateAlmanacStopsAtTheFirstFailedWrite) {
  const std::vector<CurrentSite> places = SomePlaces();
  for (const std::size_t failFrom : {0u, 1u, 4u}) {
    Collector out;
    out.failFrom = failFrom;
    std::size_t reports = 0;
    EXPECT_FALSE(StreamStateAlmanac(
        places, PREDICTION_YEAR, AlmanacFormat::Csv, 4,
        [&](std::string_view text) { return out.Write(text); },
        [&](std::size_t, std::size_t) { ++reports; }));
    EXPECT_EQ(out.parts.size(), failFrom);
    // The first accepted write is the document's start, which belongs to no place. With failFrom 4
    // the start and three places get through, giving three reports; with 0 or 1 there are none.
    EXPECT_EQ(reports, failFrom > 0 ? failFrom - 1 : 0);
  }
}

TEST_F(AlmanacTest, StateDocumentsNameEachPlace) {
  const CurrentSite seattle = Row(7, 4, 6);
  ASSERT_EQ(PlaceDisplayName(seattle.placeName), "Seattle,Madsn.St,Eliot.Ba");
  const std::vector<DayReport> days = ComputeYearAlmanac(seattle, PREDICTION_YEAR, 2);

  const std::string csv = StateAlmanacPart(AlmanacFormat::Csv, 0, seattle, PREDICTION_YEAR, days);
  EXPECT_EQ(StateAlmanacStart(AlmanacFormat::Csv),
            "placeName,placeArea,placeSite,placeLatitude,placeLongitude,placeTimeZone,"
            "placeCoastal,placeTideStation,placeTideTimeOffsetMinutes,placeTideHeightRatio," +
                DayReportCsvHeader() + "\n");
  // The name and area contain commas and so are quoted. The stored 4736 becomes 47 + 36/60 = 47.6,
  // and the west longitude turns negative.
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "\"Seattle,Madsn.St,Eliot.Ba\",\"Puget Sound, south\",\"7,4,6\",47.6,"
            "-122.33333333333333,8,true,1,0,1," +
                DayReportCsv(days[0]) + "\n");
  // One line per date and no header, which StateAlmanacStart writes once for the whole document.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 365);

  const std::string first =
      StateAlmanacPart(AlmanacFormat::Json, 0, seattle, PREDICTION_YEAR, days);
  const std::string second =
      StateAlmanacPart(AlmanacFormat::Json, 1, seattle, PREDICTION_YEAR, days);
  EXPECT_EQ(first.rfind("{\"place\": {\"name\": \"Seattle,Madsn.St,Eliot.Ba\", ", 0), 0u);
  EXPECT_NE(first.find("\"site\": \"7,4,6\""), std::string::npos);
  // The separator leads the later part instead of trailing the earlier one, so a part can be
  // written without knowing whether another follows.
  EXPECT_EQ(second, ",\n" + first);
  // One place's object is the single-place document.
  EXPECT_EQ(first + "\n",
            FormatPlaceAlmanac(AlmanacFormat::Json, seattle, specialPlaces, PREDICTION_YEAR, days));
  EXPECT_EQ(StateAlmanacStart(AlmanacFormat::Json) + first + StateAlmanacEnd(AlmanacFormat::Json),
            "[\n" + first + "\n]\n");
}

}  // namespace
}  // namespace marshwick
