// The month's outlook as text: the table with a rating bar (UTF-8), CSV and JSON.
#pragma once

#include <iosfwd>
#include <string>

#include "locations/place_database.h"
#include "locations/site.h"
#include "outlook/outlook.h"

namespace marshwick::outlook {

// The rating as a bar of block characters, width cells for 100, in eighths of a cell.
std::string RatingBar(double ratingValue, int width);
// "47°36′ N" or "122°20′ W" of degrees * 100 + minutes.
std::string FormatAngle(int value, char positive, char negative);
// The place with its area, as shown in the outlook's heading (UTF-8).
std::string PlaceTitle(const MonthOutlook& outlook);
// "1994-06-01".
std::string FormatDate(int year, int month, int day);
// "high 03:12 9.8 ft" / "low 09:40 -1.2 ft".
std::string FormatTide(const TideTurn& tide);

// The month's outlook for the place it was computed for (the place heads the CSV and JSON);
// a special place is one of specialPlaces.
void WriteTable(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
                const MonthOutlook& outlook, std::ostream& out);
void WriteCsv(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
              const MonthOutlook& outlook, std::ostream& out);
void WriteJson(const CurrentSite& site, const SpecialPlaceTable& specialPlaces,
               const MonthOutlook& outlook, std::ostream& out);

}  // namespace marshwick::outlook
