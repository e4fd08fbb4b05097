#include "astronomy/moon_transit.h"

#include <cmath>

namespace marshwick {

namespace {

// The Moon's hour angle grows by a full turn in a mean lunar day of 1.0350 days; its true rate
// varies by a few per cent, and each search measures it between its own evaluations.
constexpr double kMeanHourAngleRate = kFullTurn / 1.0350;  // radians per day
constexpr int kMaxSteps = 10;
// A correction this small leaves an error of a few per cent of it: well under a second.
constexpr double kConvergedDays = 10.0 / 86400.0;

// One evaluation of the Moon's hour angle.
struct Sample {
  DayNumber t = 0.0;
  double hourAngle = 0.0;
};

Sample SampleAt(AstronomyContext& context, const ObserverSite& site, DayNumber t) {
  return {t, HourAngle(context, t, site, ApparentMoonPlace(context, t))};
}

// The angle the hour angle grew by from a to b, given a rate that predicts it within half a
// turn.
double Growth(const Sample& a, const Sample& b, double rate) {
  const double expected = rate * (b.t - a.t);
  return expected + SignedAngle(b.hourAngle - a.hourAngle - expected);
}

// The first instant from the midnight sample on at which the hour angle is targetHourAngle,
// by secant steps; rate is the best estimate of the hour angle's rate so far and is left at
// the one measured last.
DayNumber Transit(AstronomyContext& context, const ObserverSite& site, const Sample& midnight,
                  double targetHourAngle, double& rate) {
  // Angle still to go, in [0, 2pi): a transit at midnight itself belongs to the date.
  double ahead = targetHourAngle - midnight.hourAngle;
  ReduceRange(ahead, kFullTurn);
  Sample previous = midnight;
  DayNumber t = midnight.t + ahead / rate;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Sample sample = SampleAt(context, site, t);
    if (std::fabs(sample.t - previous.t) > 1e-6) {
      rate = Growth(previous, sample, rate) / (sample.t - previous.t);
    }
    const double correction = SignedAngle(targetHourAngle - sample.hourAngle) / rate;
    t += correction;
    previous = sample;
    if (std::fabs(correction) < kConvergedDays) break;
  }
  return t;
}

// The transit's reading on the date, when it falls on it.
void OnTheDate(const LocalDate& date, DayNumber t, std::optional<double>& hours, int& zoneShift) {
  if (const std::optional<DateReading> reading = ReadDateClock(date, t)) {
    hours = reading->hours;
    zoneShift = reading->zoneShift;
  }
}

}  // namespace

MoonTransits ComputeMoonTransits(AstronomyContext& context, const ObserverSite& site,
                                 const LocalDate& date) {
  const Sample midnight = SampleAt(context, site, DateOpens(date));
  double rate = kMeanHourAngleRate;
  MoonTransits transits;
  OnTheDate(date, Transit(context, site, midnight, 0.0, rate), transits.overhead,
            transits.overheadZoneShift);
  // The second search starts with the rate the first measured.
  OnTheDate(date, Transit(context, site, midnight, PI, rate), transits.underfoot,
            transits.underfootZoneShift);
  return transits;
}

}  // namespace marshwick
