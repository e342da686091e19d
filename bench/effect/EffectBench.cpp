#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "bench/AlternatingBatches.h"
#include "bench/MusicSignal.h"
#include "effect/Tamblor.h"
#include "tests/dsp/EffectChain.h"

namespace {

using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;

constexpr std::size_t kSignalLength = 1 << 16;

// The effect as a host runs it at 48 kHz: first factory preset recalled,
// table rebuilt; blocks go through ProcessSamples under ParameterLock.
class BenchTamblor : public Tamblor {
public:
  BenchTamblor() : Tamblor(nullptr) {
    SetSampleRate(48000.0);
    OnReset();
    RecallPreset(0);
    while (!gain_filter.is_idle()) gain_filter.wait_for_rebuild();
  }
  void process(const double* input, double* output, std::int64_t frames) {
    std::lock_guard lock(ParameterLock());
    ProcessSamples(&input, &output, static_cast<std::int32_t>(frames));
  }
};

// ProcessSamples against the hand-written loop of the chain's arithmetic
// (the first preset at 48 kHz is the default of ExpanderSettings).
void BM_TamblorProcessSamples(benchmark::State& state) {
  BenchTamblor effect;
  const Ombra::testing::ExpanderSettings settings;
  const Ombra::testing::EffectChain tableSource(settings);
  Ombra::testing::BareExpander bare(settings, tableSource.gain);
  const std::vector<double> input = Ombra::bench::music_signal(kSignalLength);
  compare_alternating(state, Contender{effect, input, "effect_ns_per_sample"},
                      Contender{bare, input, "bare_ns_per_sample"}, true);
}
BENCHMARK(BM_TamblorProcessSamples)->Arg(32)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
