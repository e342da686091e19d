// One block of 64-bit or 32-bit samples through IAudioProcessor::process, on
// any number of input buses and one output bus; the output channels have the
// first input channel's length and start out filled with `fill`, so samples
// the plug-in leaves unwritten show.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "vst3/abi/AudioProcessor.h"

namespace vst3::host {

// A bus's channels, each its samples.
template <class Sample>
using BusSamples = std::vector<std::vector<Sample>>;

// Host or test thread acting as the audio thread; allocates the output, so
// not for measuring the plug-in's own allocations (MonoBlocks is). The
// plug-in's output parameter changes go to `outputChanges` when it is given.
template <class Sample>
BusSamples<Sample> ProcessBuses(IAudioProcessor& processor, std::vector<BusSamples<Sample>> inputs,
                                std::int32_t outputChannels, IParameterChanges* changes = nullptr,
                                tresult* result = nullptr, Sample fill = Sample(0),
                                IParameterChanges* outputChanges = nullptr) {
  constexpr bool is32 = std::is_same_v<Sample, float>;
  const std::size_t frames = inputs.empty() || inputs[0].empty() ? 0 : inputs[0][0].size();
  BusSamples<Sample> output(static_cast<std::size_t>(outputChannels), std::vector<Sample>(frames, fill));
  std::vector<std::vector<Sample*>> inArrays;
  std::vector<AudioBusBuffers> inBuses;
  for (BusSamples<Sample>& bus : inputs) {
    inArrays.emplace_back();
    for (std::vector<Sample>& channel : bus) inArrays.back().push_back(channel.data());
  }
  std::vector<Sample*> outArrays;
  for (std::vector<Sample>& channel : output) outArrays.push_back(channel.data());
  const auto buffersOf = [](std::vector<Sample*>& arrays) {
    AudioBusBuffers bus{static_cast<std::int32_t>(arrays.size()), 0, {}};
    if constexpr (is32) {
      bus.channelBuffers32 = arrays.data();
    } else {
      bus.channelBuffers64 = arrays.data();
    }
    return bus;
  };
  for (std::vector<Sample*>& arrays : inArrays) inBuses.push_back(buffersOf(arrays));
  AudioBusBuffers outBus = buffersOf(outArrays);
  ProcessData data{kRealtime,
                   is32 ? kSample32 : kSample64,
                   static_cast<std::int32_t>(frames),
                   static_cast<std::int32_t>(inBuses.size()),
                   1,
                   inBuses.data(),
                   &outBus,
                   changes,
                   outputChanges,
                   nullptr,
                   nullptr,
                   nullptr};
  const tresult answer = processor.process(data);
  if (result) *result = answer;
  return output;
}

}  // namespace vst3::host
