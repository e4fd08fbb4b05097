// The almanac: for every date of the prediction year, the astronomy that a chart of that date
// shows for the date itself (the second day of its four-day table), for one place or for every
// place of the database. Each day is computed once, and the work is spread over threads that
// each own their astronomy context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/astronomy_context.h"
#include "astronomy/day_report.h"
#include "astronomy/moon_light.h"
#include "locations/place_database.h"
#include "locations/site.h"

namespace marshwick {

// A date of the almanac's year: month 0 = January, day 1 to the month's length.
struct AlmanacDate {
  int month = 0;
  int day = 1;
  int year = PREDICTION_YEAR;
};

// Every date of year, in order.
std::vector<AlmanacDate> AlmanacDates(int year);

// The zone of each date of year (AlmanacDates' order) for a place timeZone hours behind
// Greenwich: one hour less on daylight-saving days, as a chart of that date has it.
std::vector<int> AlmanacZones(int year, int timeZone);

// The day of one date at a place, in the zone that AlmanacZones gives for it. The Moon's lit
// fraction and phase depend on the date and zone alone: light gives them when they are known.
DayReport ComputeAlmanacDay(AstronomyContext& context, const CurrentSite& site,
                            const AlmanacDate& date, int zone, const MoonLight* light = nullptr);

// How many threads "every core" is: the cores the process may run on, at least 1.
unsigned AlmanacThreadCount();

// Every date of year at a place, in date order, on up to threads threads.
std::vector<DayReport> ComputeYearAlmanac(const CurrentSite& site, int year, unsigned threads);

// The places of the database that can be chosen, in database order: the inland places, then
// the coastal rows that are not headings. Special places are not included.
std::vector<CurrentSite> ChoosablePlaces();

// The output of the almanac.
enum class AlmanacFormat { Text, Csv, Json };

// The document of one place's year; a special place is one of specialPlaces.
std::string FormatPlaceAlmanac(AlmanacFormat format, const CurrentSite& site,
                               const SpecialPlaceTable& specialPlaces, int year,
                               const std::vector<DayReport>& days);
// The same, each day computed and formatted on one of up to threads threads.
std::string PlaceAlmanacDocument(AlmanacFormat format, const CurrentSite& site,
                                 const SpecialPlaceTable& specialPlaces, int year,
                                 unsigned threads);
// The same document on the calling thread, handed to write in pieces of some kilobytes as
// the days are computed; false as soon as write fails.
bool WritePlaceAlmanac(AlmanacFormat format, const CurrentSite& site,
                       const SpecialPlaceTable& specialPlaces, int year,
                       const std::function<bool(std::string_view)>& write);

// The document of many places (of the database, as ChoosablePlaces gives them) is its start,
// each place's part in order (with the index of the place in the document) and its end.
std::string StateAlmanacStart(AlmanacFormat format);
std::string StateAlmanacPart(AlmanacFormat format, std::size_t index, const CurrentSite& site,
                             int year, const std::vector<DayReport>& days);
std::string StateAlmanacEnd(AlmanacFormat format);

// Writes one part of the output; false when it could not be written.
using AlmanacWriter = std::function<bool(std::string_view text)>;
// Told after each place is written: how many are done of how many.
using AlmanacProgress = std::function<void(std::size_t done, std::size_t total)>;

// Computes and formats year at every place on up to threads threads and writes the
// document in the places' order as the places become ready. At most a few places per thread
// are held ahead of the writer, so memory stays the same however many places there are.
// Stops at the first failed write and returns false; true when everything was written.
bool StreamStateAlmanac(const std::vector<CurrentSite>& places, int year, AlmanacFormat format,
                        unsigned threads, const AlmanacWriter& write,
                        const AlmanacProgress& progress);

}  // namespace marshwick
