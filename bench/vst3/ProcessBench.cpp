// The cost of the binary interface: IAudioProcessor::process of the built
// module, loaded with dlopen, beside the effect's ProcessSamples called
// directly and a bare loop of the chain's arithmetic (power follower,
// attack/release smoother, gain table lookup, gain, makeup volume, dry/wet
// mix) over the same block.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "dsp/FlushSubnormal.h"
#include "effect/Tamblor.h"
#include "tests/vst3/host/HostApplication.h"
#include "tests/vst3/host/LoadedModule.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"

namespace {

using namespace vst3;

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);
constexpr std::size_t kTableSize = 262144;
constexpr double kTableResolution = 1024.0;
constexpr std::int32_t kMaxBlock = 512;

testhost::LoadedModule& module() {
  static testhost::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

std::vector<double> tone(std::size_t frames) {
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = 0.5 * std::sin(0.0627 * static_cast<double>(i)) * (i % 2048 < 1024 ? 1.0 : 0.01);
  return samples;
}

// An initialized, active instance at 48 kHz whose gain table is built.
class ActiveInstance {
 public:
  explicit ActiveInstance(std::int32_t sampleSize) {
    IPluginFactory* factory = module().getFactory();
    void* created = nullptr;
    factory->createInstance(kTamblorCid.bytes, IComponent::iid.bytes, &created);
    factory->release();
    component_ = static_cast<IComponent*>(created);
    component_->initialize(&host_);
    component_->queryInterface(IAudioProcessor::iid.bytes, reinterpret_cast<void**>(&processor));
    SpeakerArrangement mono = kArrangementMono;
    processor->setBusArrangements(&mono, 1, &mono, 1);
    component_->activateBus(kAudio, kInput, 0, 1);
    component_->activateBus(kAudio, kOutput, 0, 1);
    ProcessSetup setup{kRealtime, sampleSize, kMaxBlock, 48000.0};
    processor->setupProcessing(setup);
    component_->setActive(1);
    // The first preset's gain table is rebuilt in the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }
  ~ActiveInstance() {
    component_->setActive(0);
    processor->release();
    component_->terminate();
    component_->release();
  }
  IAudioProcessor* processor = nullptr;

 private:
  testhost::HostApplication host_;
  IComponent* component_ = nullptr;
};

void countSamples(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

template <class Sample>
void BM_ModuleProcess(benchmark::State& state) {
  constexpr bool is32 = std::is_same_v<Sample, float>;
  ActiveInstance instance(is32 ? kSample32 : kSample64);
  const auto frames = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> source = tone(static_cast<std::size_t>(frames));
  std::vector<Sample> input(source.begin(), source.end());
  std::vector<Sample> output(input.size());
  Sample* in[] = {input.data()};
  Sample* out[] = {output.data()};
  AudioBusBuffers inBus{1, 0, {}};
  AudioBusBuffers outBus{1, 0, {}};
  if constexpr (is32) {
    inBus.channelBuffers32 = in;
    outBus.channelBuffers32 = out;
  } else {
    inBus.channelBuffers64 = in;
    outBus.channelBuffers64 = out;
  }
  ProcessData data{kRealtime, is32 ? kSample32 : kSample64, frames, 1, 1, &inBus, &outBus,
                   nullptr, nullptr, nullptr, nullptr, nullptr};
  for (auto _ : state) {
    instance.processor->process(data);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  countSamples(state);
}
BENCHMARK_TEMPLATE(BM_ModuleProcess, double)->Arg(32)->Arg(512);
BENCHMARK_TEMPLATE(BM_ModuleProcess, float)->Arg(32)->Arg(512);

// The effect's own block call, without the interface: the first factory
// preset recalled and its gain table built, as a host sets it up.
class DirectTamblor : public Tamblor {
 public:
  DirectTamblor() : Tamblor(nullptr) {
    SetSampleRate(48000.0);
    SetMaxBlockSize(kMaxBlock);
    OnReset();
    RecallPreset(0);
    while (!gain_filter.is_idle()) gain_filter.wait_for_rebuild();
  }
};

void BM_EffectProcessSamples(benchmark::State& state) {
  DirectTamblor effect;
  const auto frames = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> input = tone(static_cast<std::size_t>(frames));
  std::vector<double> output(input.size());
  const double* inputs[] = {input.data()};
  double* outputs[] = {output.data()};
  for (auto _ : state) {
    std::lock_guard lock(effect.ParameterLock());
    effect.ProcessSamples(inputs, outputs, frames);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  countSamples(state);
}
BENCHMARK(BM_EffectProcessSamples)->Arg(32)->Arg(512);

// The chain's arithmetic written as one loop, with the factors of the first
// factory preset at 48 kHz and a gain table of the module's size.
void BM_BareChainLoop(benchmark::State& state) {
  const double rate = 48000.0;
  const double memory = std::exp(-1000.0 / (rate * 10.0));
  const double attack = std::exp(-1000.0 / (10.0 * rate));
  const double release = std::exp(-1000.0 / (10.0 * rate));
  const double inverseThreshold = 1.0;
  const double volume = 1.0;
  const double wet = 1.0;
  const double dry = 1 - wet;
  std::vector<double> table(kTableSize);
  for (std::size_t i = 0; i < kTableSize; ++i) table[i] = std::min(1.0, static_cast<double>(i) / kTableResolution);
  const double entries = static_cast<double>(kTableSize);

  const auto frames = static_cast<std::size_t>(state.range(0));
  const std::vector<double> input = tone(frames);
  std::vector<double> output(frames);
  double power = 0.0;
  double smoothed = 0.0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < frames; ++i) {
      const double x = input[i];
      power = Ombra::flush_subnormal((1 - memory) * x * x + memory * power);
      const double attacked = (1 - attack) * power + attack * smoothed;
      const double released = (1 - release) * power + release * smoothed;
      smoothed = Ombra::flush_subnormal(smoothed > power ? released : attacked);
      const double position = kTableResolution * (smoothed * inverseThreshold);
      const double clamped = position > -1.0 && position < entries ? position : entries - 1;
      const double gain = table[static_cast<std::size_t>(static_cast<std::int64_t>(clamped))];
      output[i] = x * gain * volume * wet + x * dry;
    }
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  countSamples(state);
}
BENCHMARK(BM_BareChainLoop)->Arg(32)->Arg(512);

}  // namespace
