// The calls a host makes to bring an instance to its first block.
#pragma once

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"

namespace vst3::host {

// Host thread, on an initialized, inactive instance: the buses the plug-in
// declares on both sides (mono for the mono class), both active, the
// processing setup, active. Returns the first refusal
// of the bus arrangement, the setup and the activation (kResultOk when none
// refused); the instance is made active either way.
tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup);

}  // namespace vst3::host
