#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace Ombra::bench
{
  /// Samples processed per timed batch, in consecutive blocks.
  inline constexpr std::int64_t samples_per_batch = 1 << 14;

  /// A processor with `process(input, output, frames)` and the signal it runs
  /// through, wrapping around its end, block after block.
  template <class Processor, class Sample>
  struct Contender
  {
    Processor& processor;
    const std::vector<Sample>& input;
    const char* counter_name;
    std::vector<Sample> output = std::vector<Sample>(input.size());
    std::int64_t position = 0;
    double nanoseconds = 0;

    /// Times one batch of blocks of `block` samples.
    void run_batch(std::int64_t block)
    {
      const auto length = static_cast<std::int64_t>(input.size());
      const auto start = std::chrono::steady_clock::now();
      for (std::int64_t done = 0; done < samples_per_batch; done += block)
      {
        if (position + block > length)
        {
          position = 0;
        }
        processor.process(input.data() + position, output.data() + position, block);
        position += block;
      }
      benchmark::DoNotOptimize(output.data());
      nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
  };

  /// True when `first` equals `second` rounded to its sample type over the
  /// first batch, sample for sample.
  template <class FirstSample, class SecondSample>
  bool same_first_batch(const std::vector<FirstSample>& first, const std::vector<SecondSample>& second)
  {
    return std::equal(first.begin(), first.begin() + samples_per_batch, second.begin(),
                      [](FirstSample a, SecondSample b) { return a == static_cast<FirstSample>(b); });
  }

  /// Alternates batches of two processors, so that a change of machine load
  /// weighs on both alike, with the block length `state.range(0)`; reports
  /// each one's cost per sample and the ratio of the first to the second.
  /// With `check_same` the first batch of both must hold the same samples
  /// (see `same_first_batch`), or the benchmark stops with an error.
  template <class First, class FirstSample, class Second, class SecondSample>
  void compare_alternating(benchmark::State& state, Contender<First, FirstSample> first, Contender<Second, SecondSample> second, bool check_same)
  {
    const std::int64_t block = state.range(0);
    std::int64_t samples = 0;
    for (auto _ : state)
    {
      first.run_batch(block);
      second.run_batch(block);
      if (samples == 0 && check_same && !same_first_batch(first.output, second.output))
      {
        state.SkipWithError("the two processors computed different samples");
        return;
      }
      samples += samples_per_batch;
    }
    state.counters[first.counter_name] = first.nanoseconds / static_cast<double>(samples);
    state.counters[second.counter_name] = second.nanoseconds / static_cast<double>(samples);
    state.counters["ratio"] = first.nanoseconds / second.nanoseconds;
  }
}
