// The cost of the binary interface: IAudioProcessor::process of the built
// module, loaded with dlopen, against the hand-written loop of the chain's
// arithmetic (power follower, attack/release smoother, gain table lookup,
// gain, makeup volume, dry/wet mix) over the same music-like signal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <type_traits>
#include <vector>

#include "bench/AlternatingBatches.h"
#include "bench/MusicSignal.h"
#include "tests/dsp/EffectChain.h"
#include "tests/vst3/host/HostApplication.h"
#include "tests/vst3/host/LoadedModule.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"

namespace {

using namespace vst3;
using Ombra::bench::compare_alternating;
using Ombra::bench::Contender;

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);
constexpr std::int32_t kMaxBlock = 512;
constexpr std::size_t kSignalLength = 1 << 16;

testhost::LoadedModule& module() {
  static testhost::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

// An initialized, active instance at 48 kHz whose gain table is built, with
// a mono bus on each side; `process` hands one block to the module.
template <class Sample>
class ActiveInstance {
 public:
  static constexpr bool is32 = std::is_same_v<Sample, float>;

  ActiveInstance() {
    IPluginFactory* factory = module().getFactory();
    void* created = nullptr;
    factory->createInstance(kTamblorCid.bytes, IComponent::iid.bytes, &created);
    factory->release();
    component_ = static_cast<IComponent*>(created);
    component_->initialize(&host_);
    component_->queryInterface(IAudioProcessor::iid.bytes, reinterpret_cast<void**>(&processor_));
    SpeakerArrangement mono = kArrangementMono;
    processor_->setBusArrangements(&mono, 1, &mono, 1);
    component_->activateBus(kAudio, kInput, 0, 1);
    component_->activateBus(kAudio, kOutput, 0, 1);
    ProcessSetup setup{kRealtime, is32 ? kSample32 : kSample64, kMaxBlock, 48000.0};
    processor_->setupProcessing(setup);
    component_->setActive(1);
    // The first preset's gain table is rebuilt in the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }
  ~ActiveInstance() {
    component_->setActive(0);
    processor_->release();
    component_->terminate();
    component_->release();
  }
  ActiveInstance(const ActiveInstance&) = delete;
  ActiveInstance& operator=(const ActiveInstance&) = delete;

  void process(const Sample* input, Sample* output, std::int64_t frames) {
    in_[0] = const_cast<Sample*>(input);
    out_[0] = output;
    data_.numSamples = static_cast<std::int32_t>(frames);
    processor_->process(data_);
  }

 private:
  static AudioBusBuffers Bus(Sample** channels) {
    AudioBusBuffers bus{1, 0, {}};
    if constexpr (is32) {
      bus.channelBuffers32 = channels;
    } else {
      bus.channelBuffers64 = channels;
    }
    return bus;
  }

  testhost::HostApplication host_;
  IComponent* component_ = nullptr;
  IAudioProcessor* processor_ = nullptr;
  Sample* in_[1] = {};
  Sample* out_[1] = {};
  AudioBusBuffers inBus_ = Bus(in_);
  AudioBusBuffers outBus_ = Bus(out_);
  ProcessData data_{kRealtime, is32 ? kSample32 : kSample64, 0, 1, 1, &inBus_, &outBus_,
                    nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The module's process against the bare loop, which reads the signal as
// doubles: for 32-bit samples the module's conversions count against it.
// The module runs the first factory preset at 48 kHz, the default of
// ExpanderSettings, so both compute the same samples (checked).
template <class Sample>
void BM_ModuleProcess(benchmark::State& state) {
  ActiveInstance<Sample> instance;
  const Ombra::testing::ExpanderSettings settings;
  const Ombra::testing::EffectChain tableSource(settings);
  Ombra::testing::BareExpander bare(settings, tableSource.gain);
  const std::vector<double> music = Ombra::bench::music_signal(kSignalLength);
  const std::vector<Sample> input(music.begin(), music.end());
  const std::vector<double> widened(input.begin(), input.end());
  compare_alternating(state, Contender{instance, input, "module_ns_per_sample"},
                      Contender{bare, widened, "bare_ns_per_sample"}, true);
}
BENCHMARK_TEMPLATE(BM_ModuleProcess, double)->Arg(32)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_ModuleProcess, float)->Arg(32)->Arg(512)->Iterations(400)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
