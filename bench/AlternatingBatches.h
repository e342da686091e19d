#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace Ombra::bench {
/// Samples processed per timed batch, in consecutive blocks.
inline constexpr std::int64_t samples_per_batch = 1 << 14;

/// A processor with `process(input, output, frames)` and the signal it runs
/// through, wrapping around its end, block after block.
template <class Processor, class Sample>
struct Contender {
  Processor& processor;
  const std::vector<Sample>& input;
  const char* counter_name;
  std::vector<Sample> output = std::vector<Sample>(input.size());
  std::int64_t position = 0;

  /// Times one batch of blocks of `block` samples; returns nanoseconds.
  double run_batch(std::int64_t block) {
    const auto length = static_cast<std::int64_t>(input.size());
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t done = 0; done < samples_per_batch; done += block) {
      if (position + block > length) {
        position = 0;
      }
      processor.process(input.data() + position, output.data() + position, block);
      position += block;
    }
    benchmark::DoNotOptimize(output.data());
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
};

/// Deduces a contender from its braces (clang before 17 deduces no aggregate).
template <class Processor, class Sample>
Contender(Processor&, const std::vector<Sample>&, const char*) -> Contender<Processor, Sample>;

/// True when `first` equals `second` rounded to its sample type over the
/// first batch, sample for sample.
template <class FirstSample, class SecondSample>
bool same_first_batch(const std::vector<FirstSample>& first, const std::vector<SecondSample>& second) {
  return std::equal(first.begin(), first.begin() + samples_per_batch, second.begin(),
                    [](FirstSample a, SecondSample b) { return a == static_cast<FirstSample>(b); });
}

/// The median of `values`, which it reorders.
inline double median(std::vector<double>& values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

/// Alternates batches of two processors, so that a change of machine load
/// weighs on both alike, with the block length `state.range(0)`; reports
/// each one's median cost per sample and the median over rounds of the
/// ratio of the first's batch to the second's. Medians, because a batch
/// that the system interrupts would otherwise weigh on one side only.
/// With `check_same` the first batch of both must hold the same samples
/// (see `same_first_batch`), or the benchmark stops with an error.
template <class First, class FirstSample, class Second, class SecondSample>
void compare_alternating(benchmark::State& state, Contender<First, FirstSample> first,
                         Contender<Second, SecondSample> second, bool check_same) {
  const std::int64_t block = state.range(0);
  const double batch = static_cast<double>(samples_per_batch);
  std::vector<double> first_costs;
  std::vector<double> second_costs;
  std::vector<double> ratios;
  for (std::vector<double>* values : {&first_costs, &second_costs, &ratios}) {
    values->reserve(static_cast<std::size_t>(state.max_iterations));
  }
  for (auto _ : state) {
    const double first_ns = first.run_batch(block);
    const double second_ns = second.run_batch(block);
    if (ratios.empty() && check_same && !same_first_batch(first.output, second.output)) {
      state.SkipWithError("the two processors computed different samples");
      return;
    }
    first_costs.push_back(first_ns / batch);
    second_costs.push_back(second_ns / batch);
    ratios.push_back(first_ns / second_ns);
  }
  state.counters[first.counter_name] = median(first_costs);
  state.counters[second.counter_name] = median(second_costs);
  state.counters["ratio"] = median(ratios);
}
}  // namespace Ombra::bench
