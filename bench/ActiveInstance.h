// One instance of the built module as the process benchmarks drive it.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>

#include "tests/support/BuiltModule.h"
#include "vst3/abi/AudioProcessor.h"

namespace vst3::bench {

// An instance started as a host starts it, at 48 kHz for blocks of up to
// `maxBlock`, whose gain table is built, with a mono bus on each side;
// `process` hands one block to the module.
template <class Sample>
class ActiveInstance {
 public:
  static constexpr bool is32 = std::is_same_v<Sample, float>;

  explicit ActiveInstance(std::int32_t maxBlock) {
    instance_.StartAsHostDoes(is32 ? kSample32 : kSample64, maxBlock, 48000.0);
    // The first preset's gain table is rebuilt in the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }

  void process(const Sample* input, Sample* output, std::int64_t frames) {
    in_[0] = const_cast<Sample*>(input);
    out_[0] = output;
    data_.numSamples = static_cast<std::int32_t>(frames);
    instance_.processor->process(data_);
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

  tamblor::built::TamblorInstance instance_;
  Sample* in_[1] = {};
  Sample* out_[1] = {};
  AudioBusBuffers inBus_ = Bus(in_);
  AudioBusBuffers outBus_ = Bus(out_);
  ProcessData data_{
      kRealtime, is32 ? kSample32 : kSample64, 0, 1, 1, &inBus_, &outBus_, nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace vst3::bench
