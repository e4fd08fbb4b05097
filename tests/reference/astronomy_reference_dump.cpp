// Prints the civil twilight, the Moon's transits and the principal phases of a year at a place
// for the comparison with an independent ephemeris (astronomy_reference.py).
//
// Usage: astronomy_reference_dump LATITUDE LONGITUDE YEAR
//   latitude and longitude in decimal degrees, north and east positive; the dates run on the
//   Pacific clock with the daylight saving of the year.
// Lines: "date,YYYY-MM-DD,ZONE,DAWN,DUSK,OVERHEAD,UNDERFOOT" in local clock hours (empty when
// there is none) and "phase,NAME,DAYNUMBER" (Universal Time).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "astronomy/moon_phases.h"
#include "astronomy/moon_transit.h"
#include "astronomy/twilight.h"
#include "date/local_clock.h"

namespace {

std::string Hours(std::optional<double> hours) {
  if (!hours) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", *hours);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marshwick;
  using namespace std::chrono;
  if (argc != 4) {
    std::fprintf(stderr, "usage: astronomy_reference_dump LATITUDE LONGITUDE YEAR\n");
    return 2;
  }
  const ObserverSite site{DegreesToRadians(std::atof(argv[1])),
                          DegreesToRadians(std::atof(argv[2]))};
  const int yearNumber = std::atoi(argv[3]);
  AstronomyContext context;
  for (sys_days d = year{yearNumber} / 1 / 1; d < sys_days{year{yearNumber + 1} / 1 / 1};
       d += days{1}) {
    const year_month_day ymd{d};
    // The zone of the date as the program's daily table takes it: at 16:00 standard time.
    const std::int64_t test = d.time_since_epoch().count() * 86400LL + (16 + 8) * 3600LL;
    const int zone = ReadLocalClock(test).daylightSaving ? 7 : 8;
    const LocalDate date{yearNumber, static_cast<int>(unsigned{ymd.month()}),
                         static_cast<int>(unsigned{ymd.day()}), static_cast<double>(zone)};
    const CivilTwilight twilight = ComputeCivilTwilight(context, site, date);
    const MoonTransits transits = ComputeMoonTransits(context, site, date);
    std::printf("date,%04d-%02d-%02d,%d,%s,%s,%s,%s,%s\n", date.year, date.month, date.day, zone,
                Hours(twilight.dawn).c_str(), Hours(twilight.dusk).c_str(),
                Hours(transits.overhead).c_str(), Hours(transits.underfoot).c_str(),
                std::string(MoonPhaseName(MoonPhaseOfDate(date))).c_str());
  }
  const LocalDate first{yearNumber, 1, 1, 0.0};
  const LocalDate next{yearNumber + 1, 1, 1, 0.0};
  for (const PrincipalMoonPhase& phase :
       PrincipalMoonPhasesBetween(LocalMidnight(first), LocalMidnight(next))) {
    std::printf("phase,%s,%.9f\n", std::string(MoonPhaseName(phase.phase)).c_str(), phase.instant);
  }
  return 0;
}
