// Places as people name them: positions in the forms maps and phones give, names that fit
// the command, the nearest places to a point, and the command line's habits (options
// before the command, today's date).
#include "cli/place_argument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_batch.h"
#include "cli/chart_commands.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "cli/interactive.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "platform/clock.h"
#include "support/select_place.h"

namespace marshwick::cli {
namespace {

constexpr const char kAccepted[] =
    "; give decimal degrees 47.6062,-122.3321 or 47.6062N,122.3321W, degrees and minutes "
    "47 36N 122 20W, or the stored form 4736,12220, each with an optional ,ZONE";

// A form of --coords and the stored position and zone it gives, or its exact error.
struct CoordinateForm {
  std::string value;
  int latitude, longitude, zone;
  std::string error;  // empty when the value is accepted
};

TEST(Coordinates, EveryFormGivesItsPositionOrItsExactError) {
  const CoordinateForm forms[] = {
      // The stored form, degrees * 100 + minutes north and west, with and without a zone.
      {"4736,12220", 4736, 12220, 8, ""},
      {"4500,11600,5", 4500, 11600, 5, ""},
      {"5000,12500,10", 5000, 12500, 10, ""},
      {"4736,-12220", 4736, 12220, 8, ""},  // a sign marks the west that the form implies
      // Decimal degrees, signed or with letters in either case, rounded to whole minutes.
      {"47.6062,-122.3321", 4736, 12220, 8, ""},
      {"47.6062,-122.3321,7", 4736, 12220, 7, ""},
      {"47.6062N,122.3321W", 4736, 12220, 8, ""},
      {"47.6062n, 122.3321w", 4736, 12220, 8, ""},
      {"N47.6062 W122.3321", 4736, 12220, 8, ""},
      {"122.3321W,47.6062N", 4736, 12220, 8, ""},
      {"47.6062 -122.3321", 4736, 12220, 8, ""},
      {"47,-122", 4700, 12200, 8, ""},
      {"47.999,-122", 4800, 12200, 8, ""},  // 47 59.94' rounds up to 48 00'
      {"47.6062,\xE2\x88\x92"
       "122.3321",
       4736, 12220, 8, ""},  // a typographic minus
      // Degrees and minutes (and seconds), with marks or blanks.
      {"47\xC2\xB0"
       "36\xE2\x80\xB2N 122\xC2\xB0"
       "20\xE2\x80\xB2W",
       4736, 12220, 8, ""},
      {"47\xC2\xB0"
       "36'N, 122\xC2\xB0"
       "20'W,9",
       4736, 12220, 9, ""},
      {"47 36N 122 20W", 4736, 12220, 8, ""},
      {"47 36.5N 122 20W", 4737, 12220, 8, ""},
      {"47\xC2\xB0"
       "36\xE2\x80\xB2"
       "29\xE2\x80\xB3N 122\xC2\xB0"
       "20\xE2\x80\xB2W",
       4736, 12220, 8, ""},
      {"47\xC2\xB0"
       "36\xE2\x80\xB2 -122\xC2\xB0"
       "20\xE2\x80\xB2",
       4736, 12220, 8, ""},
      // Mistakes, each with what was understood and what is accepted.
      {"4760,12000", 0, 0, 0,
       "read '4760,12000' in the stored form, degrees * 100 + minutes, but minutes must be "
       "0-59" +
           std::string(kAccepted)},
      {"-4700,12000", 0, 0, 0,
       "read '-4700,12000' in the stored form, degrees * 100 + minutes, as a place south of "
       "the equator"},
      {"4459,12000", 0, 0, 0,
       "read '4459,12000' as 44\xC2\xB0"
       "59\xE2\x80\xB2N 120\xC2\xB0"
       "00\xE2\x80\xB2W, outside "
       "Washington (latitude 45\xC2\xB0"
       "00\xE2\x80\xB2-50\xC2\xB0"
       "00\xE2\x80\xB2N, longitude "
       "116\xC2\xB0"
       "00\xE2\x80\xB2-125\xC2\xB0"
       "00\xE2\x80\xB2W)"},
      {"40.7128,-74.0060", 0, 0, 0,
       "read '40.7128,-74.0060' as 40\xC2\xB0"
       "43\xE2\x80\xB2N 74\xC2\xB0"
       "00\xE2\x80\xB2W, "
       "outside Washington (latitude 45\xC2\xB0"
       "00\xE2\x80\xB2-50\xC2\xB0"
       "00\xE2\x80\xB2N, "
       "longitude 116\xC2\xB0"
       "00\xE2\x80\xB2-125\xC2\xB0"
       "00\xE2\x80\xB2W)"},
      {"47.6062,122.3321", 0, 0, 0,
       "read '47.6062,122.3321' as 47.6062\xC2\xB0N 122.3321\xC2\xB0"
       "E, outside Washington "
       "(45-50\xC2\xB0N, 116-125\xC2\xB0W); a longitude without a letter is east when positive: "
       "write the west as -122.3321 or 122.3321W"},
      {"47.5,120", 0, 0, 0,
       "read '47.5,120' as 47.5000\xC2\xB0N 120.0000\xC2\xB0"
       "E, outside Washington "
       "(45-50\xC2\xB0N, 116-125\xC2\xB0W); a longitude without a letter is east when positive: "
       "write the west as -120 or 120W"},
      {"-47.6,-122.3", 0, 0, 0,
       "read '-47.6,-122.3' as 47.6000\xC2\xB0S 122.3000\xC2\xB0W, outside Washington "
       "(45-50\xC2\xB0N, 116-125\xC2\xB0W)"},
      {"47.6,12220", 0, 0, 0,
       "cannot read '47.6,12220': the latitude must be 0-90 degrees and the longitude 0-180 "
       "(the stored form, degrees * 100 + minutes, takes both numbers so)" +
           std::string(kAccepted)},
      {"47 36 122 20", 0, 0, 0,
       "cannot read '47 36 122 20': more than degrees, minutes and seconds in one coordinate; "
       "put a comma or the letters N, S, E or W between latitude and longitude" +
           std::string(kAccepted)},
      {"47.6N,47.6N", 0, 0, 0,
       "cannot read '47.6N,47.6N': the latitude takes N or S and the longitude E or W" +
           std::string(kAccepted)},
      {"47 75N 122 20W", 0, 0, 0,
       "cannot read '47 75N 122 20W': minutes 75 are not 0-59" + std::string(kAccepted)},
      {"47.5 30N 122W", 0, 0, 0,
       "cannot read '47.5 30N 122W': only the last number of a coordinate may have a "
       "fraction" +
           std::string(kAccepted)},
      {"-47.6S,122.3W", 0, 0, 0,
       "cannot read '-47.6S,122.3W': both a sign and a hemisphere letter in '-47.6'" +
           std::string(kAccepted)},
      {"4700", 0, 0, 0,
       "cannot read '4700': it needs a latitude and a longitude" + std::string(kAccepted)},
      {"47.6062,-122.3321,", 0, 0, 0,
       "cannot read '47.6062,-122.3321,': an empty part" + std::string(kAccepted)},
      {"47.6x,-122.3", 0, 0, 0,
       "cannot read '47.6x,-122.3': 'x' is not part of a position" + std::string(kAccepted)},
      {"47.6\n\x1b[2J,-122.3", 0, 0, 0,
       "cannot read '47.6\\x0A\\x1B[2J,-122.3': '\\x0A' is not part of a position" +
           std::string(kAccepted)},
      {"1.2.3,-122", 0, 0, 0,
       "cannot read '1.2.3,-122': '1.2.3' is not a number" + std::string(kAccepted)},
      {"4700,12000,4", 0, 0, 0, "time zone 4 is not 5-10 (hours west of Greenwich)"},
      {"47.6,-122.3,11", 0, 0, 0, "time zone 11 is not 5-10 (hours west of Greenwich)"},
      {"47.6,-122.3,99999999999999999999", 0, 0, 0,
       "time zone 99999999999999999999 is not 5-10 (hours west of Greenwich)"},
      {"99999999999999999999,12220", 0, 0, 0,
       "read '99999999999999999999,12220' in the stored form, degrees * 100 + minutes, which "
       "names no place on Earth"},
      {"4736,18100", 0, 0, 0,
       "read '4736,18100' in the stored form, degrees * 100 + minutes, which names no place on "
       "Earth"},
  };
  for (const CoordinateForm& form : forms) {
    Coordinates position;
    std::string error;
    const bool accepted = ParseCoordinates(form.value, position, error);
    if (!form.error.empty()) {
      EXPECT_FALSE(accepted) << form.value;
      EXPECT_EQ(error, form.error) << form.value;
      continue;
    }
    ASSERT_TRUE(accepted) << form.value << ": " << error;
    EXPECT_EQ(position.storedLatitude, form.latitude) << form.value;
    EXPECT_EQ(position.storedLongitude, form.longitude) << form.value;
    EXPECT_EQ(position.zone, form.zone) << form.value;
    EXPECT_GE(position.latitude, 45) << form.value;
    EXPECT_LE(position.longitude, -116) << form.value;  // decimal degrees keep east positive
  }
}

TEST(Coordinates, BecomeAPlaceOfTheUsersOwnAndAFailureLeavesTheSite) {
  const SpecialPlaceTable none;
  CurrentSite site = testing::SiteAt(7, 4, 6);  // a coastal place before: its tide fields stay
  std::string error;
  ASSERT_TRUE(SelectPlace("--coords", "47.6062N,122.3321W,7", none, site, error)) << error;
  EXPECT_EQ(site.placeName, "47 36'N 122 20'W");
  EXPECT_EQ(site.areaName, "'Special' Places");
  EXPECT_EQ(site.timeZone, 7);
  EXPECT_FALSE(IsCoastalSite(site));
  EXPECT_FALSE(SelectPlace("--coords", "47.6062,122.3321", none, site, error));
  EXPECT_EQ(error.rfind("--coords: read '47.6062,122.3321'", 0), 0u) << error;
  EXPECT_EQ(site.placeName, "47 36'N 122 20'W");
}

// A name and the place it gives to a command that can use any place, only a coastal one
// (the tide, a chart in a coastal state) or only an inland one (an inland chart state).
struct NamedPlace {
  std::string name;
  PlaceNeed need;
  std::string site;   // R,A,P; empty when the name is refused
  std::string error;  // a part of the refusal
};

TEST(PlaceNames, EachNameGivesThePlaceTheCommandCanUse) {
  SpecialPlaceTable places;
  ASSERT_TRUE(AddSpecialPlace(places, "Caf\x82 Dock", 4720, 12250, 8));  // code page 437 e-acute
  const NamedPlace cases[] = {
      // A shared name: the coastal bearer for a tide, the inland one for an inland chart.
      {"Seattle", PlaceNeed::kAny, "2,10,3", ""},
      {"Seattle", PlaceNeed::kCoastal, "7,4,6", ""},
      {"Seattle", PlaceNeed::kInland, "2,10,3", ""},
      {"Neah Bay", PlaceNeed::kCoastal, "7,7,6", ""},
      {"Neah Bay", PlaceNeed::kInland, "0,9,3", ""},
      {"Neah Bay", PlaceNeed::kAny, "",
       "--place 'Neah Bay' is ambiguous: --site 0,9,3 Neah Bay (Clallam M-R); --site 7,7,6 "
       "Neah Bay (Pacific Beach,south)"},
      {"port angeles", PlaceNeed::kCoastal, "7,6,1", ""},
      {"STEILACOOM", PlaceNeed::kCoastal, "7,3,2", ""},
      {"Steilacoom", PlaceNeed::kInland, "4,5,3", ""},
      {"Bellingham", PlaceNeed::kCoastal, "7,1,11", ""},
      // The whole name, as stored or as shown, and its first part.
      {"Seattle,Madsn.St,Eliot.Ba", PlaceNeed::kAny, "7,4,6", ""},
      {"seattle, madsn.st , eliot.ba", PlaceNeed::kAny, "7,4,6", ""},
      {".   bellingham", PlaceNeed::kAny, "7,1,11", ""},
      {"Raymond, Willapa R.", PlaceNeed::kAny, "7,8,8", ""},
      {"Raymond", PlaceNeed::kAny, "3,15,4", ""},  // the whole inland name before a part
      {"Raymond", PlaceNeed::kCoastal, "7,8,8", ""},
      {"Olympia", PlaceNeed::kAny, "5,9,1", ""},
      {"Olympia", PlaceNeed::kCoastal, "7,3,16", ""},
      {"  olympia  ", PlaceNeed::kCoastal, "7,3,16", ""},
      // No bearer fits: the one there is, so that the command says why it does not serve.
      {"Ritzville", PlaceNeed::kCoastal, "0,1,16", ""},
      {"Point No Point", PlaceNeed::kInland, "7,4,1", ""},
      {"Pacific Beach", PlaceNeed::kInland, "1,9,10", ""},
      // Case and accents in UTF-8, beyond ASCII: the special place is stored in code page 437.
      {"CAF\xC3\x89 DOCK", PlaceNeed::kAny, "7,10,0", ""},
      {"cafe dock", PlaceNeed::kAny, "7,10,0", ""},
      {"Cafe\xCC\x81 Dock", PlaceNeed::kAny, "7,10,0", ""},  // e and a combining acute
      {"Caf\x82 Dock", PlaceNeed::kAny, "7,10,0", ""},
      {"R\xC3\x8DTZVILLE", PlaceNeed::kAny, "0,1,16", ""},
      {"Atlantis", PlaceNeed::kAny, "", "--place: no place is named 'Atlantis'"},
      {"Atlantis\n\x1b[2J", PlaceNeed::kAny, "",
       "--place: no place is named 'Atlantis\\x0A\\x1B[2J'"},
      {"Ritz", PlaceNeed::kAny, "", "similar: --site 0,1,16 Ritzville (Adams M-R)"},
  };
  for (const NamedPlace& c : cases) {
    CurrentSite site;
    std::string error;
    const bool chosen = SelectPlace("--place", c.name, places, site, error, c.need);
    const std::string label = c.name + " / need " + std::to_string(static_cast<int>(c.need));
    if (c.site.empty()) {
      EXPECT_FALSE(chosen) << label;
      EXPECT_NE(error.find(c.error), std::string::npos) << label << ": " << error;
      continue;
    }
    ASSERT_TRUE(chosen) << label << ": " << error;
    EXPECT_EQ(std::to_string(site.regionIndex) + "," + std::to_string(site.areaIndex) + "," +
                  std::to_string(site.placeIndex),
              c.site)
        << label;
  }
}

struct CommandPlace {
  std::vector<std::string> args;
  std::string site;   // the place the command ran for; empty when it failed
  std::string error;  // a part of its message
};

// The commands ask for the place they can use: the table above is what they get.
TEST(PlaceNames, CommandsPreferThePlaceTheyCanUse) {
  const auto run = [](const std::string& command, const Arguments& args, std::ostream& out,
                      std::ostream& err) {
    if (command == "tide") return RunTideCommand(args, out, err);
    if (command == "events") return RunEventsCommand(args, out, err);
    return RunCurveCommand(args, out, err);
  };
  const CommandPlace cases[] = {
      {{"tide", "--place", "Seattle", "--date", "06-21", "--csv"}, "7,4,6", ""},
      {{"tide", "--place", "Neah Bay", "--date", "06-21", "--csv"}, "7,7,6", ""},
      {{"events", "--place", "Seattle", "--date", "06-21"}, "2,10,3", ""},
      {{"curve", "--place", "Seattle", "--state", "3", "--date", "06-21", "--csv"}, "7,4,6", ""},
      {{"curve", "--place", "Neah Bay", "--state", "1", "--date", "06-21", "--csv"}, "0,9,3", ""},
      {{"tide", "--place", "Ritzville", "--date", "06-21"},
       "",
       "Ritzville is not a coastal place; only coastal places have tides; the nearest coastal "
       "place is "},
      {{"tide", "--coords", "47.6062,-122.3321", "--date", "06-21"},
       "",
       "47 36'N 122 20'W is not a coastal place; only coastal places have tides; the nearest "
       "coastal place is Seattle,Madsn.St,Eliot.Ba (--site 7,4,6), 0.0 km N; take it with "
       "--nearest-coastal"},
      {{"tide", "--coords", "47.6,-122.5", "--nearest-coastal", "--date", "06-21", "--csv"},
       "7,4,8",
       ""},
      {{"curve", "--coords", "47.6,-122.5", "--state", "2", "--date", "06-21"},
       "",
       "47 36'N 122 30'W is not a coastal place, whose display states 2 and 3 are; the "
       "nearest coastal place is Port Blakely (--site 7,4,8), 0.0 km N"},
  };
  for (const CommandPlace& c : cases) {
    std::ostringstream out, err;
    const Arguments args(c.args.begin() + 1, c.args.end());
    const int status = run(c.args[0], args, out, err);
    const std::string label = c.args[0] + " " + c.args[2];
    if (c.site.empty()) {
      EXPECT_EQ(status, 2) << label;
      EXPECT_NE(err.str().find(c.error), std::string::npos) << label << ": " << err.str();
      continue;
    }
    ASSERT_EQ(status, 0) << label << ": " << err.str();
    // The place it ran for, as its JSON place object names it.
    Arguments json;
    std::copy_if(args.begin(), args.end(), std::back_inserter(json),
                 [](const std::string& arg) { return arg != "--csv"; });
    json.emplace_back("--json");
    std::ostringstream jsonOut, jsonErr;
    ASSERT_EQ(run(c.args[0], json, jsonOut, jsonErr), 0) << label << ": " << jsonErr.str();
    EXPECT_NE(jsonOut.str().find("\"site\": \"" + c.site + "\""), std::string::npos)
        << label << ": " << jsonOut.str().substr(0, 300);
  }
}

TEST(NearPlaces, DistancesAndBearingsOnTheSphere) {
  struct Case {
    double lat1, lon1, lat2, lon2;
    double km, bearing;
    std::string_view compass;
  };
  const Case cases[] = {
      {47, -122, 48, -122, 111.195, 0, "N"},  // one degree of a meridian
      {47, -122, 46, -122, 111.195, 180, "S"},
      {0, 0, 0, 1, 111.195, 90, "E"},            // one degree of the equator
      {47, -122, 47, -123, 75.83, 270.37, "W"},  // west along a parallel, a little north of it
      {47.6, -122.33, 47.6, -122.33, 0, 0, "N"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DistanceKm(c.lat1, c.lon1, c.lat2, c.lon2), c.km, 0.01) << c.lat2 << "," << c.lon2;
    EXPECT_NEAR(Bearing(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing, 0.01)
        << c.lat2 << "," << c.lon2;
    EXPECT_EQ(CompassPoint(Bearing(c.lat1, c.lon1, c.lat2, c.lon2)), c.compass);
  }
  EXPECT_EQ(CompassPoint(11.2), "N");
  EXPECT_EQ(CompassPoint(11.3), "NNE");
  EXPECT_EQ(CompassPoint(359), "N");
}

TEST(NearPlaces, NearestFirstAndCoastalOnlyWhenAsked) {
  const double lat = StoredToDegrees(4736);
  const double lon = -StoredToDegrees(12220);
  const std::vector<NearPlace> all = NearestPlaces(lat, lon, false, 4);
  ASSERT_EQ(all.size(), 4u);
  // Inland and coastal Seattle share the point; the inland one comes first in the database.
  EXPECT_EQ(std::vector<int>({all[0].region, all[0].area, all[0].place}),
            std::vector<int>({2, 10, 3}));
  EXPECT_EQ(std::vector<int>({all[1].region, all[1].area, all[1].place}),
            std::vector<int>({7, 4, 6}));
  EXPECT_EQ(all[0].distanceKm, 0);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distanceKm, all[i].distanceKm);
  const std::vector<NearPlace> coastal = NearestPlaces(lat, lon, true, 200);
  EXPECT_EQ(coastal.size(), 134u);  // the 140 coastal rows without their 6 headings
  for (const NearPlace& n : coastal) EXPECT_TRUE(IsCoastalSelection(n.region, n.area));
  EXPECT_EQ(std::vector<int>({coastal[1].region, coastal[1].area, coastal[1].place}),
            std::vector<int>({7, 4, 7}));  // 8th Ave S, 7.5 km S
  EXPECT_NEAR(coastal[1].distanceKm, 7.52, 0.01);
}

TEST(NearPlaces, PlacesNearListsThemWithDistanceAndBearing) {
  std::ostringstream out, err;
  ASSERT_EQ(RunPlacesCommand({"--near", "47 36N 122 20W", "--coastal", "--count", "2", "--csv"},
                             out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(),
            "name,area,site,latitude,longitude,timeZone,coastal,tideStation,"
            "tideTimeOffsetMinutes,tideHeightRatio,distanceKm,bearing,direction\n"
            "\"Seattle,Madsn.St,Eliot.Ba\",\"Puget Sound, south\",\"7,4,6\",47.6,"
            "-122.33333333333333,8,true,1,0,1,0,0,N\n"
            "\"8th Ave S,Duwamish Watrwa\",\"Puget Sound, south\",\"7,4,7\",47.53333333333333,"
            "-122.31666666666666,8,true,1,10,0.97,7.517730184584706,170.41916006855968,S\n");
  struct Bad {
    Arguments args;
    std::string error;
  };
  const Bad bad[] = {
      {{"--near", "47.6,122.3"}, "marshwick places: --near: read '47.6,122.3' as "},
      {{"--near", "47.6,-122.3", "--count", "0"},
       "marshwick places: --count needs a number of places from 1, not '0'\n"},
      {{"--coastal"}, "marshwick places: --coastal and --count go with --near\n"},
      {{"--near", "47.6,-122.3", "--search", "Sea"},
       "marshwick places: give only one of --search and --near\n"},
  };
  for (const Bad& b : bad) {
    std::ostringstream o, e;
    EXPECT_EQ(RunPlacesCommand(b.args, o, e), 2) << b.args[0];
    EXPECT_EQ(e.str().substr(0, b.error.size()), b.error);
    EXPECT_EQ(o.str(), "");
  }
}

TEST(CommandLineHabits, OptionsMayStandBeforeTheCommand) {
  const std::vector<std::string_view> names = CommandNames();
  struct Case {
    std::vector<std::string> args, moved;
  };
  const Case cases[] = {
      {{"--year", "2026", "events", "--site", "7,4,6"},
       {"events", "--year", "2026", "--site", "7,4,6"}},
      {{"--year=2026", "--csv", "tide", "--date", "06-21"},
       {"tide", "--year=2026", "--csv", "--date", "06-21"}},
      {{"--place", "Neah Bay", "tide"}, {"tide", "--place", "Neah Bay"}},
      {{"events", "--year", "2026"}, {"events", "--year", "2026"}},
      // An option's value that is a command's name stays the value.
      {{"--place", "events", "tide"}, {"tide", "--place", "events"}},
      // Without a command: the interactive program's own options, as they are.
      {{"--year", "2026", "--terminal"}, {"--year", "2026", "--terminal"}},
      {{"--mono", "bogus"}, {"--mono", "bogus"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    MoveCommandFirst(args, names);
    EXPECT_EQ(args, c.moved) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLineHabits, TodayAndThisMonthAreTheMachinesDateYearIncluded) {
  const platform::LocalTime today =
      platform::Clock::MachineLocal(static_cast<std::int64_t>(std::time(nullptr)));
  char date[16], month[16], next[16];
  std::snprintf(date, sizeof date, "%02d-%02d", today.month, today.day);
  std::snprintf(month, sizeof month, "%04d-%02d", today.year, today.month);
  std::snprintf(next, sizeof next, "%04d-%02d", today.month == 12 ? today.year + 1 : today.year,
                today.month % 12 + 1);
  // A --month's year is the outlook's own; a --date's becomes the prediction year.
  const std::string year = "--year=" + std::to_string(today.year);
  struct Case {
    std::vector<std::string> args, taken;
  };
  const Case cases[] = {
      {{"--date", "today"}, {year, "--date", date}},
      {{"--date=today"}, {year, std::string("--date=") + date}},
      {{"--month", "this"}, {"--month", month}},
      {{"--month=next"}, {std::string("--month=") + next}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::string error;
    ASSERT_TRUE(TakeYearArgument(args, error)) << error;
    EXPECT_EQ(args, c.taken);
  }
  std::vector<std::string> clash = {"--year", "1994", "--date", "today"};
  std::string error;
  EXPECT_FALSE(TakeYearArgument(clash, error));
  EXPECT_NE(error.find("is not in 1994, the year of --year"), std::string::npos) << error;
}

}  // namespace
}  // namespace marshwick::cli
