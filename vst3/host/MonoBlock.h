// One mono block of 64-bit or 32-bit samples through IAudioProcessor::process;
// the output has the input's length and starts out filled with `fill`, so
// samples the plug-in leaves unwritten show.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "vst3/abi/AudioProcessor.h"

namespace vst3::host {

// Host or test thread acting as the audio thread; allocates the output, so
// not for measuring the plug-in's own allocations (MonoBlocks is). The
// plug-in's output parameter changes go to `outputChanges` when it is given.
template <class Sample>
std::vector<Sample> ProcessMono(IAudioProcessor& processor, std::vector<Sample> input,
                                IParameterChanges* changes = nullptr, tresult* result = nullptr,
                                Sample fill = Sample(0), IParameterChanges* outputChanges = nullptr) {
  constexpr bool is32 = std::is_same_v<Sample, float>;
  std::vector<Sample> output(input.size(), fill);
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
  ProcessData data{kRealtime,
                   is32 ? kSample32 : kSample64,
                   static_cast<std::int32_t>(input.size()),
                   1,
                   1,
                   &inBus,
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
