#include "vst3/host/StartProcessing.h"

namespace vst3::host {

tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup) {
  SpeakerArrangement mono = kArrangementMono;
  processor.setBusArrangements(&mono, 1, &mono, 1);
  component.activateBus(kAudio, kInput, 0, 1);
  component.activateBus(kAudio, kOutput, 0, 1);
  const tresult result = processor.setupProcessing(setup);
  component.setActive(1);
  return result;
}

}  // namespace vst3::host
