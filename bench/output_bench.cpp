// Cost of the record writer's pieces: full-precision numbers, against the library's own.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "output/record_writer.h"

namespace {

using namespace marshwick;

// The numbers the almanac writes most: event hours 0-24 and shares 0-1.
std::vector<double> Hours() {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> hours(0.0, 24.0);
  std::vector<double> values(1024);
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = i % 4 == 3 ? hours(random) / 24.0 : hours(random);
  }
  return values;
}

// 1024 numbers appended to a line at 17 significant digits: by the writer's own digits (0)
// and by std::to_chars (1), which NumberText gave before.
void BM_NumberText(benchmark::State& state) {
  const std::vector<double> values = Hours();
  const bool library = state.range(0) == 1;
  std::string line;
  for (auto _ : state) {
    line.clear();
    for (const double value : values) {
      if (library) {
        char text[32];
        line.append(
            text,
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr);
      } else {
        output::AppendNumberText(line, value);
      }
      line += ',';
    }
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_NumberText)->ArgName("library")->Arg(0)->Arg(1);

}  // namespace
