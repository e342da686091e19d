// One mono block of 64-bit or 32-bit samples through IAudioProcessor::process;
// the output has the input's length and starts out filled with `fill`, so
// samples the plug-in leaves unwritten show.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "vst3/abi/AudioProcessor.h"
#include "vst3/host/BusBlock.h"

namespace vst3::host {

// Host or test thread acting as the audio thread (see ProcessBuses).
template <class Sample>
std::vector<Sample> ProcessMono(IAudioProcessor& processor, std::vector<Sample> input,
                                IParameterChanges* changes = nullptr, tresult* result = nullptr,
                                Sample fill = Sample(0), IParameterChanges* outputChanges = nullptr) {
  std::vector<BusSamples<Sample>> inputs{BusSamples<Sample>{std::move(input)}};
  return std::move(ProcessBuses(processor, std::move(inputs), 1, changes, result, fill, outputChanges)[0]);
}

}  // namespace vst3::host
