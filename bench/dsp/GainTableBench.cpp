#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dsp/PointerFilters.h"
#include "tests/support/TestSignal.h"
#include "tests/support/TestCurves.h"

namespace tamblor {

namespace {
using Ombra::GainMaxColoredExpanderFilter;

/// The curve of the effect's first factory preset; requests a rebuild.
void set_first_preset(GainMaxColoredExpanderFilter& filter, double color) {
  filter.set_ratio_factor(2);
  filter.set_softness_factor(1);
  filter.set_color_factor(color);
  filter.set_quality_factor(0.01);
  filter.set_max_reduction_decibels(-60);
}

// One full rebuild of the effect's 262144-entry table by the pool's workers,
// from the request to the end.
void table_rebuild(benchmark::State& state) {
  GainMaxColoredExpanderFilter filter(1, 262144, 1024);
  const double color = static_cast<double>(state.range(0)) / 10;
  set_first_preset(filter, color);
  filter.wait_for_rebuild();
  double ratio = 2;
  for (auto _ : state) {
    ratio = ratio == 2 ? 2.0000001 : 2;
    filter.set_ratio_factor(ratio);
    filter.wait_for_rebuild();
  }
}
BENCHMARK(table_rebuild)
    ->ArgName("color_x10")
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// A new filter with the effect's table, as every new instance of the effect
// makes one: with the settings of the filter made before it (the table is
// copied), or with other settings each time (the table is built).
void new_filter(benchmark::State& state) {
  const bool same_settings = state.range(0) == 1;
  GainMaxColoredExpanderFilter::Settings settings{2.0, 1.0, -60.0, 0.0, 0.01};
  for (auto _ : state) {
    if (!same_settings) settings.ratio = settings.ratio == 2 ? 2.0000001 : 2;
    const GainMaxColoredExpanderFilter filter(1, 262144, 1024, settings);
    benchmark::DoNotOptimize(filter.get_gain_table().data());
  }
}
BENCHMARK(new_filter)
    ->ArgName("same_settings")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

/// Pulls blocks of 512 levels through the gain filter alone.
void pull_gain(benchmark::State& state, Ombra::GainFilter& filter) {
  constexpr std::int64_t block = 512;
  std::vector<double> levels = Ombra::testing::test_signal(block);
  for (double& level : levels) {
    level *= level;
  }
  Ombra::InPointerFilter input(nullptr, 1, 0, false);
  input.set_input_rate(48000);
  filter.set_input_rate(48000);
  filter.set_output_rate(48000);
  filter.connect_input(0, input, 0);
  for (auto _ : state) {
    input.set_array(levels.data(), block);
    filter.process(block);
    benchmark::DoNotOptimize(filter.get_output_buffer(0));
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(block), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// While a rebuild runs the curve is evaluated for every sample.
void gain_direct_path(benchmark::State& state) {
  Ombra::testing::GatedExpander filter;
  set_first_preset(filter, 0);  // starts a rebuild that waits at the gate
  pull_gain(state, filter);
}
BENCHMARK(gain_direct_path);

void gain_table_path(benchmark::State& state) {
  GainMaxColoredExpanderFilter filter(1, 262144, 1024);
  set_first_preset(filter, 0);
  filter.wait_for_rebuild();
  pull_gain(state, filter);
}
BENCHMARK(gain_table_path);
}  // namespace

}  // namespace tamblor
