#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/FlushSubnormal.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"

namespace {

constexpr std::int32_t kBlock = 512;

// The effect as a host runs it: first factory preset recalled, table rebuilt.
class BenchTamblor : public Tamblor {
public:
  BenchTamblor() : Tamblor(nullptr) {
    RecallPreset(0);
    while (!gain_filter.is_idle()) gain_filter.wait_for_rebuild();
  }
  const std::vector<double>& GainTable() const { return gain_filter.get_gain_table(); }
};

std::vector<double> Tone(std::size_t frames) {
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = 0.5 * std::sin(0.0627 * static_cast<double>(i)) * (i % 2048 < 1024 ? 1.0 : 0.01);
  }
  return samples;
}

// Seconds per sample, shown as ns with the default time unit.
void CountSamples(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TamblorProcessSamples(benchmark::State& state) {
  BenchTamblor effect;
  const std::vector<double> input = Tone(kBlock);
  std::vector<double> output(kBlock);
  const double* inputs[1] = {input.data()};
  double* outputs[1] = {output.data()};
  for (auto _ : state) {
    effect.ProcessSamples(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  CountSamples(state);
}
BENCHMARK(BM_TamblorProcessSamples);

// The same arithmetic as one hand-written loop over the samples, flushing
// the two recursions' subnormal states as the chain does.
void BM_BareExpanderLoop(benchmark::State& state) {
  BenchTamblor effect;
  const std::vector<double>& table = effect.GainTable();
  const auto value = [&](int index) { return effect.Parameter(index)->Value(); };
  const double rate = effect.SampleRate();
  const double memory = std::exp(-1000.0 / (rate * value(kPower)));
  const double attack = std::exp(-1000.0 / (value(kAttack) * rate));
  const double release = std::exp(-1000.0 / (value(kRelease) * rate));
  const double inverseThreshold = 1.0 / std::pow(10.0, value(kThreshold) / 10.0);
  const double volume = std::pow(10.0, value(kMakeupGain) / 20.0);
  const double wet = value(kDryWet);
  const double dry = 1 - wet;
  const double entries = static_cast<double>(table.size());
  const double resolution = 1024;

  const std::vector<double> input = Tone(kBlock);
  std::vector<double> output(kBlock);
  double power = 0.0;
  double smoothed = 0.0;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kBlock; ++i) {
      const double x = input[static_cast<std::size_t>(i)];
      power = Ombra::flush_subnormal((1 - memory) * x * x + memory * power);
      const double f = smoothed > power ? release : attack;
      smoothed = Ombra::flush_subnormal((1 - f) * power + f * smoothed);
      const double position = resolution * (smoothed * inverseThreshold);
      const double clamped = position > -1.0 && position < entries ? position : entries - 1;
      const double gain = table[static_cast<std::size_t>(static_cast<std::int64_t>(clamped))];
      output[static_cast<std::size_t>(i)] = x * gain * volume * wet + x * dry;
    }
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  CountSamples(state);
}
BENCHMARK(BM_BareExpanderLoop);

}  // namespace
