#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AlternatingBatches.h"
#include "bench/BenchTamblor.h"
#include "bench/MusicSignal.h"
#include "tests/support/BareExpander.h"

namespace tamblor {

namespace {
using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;
using Ombra::testing::BareExpander;
using Ombra::testing::ExpanderSettings;

constexpr std::size_t signal_length = 1 << 16;

// The effect's chain against one hand-written loop of the same arithmetic
// reading a table built the same way (both produce identical samples, see
// ChainTest; the first batch is checked here too). The effect runs its
// first preset, the default of ExpanderSettings.
void chain_against_bare_loop(benchmark::State& state) {
  BenchChain chain;
  BareExpander bare(ExpanderSettings{});
  const std::vector<double> input = Ombra::bench::music_signal(signal_length);
  compare_alternating(state, Contender{chain, input, "chain_ns_per_sample"},
                      Contender{bare, input, "bare_ns_per_sample"}, true);
}
BENCHMARK(chain_against_bare_loop)
    ->Arg(32)
    ->Arg(512)
    ->Arg(4096)
    ->Iterations(400)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// After a loud passage and a long silence the recursions' state has decayed
// as far as it goes; silence then must cost no more than music.
void silent_tail_against_steady_state(benchmark::State& state) {
  BenchChain steady;
  BenchChain tail;
  const std::vector<double> music = Ombra::bench::music_signal(signal_length);
  const std::vector<double> silence(signal_length, 0.0);
  std::vector<double> output(signal_length);
  tail.process(music.data(), output.data(), signal_length);
  for (int round = 0; round < 12; ++round)  // 16 s at 48 kHz
  {
    tail.process(silence.data(), output.data(), signal_length);
  }
  compare_alternating(state, Contender{tail, silence, "tail_ns_per_sample"},
                      Contender{steady, music, "steady_ns_per_sample"}, false);
}
BENCHMARK(silent_tail_against_steady_state)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);
}  // namespace

}  // namespace tamblor
