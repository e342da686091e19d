#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "tests/dsp/EffectChain.h"
#include "tests/dsp/FilterHarness.h"

namespace
{
  using Ombra::testing::BareExpander;
  using Ombra::testing::EffectChain;
  using Ombra::testing::ExpanderSettings;
  using Clock = std::chrono::steady_clock;

  constexpr std::int64_t signal_length = 1 << 16;
  constexpr std::int64_t samples_per_batch = 1 << 14;

  /// Times `process(in, out, size)` over one batch of consecutive blocks,
  /// wrapping around the signal; returns nanoseconds.
  template <class Processor>
  double time_batch(Processor& processor, const std::vector<double>& input, std::vector<double>& output, std::int64_t block, std::int64_t& position)
  {
    const auto start = Clock::now();
    for (std::int64_t done = 0; done < samples_per_batch; done += block)
    {
      if (position + block > signal_length)
      {
        position = 0;
      }
      processor.process(input.data() + position, output.data() + position, block);
      position += block;
    }
    benchmark::DoNotOptimize(output.data());
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  }

  /// Alternates batches of two processors and reports both costs per sample
  /// and their ratio.
  template <class First, class Second>
  void compare(benchmark::State& state, First& first, const std::vector<double>& first_input, Second& second, const std::vector<double>& second_input, const char* first_name, const char* second_name)
  {
    const std::int64_t block = state.range(0);
    std::vector<double> output(signal_length);
    std::int64_t first_position = 0;
    std::int64_t second_position = 0;
    double first_ns = 0;
    double second_ns = 0;
    std::int64_t samples = 0;
    for (auto _ : state)
    {
      first_ns += time_batch(first, first_input, output, block, first_position);
      second_ns += time_batch(second, second_input, output, block, second_position);
      samples += samples_per_batch;
    }
    state.counters[first_name] = first_ns / static_cast<double>(samples);
    state.counters[second_name] = second_ns / static_cast<double>(samples);
    state.counters["ratio"] = first_ns / second_ns;
  }

  // The effect's chain against one hand-written loop of the same arithmetic
  // reading the same table (both produce identical samples, see ChainTest).
  void chain_against_bare_loop(benchmark::State& state)
  {
    const ExpanderSettings settings;
    EffectChain chain(settings);
    BareExpander bare(settings, chain.gain);
    const std::vector<double> input = Ombra::testing::test_signal(signal_length);
    compare(state, chain, input, bare, input, "chain_ns_per_sample", "bare_ns_per_sample");
  }
  BENCHMARK(chain_against_bare_loop)->Arg(32)->Arg(512)->Arg(4096)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

  // After a loud passage and a long silence the recursions' state has decayed
  // as far as it goes; silence then must cost no more than music.
  void silent_tail_against_steady_state(benchmark::State& state)
  {
    const ExpanderSettings settings;
    EffectChain steady(settings);
    EffectChain tail(settings);
    const std::vector<double> music = Ombra::testing::test_signal(signal_length);
    const std::vector<double> silence(signal_length, 0.0);
    std::vector<double> output(signal_length);
    tail.process(music.data(), output.data(), signal_length);
    for (int round = 0; round < 12; ++round) // 16 s at 48 kHz
    {
      tail.process(silence.data(), output.data(), signal_length);
    }
    compare(state, tail, silence, steady, music, "tail_ns_per_sample", "steady_ns_per_sample");
  }
  BENCHMARK(silent_tail_against_steady_state)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);
}
