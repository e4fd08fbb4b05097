#include "astronomy/moon_phases.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marshwick {

namespace {

// The Moon gains a full turn on the Sun in a mean synodic month; its true rate varies by
// about a quarter, which the repeated correction absorbs.
constexpr double kSynodicMonthDays = 29.530589;
constexpr double kElongationRate = kFullTurn / kSynodicMonthDays;  // radians per day
// A mean new Moon: 2000 January 6, 14:20 (lunation 0 of the usual count).
constexpr DayNumber kMeanNewMoonEpoch = 36530.09766;
constexpr double kQuarterTurn = kFullTurn / 4.0;
constexpr int kMaxSteps = 20;
constexpr double kConvergedDays = 0.5 / 86400.0;
constexpr std::array<MoonPhase, 4> kPrincipal = {MoonPhase::newMoon, MoonPhase::firstQuarter,
                                                 MoonPhase::fullMoon, MoonPhase::lastQuarter};

// The instant near start at which the longitude difference is target.
DayNumber SolveLongitudeDifference(DayNumber start, double target) {
  DayNumber t = start;
  for (int step = 0; step < kMaxSteps; ++step) {
    const double correction = SignedAngle(target - MoonSunLongitudeDifference(t)) / kElongationRate;
    t += correction;
    if (std::fabs(correction) < kConvergedDays) break;
  }
  return t;
}

// The instant of quarter q of lunation k, solved from its mean instant. The solution is a
// constant of (k, q), so each thread remembers the last ones it solved: consecutive dates and
// spans that overlap ask for the same few phases again and again. Direct-mapped by the
// quarter's number; 64 quarters are more than a year.
DayNumber PrincipalPhaseInstant(long k, std::size_t q) {
  struct Solved {
    bool filled = false;
    long quarter = 0;
    DayNumber instant = 0.0;
  };
  constexpr std::size_t kRemembered = 64;
  thread_local std::array<Solved, kRemembered> solved{};
  const long quarter = k * 4 + static_cast<long>(q);
  Solved& slot = solved[static_cast<std::size_t>(quarter) % kRemembered];
  if (slot.filled && slot.quarter == quarter) return slot.instant;
  const DayNumber mean =
      kMeanNewMoonEpoch +
      (static_cast<double>(k) + 0.25 * static_cast<double>(q)) * kSynodicMonthDays;
  slot = {true, quarter, SolveLongitudeDifference(mean, static_cast<double>(q) * kQuarterTurn)};
  return slot.instant;
}

}  // namespace

std::string_view MoonPhaseName(MoonPhase phase) {
  switch (phase) {
    case MoonPhase::newMoon:
      return "new";
    case MoonPhase::waxingCrescent:
      return "waxing crescent";
    case MoonPhase::firstQuarter:
      return "first quarter";
    case MoonPhase::waxingGibbous:
      return "waxing gibbous";
    case MoonPhase::fullMoon:
      return "full";
    case MoonPhase::waningGibbous:
      return "waning gibbous";
    case MoonPhase::lastQuarter:
      return "last quarter";
    case MoonPhase::waningCrescent:
      return "waning crescent";
  }
  return "new";
}

std::vector<PrincipalMoonPhase> PrincipalMoonPhasesBetween(DayNumber from, DayNumber until) {
  // Each phase is solved from its own mean instant, quarter q of lunation k, so that it comes
  // out the same to the last digit whatever span asks for it: spans that meet share no phase
  // and lose none.
  std::vector<PrincipalMoonPhase> phases;
  const auto firstLunation =
      static_cast<long>(std::floor((from - kMeanNewMoonEpoch) / kSynodicMonthDays)) - 1;
  for (long k = firstLunation;; ++k) {
    for (std::size_t q = 0; q < kPrincipal.size(); ++q) {
      const DayNumber mean =
          kMeanNewMoonEpoch +
          (static_cast<double>(k) + 0.25 * static_cast<double>(q)) * kSynodicMonthDays;
      if (mean > until + 1.0) return phases;
      const DayNumber instant = PrincipalPhaseInstant(k, q);
      if (instant >= from && instant < until) phases.push_back({kPrincipal[q], instant});
    }
  }
}

MoonPhase IntermediateMoonPhaseAt(DayNumber dayNumber) {
  const double difference = MoonSunLongitudeDifference(dayNumber);
  const int quarter = static_cast<int>(std::floor(difference / kQuarterTurn));
  constexpr std::array<MoonPhase, 4> kBetween = {MoonPhase::waxingCrescent,
                                                 MoonPhase::waxingGibbous, MoonPhase::waningGibbous,
                                                 MoonPhase::waningCrescent};
  return kBetween[static_cast<std::size_t>(std::clamp(quarter, 0, 3))];
}

MoonPhase MoonPhaseOfDate(const LocalDate& date) {
  const std::vector<PrincipalMoonPhase> principal =
      PrincipalMoonPhasesBetween(DateOpens(date), DateCloses(date));
  if (!principal.empty()) return principal.front().phase;
  return IntermediateMoonPhaseAt(LocalMidnight(date) + 0.5);
}

}  // namespace marshwick
