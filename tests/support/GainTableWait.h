// Waiting, through the binary interface alone, until the module's gain table
// serves the current curve.
#pragma once

#include <functional>

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"

namespace tamblor::support {

// Host thread, on an active instance set up with `setup`: an offline block
// waits for a rebuild of the gain table under way, so the instance is set up
// for offline processing, `processBlock` processes one block of the setup's
// sample size, and `setup` is made again, which restarts the detector as the
// first setup did. Returns the answer of that last setup.
inline vst3::tresult WaitForGainTable(vst3::IComponent& component, vst3::IAudioProcessor& processor,
                                      vst3::ProcessSetup setup, const std::function<void()>& processBlock) {
  vst3::ProcessSetup offline = setup;
  offline.processMode = vst3::kOffline;
  component.setActive(0);
  processor.setupProcessing(offline);
  component.setActive(1);
  processBlock();
  component.setActive(0);
  const vst3::tresult result = processor.setupProcessing(setup);
  component.setActive(1);
  return result;
}

}  // namespace tamblor::support
