// The calls a host makes to bring an instance to its first block.
#pragma once

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"

namespace vst3::host {

// The steps of the start sequence, for naming the one that refused.
enum class StartStep { none, bus_arrangement, setup, activation };

// Host thread, on an initialized, inactive instance: mono buses on both
// sides, both active, the processing setup, active. Returns the first refusal
// of the bus arrangement, the setup and the activation (kResultOk when none
// refused), and names its step in `refused` when given; the instance is made
// active either way.
tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup,
                        StartStep* refused = nullptr);

}  // namespace vst3::host
