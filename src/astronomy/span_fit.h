// Chebyshev fits of smooth functions of time over fixed spans of days: the functions are
// evaluated exactly at the span's Chebyshev points once, and any instant in the span then
// costs a short recurrence. A fit depends only on its span, so every thread keeps its own
// last fits (see SpanFits) and results do not depend on what was computed before.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "astronomy/day_number.h"

namespace marshwick {

// Components functions of time fitted over one span, N coefficients each.
template <std::size_t Components, std::size_t N>
struct SpanFit {
  bool filled = false;
  std::int64_t span = 0;
  std::array<std::array<double, N>, Components> coefficients{};
};

// The Chebyshev points cos(pi (j + 1/2) / N) and the cosines cos(pi k (j + 1/2) / N) the
// coefficients take: constants of N.
template <std::size_t N>
struct ChebyshevTable {
  std::array<double, N> points{};
  std::array<std::array<double, N>, N> cosines{};

  ChebyshevTable() {
    const auto n = static_cast<double>(N);
    for (std::size_t j = 0; j < N; ++j) {
      const double half = static_cast<double>(j) + 0.5;
      points[j] = std::cos(PI * half / n);
      for (std::size_t k = 0; k < N; ++k) {
        cosines[k][j] = std::cos(PI * static_cast<double>(k) * half / n);
      }
    }
  }

  static const ChebyshevTable& Get() {
    static const ChebyshevTable table;
    return table;
  }
};

// The sum of a Chebyshev series at x in [-1, 1] (Clenshaw's recurrence).
template <std::size_t N>
double SumChebyshev(const std::array<double, N>& c, double x) {
  double next = 0.0;
  double after = 0.0;
  for (std::size_t k = N - 1; k > 0; --k) {
    const double current = 2.0 * x * next - after + c[k];
    after = next;
    next = current;
  }
  return x * next - after + c[0];
}

// The last Kept fits one thread made of one set of functions, direct-mapped by span, spans of
// SpanDays days: span k covers [k, k + 1) times SpanDays.
template <std::size_t Components, std::size_t N, std::size_t Kept>
class SpanFits {
 public:
  using Fit = SpanFit<Components, N>;
  using Samples = std::array<std::array<double, N>, Components>;

  explicit SpanFits(double spanDays) : spanDays_(spanDays) {}

  // The fit of the span holding the instant, made by sample(instant, values) at its points
  // when it is not kept, and the instant's place in it, x in [-1, 1]. adjust(samples) may
  // change the samples before the fit (to take a wrap out of an angle).
  template <class Sample, class Adjust>
  const Fit& At(DayNumber dayNumber, double& x, Sample&& sample, Adjust&& adjust) {
    const double position = dayNumber / spanDays_;
    const double spanStart = std::floor(position);
    const auto span = static_cast<std::int64_t>(spanStart);
    x = 2.0 * (position - spanStart) - 1.0;
    Fit& fit = fits_[static_cast<std::size_t>(span) % Kept];
    if (!fit.filled || fit.span != span) {
      const ChebyshevTable<N>& table = ChebyshevTable<N>::Get();
      const double half = spanDays_ / 2.0;
      const double middle = static_cast<double>(span) * spanDays_ + half;
      Samples samples{};
      for (std::size_t j = 0; j < N; ++j) {
        std::array<double, Components> values{};
        sample(middle + half * table.points[j], values);
        for (std::size_t c = 0; c < Components; ++c) samples[c][j] = values[c];
      }
      adjust(samples);
      for (std::size_t c = 0; c < Components; ++c) {
        for (std::size_t k = 0; k < N; ++k) {
          double sum = 0.0;
          for (std::size_t j = 0; j < N; ++j) sum += samples[c][j] * table.cosines[k][j];
          fit.coefficients[c][k] = sum * (k == 0 ? 1.0 : 2.0) / static_cast<double>(N);
        }
      }
      fit.span = span;
      fit.filled = true;
    }
    return fit;
  }

 private:
  double spanDays_;
  std::array<Fit, Kept> fits_{};
};

}  // namespace marshwick
