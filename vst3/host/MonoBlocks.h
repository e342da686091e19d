// Mono buffers of up to kLongestBlock frames on each side, 64-bit and 32-bit,
// bound once, so that handing a block to a processor allocates nothing on
// the host's side. For a stereo processor both input channels read the one
// input and the right output has buffers of its own. With a key of one or
// two channels, a second input bus reads the same input.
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
  explicit MonoBlocks(std::int32_t sampleSize, std::int32_t channels = 1, std::int32_t keyChannels = 0)
      : sampleSize_(sampleSize),
        inBuses_{{channels, 0, {}}, {keyChannels, 0, {}}},
        outBus_{channels, 0, {}},
        nullBuses_{{channels, 0, {}}, {keyChannels, 0, {}}},
        inputBusCount_(keyChannels > 0 ? 2 : 1) {
    for (vst3::AudioBusBuffers& bus : inBuses_) {
      if (sampleSize_ == vst3::kSample64) {
        bus.channelBuffers64 = inputs64_;
      } else {
        bus.channelBuffers32 = inputs32_;
      }
    }
    if (sampleSize_ == vst3::kSample64) {
      outBus_.channelBuffers64 = outputs64_;
    } else {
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
        vst3::kRealtime, sampleSize_, frames,        inputBusCount_, 1,       withInput ? inBuses_ : nullBuses_,
        &outBus_,        changes,     outputChanges, nullptr,        nullptr, nullptr};
    return processor.process(data);
  }

  std::vector<double> input64 = std::vector<double>(kLongestBlock, 0.25);
  std::vector<float> input32 = std::vector<float>(kLongestBlock, 0.25f);
  std::vector<double> output64 = std::vector<double>(kLongestBlock);
  std::vector<float> output32 = std::vector<float>(kLongestBlock);

 private:
  std::int32_t sampleSize_;
  std::vector<double> rightOutput64_ = std::vector<double>(kLongestBlock);
  std::vector<float> rightOutput32_ = std::vector<float>(kLongestBlock);
  double* inputs64_[2] = {input64.data(), input64.data()};
  double* outputs64_[2] = {output64.data(), rightOutput64_.data()};
  float* inputs32_[2] = {input32.data(), input32.data()};
  float* outputs32_[2] = {output32.data(), rightOutput32_.data()};
  vst3::AudioBusBuffers inBuses_[2];
  vst3::AudioBusBuffers outBus_;
  vst3::AudioBusBuffers nullBuses_[2];
  std::int32_t inputBusCount_;
};

}  // namespace vst3::host
