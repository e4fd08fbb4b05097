// The mutable state of one astronomy computation: the one-entry caches that spare the rise and
// set search its repeated per-instant quantities, the Moon's parallax of the last evaluation,
// and the progress hook. Each computation (a chart, one worker thread of the almanac) owns its
// own, so that computations running at the same time share nothing that changes. The caches
// only ever return what a fresh computation would, so results do not depend on which context
// was used or on what it computed before.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "astronomy/day_number.h"

namespace marshwick {

// How the periodic series of the Moon's position and of nutation are evaluated. Angle addition
// takes one sine and cosine per base argument and composes each term's from them; term by term
// takes a sine or cosine of every term's argument. The two agree to about 1e-14 radians; term by
// term is kept as the reference that angle addition is checked against.
enum class SeriesEvaluation { AngleAddition, TermByTerm };

// How many times each cached quantity has actually been computed; lets tests and benchmarks
// see the caches at work.
struct NutationComputations {
  std::uint64_t obliquity = 0;
  std::uint64_t nutation = 0;
  std::uint64_t equator = 0;
};

class AstronomyDayMemo;

struct AstronomyContext {
  // The sidereal offset of the most recent day start.
  struct SiderealOffsetCache {
    bool filled = false;
    DayNumber dayStart = 0.0;
    double offset = 0.0;
  };
  struct ObliquityCache {
    bool filled = false;
    DayNumber dayNumber = 0.0;
    double obliquity = 0.0;
  };
  struct NutationCache {
    bool filled = false;
    DayNumber dayNumber = 0.0;
    double inObliquity = 0.0;
    double inLongitude = 0.0;
  };
  // Sine and cosine of the true obliquity.
  struct EquatorCache {
    bool filled = false;
    DayNumber dayNumber = 0.0;
    double sinObliquity = 0.0;
    double cosObliquity = 0.0;
  };
  // Sine and cosine of the observer's latitude.
  struct LatitudeCache {
    bool filled = false;
    double latitude = 0.0;
    double sine = 0.0;
    double cosine = 0.0;
  };

  SiderealOffsetCache siderealOffset;
  ObliquityCache obliquity;
  NutationCache nutation;
  EquatorCache equator;
  LatitudeCache latitude;
  NutationComputations computations;
  SeriesEvaluation series = SeriesEvaluation::AngleAddition;

  // Whether the Moon's position for the searches and the nutation come from fits of their
  // series over spans of days (span_fit.h) instead of the series themselves (with angle
  // addition only). A fit agrees with its series to the series' own rounding, and a position
  // then costs a few multiplications. The fits depend on nothing but their span; each thread
  // keeps its last ones for every day, chart and place that falls in them.
  bool fitSeries = true;
  // Horizontal parallax of the most recent Moon evaluation, radians.
  float lastMoonParallax = 0.0f;
  // Called twice per refinement step of the rise and set search; empty means nothing is called.
  std::function<void()> progressHook;
  // A body's apparent place at an instant that many places share: local noon of a zone, where
  // every day's search starts, and the instant of the Moon's illumination.
  struct SharedPosition {
    double rightAscension = 0.0;
    double declination = 0.0;
    double parallax = 0.0;  // the Moon's; 0 for the Sun
  };
  // Whether those places and illuminations are kept for the next place at the same
  // instants (the whole state's almanac, place after place on each worker). Keyed by the bits
  // of the day number; a kept value is the one a fresh computation gives.
  bool sharePositions = false;
  std::unordered_map<std::uint64_t, SharedPosition> sharedSun;
  std::unordered_map<std::uint64_t, SharedPosition> sharedMoon;
  std::unordered_map<std::uint64_t, float> sharedIllumination;
  // Where whole days are remembered across computations that ask for the same ones (the
  // overlapping four-day tables of consecutive charts); none when null.
  AstronomyDayMemo* dayMemo = nullptr;
};

}  // namespace marshwick
