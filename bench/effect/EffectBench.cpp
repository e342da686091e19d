#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench/AlternatingBatches.h"
#include "bench/BenchTamblor.h"
#include "bench/MusicSignal.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"
#include "framework/GainReductionMeter.h"
#include "tests/support/BareExpander.h"

namespace tamblor {

namespace {

using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;

constexpr std::size_t kSignalLength = 1 << 16;

// ProcessSamples against the hand-written loop of the chain's arithmetic
// (the first preset at 48 kHz is the default of ExpanderSettings).
void BM_TamblorProcessSamples(benchmark::State& state) {
  BenchTamblor effect;
  Ombra::testing::BareExpander bare(Ombra::testing::ExpanderSettings{});
  const std::vector<double> input = Ombra::bench::music_signal(kSignalLength);
  compare_alternating(state, Contender{effect, input, "effect_ns_per_sample"},
                      Contender{bare, input, "bare_ns_per_sample"}, true);
}
BENCHMARK(BM_TamblorProcessSamples)->Arg(32)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

// What the meter adds to every block: the smallest gain of a block of music's
// gains, published with one store; per block of the argument's length.
void BM_ReductionMeterPublishBlock(benchmark::State& state) {
  const std::vector<double> music = Ombra::bench::music_signal(std::size_t(state.range(0)));
  std::vector<double> gains(music.size());
  for (std::size_t i = 0; i < gains.size(); ++i) gains[i] = 1.0 - 0.5 * std::abs(music[i]);
  GainReductionMeter meter;
  for (auto _ : state) {
    meter.PublishBlock(gains.data(), state.range(0));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(meter.LargestReductionDecibels());
}
BENCHMARK(BM_ReductionMeterPublishBlock)->Arg(32)->Arg(512)->Repetitions(5)->ReportAggregatesOnly(true);

// The benchmark effect with Slope moved before every block, between two
// values, as continuous automation of a curve knob does.
class AutomatedTamblor : public BenchTamblor {
 public:
  void process(const double* input, double* output, std::int64_t frames) {
    std::lock_guard lock(ParameterLock());
    slope_ = slope_ == 2.0 ? 2.1 : 2.0;
    Parameter(kSlope)->SetClamped(slope_);
    OnParameterChange(kSlope);
    ++blocks_;
    if (gain_filter.is_idle()) ++blocks_on_table_;
    ProcessSamples(&input, &output, static_cast<std::int32_t>(frames));
  }

  // The share of the blocks that found the table current after their change.
  double TableShare() const { return blocks_ == 0 ? 0.0 : static_cast<double>(blocks_on_table_) / blocks_; }

 private:
  double slope_ = 2.0;
  std::int64_t blocks_ = 0;
  std::int64_t blocks_on_table_ = 0;
};

// Slope automated at every block against the steady effect, in one run:
// how much of the time the blocks find a rebuild under way and take the
// direct path.
void BM_TamblorSlopeAutomation(benchmark::State& state) {
  AutomatedTamblor automated;
  BenchTamblor steady;
  const std::vector<double> input = Ombra::bench::music_signal(kSignalLength);
  compare_alternating(state, Contender{automated, input, "automated_ns_per_sample"},
                      Contender{steady, input, "steady_ns_per_sample"}, false);
  state.counters["blocks_on_table"] = automated.TableShare();
}
BENCHMARK(BM_TamblorSlopeAutomation)->Arg(512)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

// A noise floor at `decibels` dBFS, uniform white noise with that RMS.
std::vector<double> noise_at(double decibels) {
  std::vector<double> noise(kSignalLength);
  std::uint32_t state = 777u;
  const double amplitude = std::pow(10.0, decibels / 20) * std::sqrt(3.0);
  for (double& sample : noise) {
    state = state * 1664525u + 1013904223u;
    sample = amplitude * (static_cast<double>(state) / 2147483648.0 - 1.0);
  }
  return noise;
}

// The effect with Threshold -20 dB on a -70 dBFS noise floor (the detector
// 50 dB under the threshold, where the curve nears its floor) against the
// same effect on noise at -6 dBFS, above the threshold, in one run.
void BM_TamblorNoiseFloor(benchmark::State& state) {
  BenchTamblor quiet;
  BenchTamblor loud;
  for (BenchTamblor* effect : {&quiet, &loud}) {
    std::lock_guard lock(effect->ParameterLock());
    effect->Parameter(kThreshold)->SetClamped(-20);
    effect->OnParameterChange(kThreshold);
  }
  const std::vector<double> floor = noise_at(-70);
  const std::vector<double> above = noise_at(-6);
  compare_alternating(state, Contender{quiet, floor, "floor_ns_per_sample"},
                      Contender{loud, above, "above_ns_per_sample"}, false);
}
BENCHMARK(BM_TamblorNoiseFloor)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

#ifdef __GLIBC__
// The heap an instance holds once it runs: what the allocator hands out
// while one is created, set up and fed a block, and still holds after.
void BM_TamblorInstanceMemory(benchmark::State& state) {
  const std::vector<double> input = Ombra::bench::music_signal(512);
  std::vector<double> output(512);
  // The first instance also starts the shared worker pool: keep one alive.
  BenchTamblor keeps_the_pool;
  double bytes = 0;
  for (auto _ : state) {
    const struct mallinfo2 before = mallinfo2();
    auto effect = std::make_unique<BenchTamblor>();
    effect->process(input.data(), output.data(), 512);
    const struct mallinfo2 after = mallinfo2();
    bytes = static_cast<double>((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd));
    benchmark::DoNotOptimize(output.data());
  }
  state.counters["KiB_per_instance"] = bytes / 1024;
}
BENCHMARK(BM_TamblorInstanceMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

// An instance as a host makes one: construction (with the first gain
// table), rate and block size, the first preset, the first block.
void BM_TamblorInstanceCreation(benchmark::State& state) {
  const std::vector<double> input = Ombra::bench::music_signal(512);
  std::vector<double> output(512);
  for (auto _ : state) {
    Tamblor effect(nullptr);
    effect.SetSampleRate(48000.0);
    effect.SetMaxBlockSize(512);
    effect.OnReset();
    effect.RecallPreset(0);
    const double* in = input.data();
    double* out = output.data();
    std::lock_guard lock(effect.ParameterLock());
    effect.ProcessSamples(&in, &out, 512);
    benchmark::DoNotOptimize(output.data());
  }
}
BENCHMARK(BM_TamblorInstanceCreation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

}  // namespace tamblor
