// One instance of the built module as the process benchmarks drive it,
// whatever loaded the module (dlopen or LoadLibrary).
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/PluginFactory.h"

namespace vst3::bench {

inline const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

// An initialized, active instance at 48 kHz for blocks of up to `maxBlock`,
// whose gain table is built, with a mono bus on each side; `process` hands
// one block to the module. `context` is the host object given to initialize.
template <class Sample>
class ActiveInstance {
 public:
  static constexpr bool is32 = std::is_same_v<Sample, float>;

  ActiveInstance(IPluginFactory& factory, FUnknown* context, std::int32_t maxBlock) {
    void* created = nullptr;
    factory.createInstance(kTamblorCid.bytes, IComponent::iid.bytes, &created);
    component_ = static_cast<IComponent*>(created);
    component_->initialize(context);
    component_->queryInterface(IAudioProcessor::iid.bytes, reinterpret_cast<void**>(&processor_));
    SpeakerArrangement mono = kArrangementMono;
    processor_->setBusArrangements(&mono, 1, &mono, 1);
    component_->activateBus(kAudio, kInput, 0, 1);
    component_->activateBus(kAudio, kOutput, 0, 1);
    ProcessSetup setup{kRealtime, is32 ? kSample32 : kSample64, maxBlock, 48000.0};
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

  IComponent* component_ = nullptr;
  IAudioProcessor* processor_ = nullptr;
  Sample* in_[1] = {};
  Sample* out_[1] = {};
  AudioBusBuffers inBus_ = Bus(in_);
  AudioBusBuffers outBus_ = Bus(out_);
  ProcessData data_{kRealtime, is32 ? kSample32 : kSample64, 0, 1, 1, &inBus_, &outBus_,
                    nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace vst3::bench
