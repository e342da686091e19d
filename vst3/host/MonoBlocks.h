// Mono buffers of up to kLongestBlock frames on each side, 64-bit and 32-bit,
// bound once, so that handing a block to a processor allocates nothing on
// the host's side.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/abi/AudioProcessor.h"

namespace vst3::host {

class MonoBlocks {
 public:
  static constexpr std::int32_t kLongestBlock = 2048;

  // The input is a constant 0.25 until the caller writes over it (in place:
  // the buses point into the vectors); the output is the last block's.
  // Host thread, before processing starts.
  explicit MonoBlocks(std::int32_t sampleSize) : sampleSize_(sampleSize) {
    if (sampleSize_ == vst3::kSample64) {
      inBus_.channelBuffers64 = inputs64_;
      outBus_.channelBuffers64 = outputs64_;
    } else {
      inBus_.channelBuffers32 = inputs32_;
      outBus_.channelBuffers32 = outputs32_;
    }
  }
  MonoBlocks(const MonoBlocks&) = delete;
  MonoBlocks& operator=(const MonoBlocks&) = delete;

  // The audio thread; allocates nothing. One block of `frames` (at most
  // kLongestBlock); without input the host passes an input bus without
  // channel arrays. The plug-in's output parameter changes go to
  // `outputChanges` when it is given.
  vst3::tresult Process(vst3::IAudioProcessor& processor, std::int32_t frames, vst3::IParameterChanges* changes,
                        bool withInput = true, vst3::IParameterChanges* outputChanges = nullptr) {
    vst3::ProcessData data{
        vst3::kRealtime, sampleSize_, frames,        1,       1,       withInput ? &inBus_ : &nullBus_,
        &outBus_,        changes,     outputChanges, nullptr, nullptr, nullptr};
    return processor.process(data);
  }

  std::vector<double> input64 = std::vector<double>(kLongestBlock, 0.25);
  std::vector<float> input32 = std::vector<float>(kLongestBlock, 0.25f);
  std::vector<double> output64 = std::vector<double>(kLongestBlock);
  std::vector<float> output32 = std::vector<float>(kLongestBlock);

 private:
  std::int32_t sampleSize_;
  double* inputs64_[1] = {input64.data()};
  double* outputs64_[1] = {output64.data()};
  float* inputs32_[1] = {input32.data()};
  float* outputs32_[1] = {output32.data()};
  vst3::AudioBusBuffers inBus_{1, 0, {}};
  vst3::AudioBusBuffers outBus_{1, 0, {}};
  vst3::AudioBusBuffers nullBus_{1, 0, {}};
};

}  // namespace vst3::host
