/*
 * Runs the whole start sequence without stopping at a refusal and judges the three collected
 * answers only at the end.
 */
#include "vst3/host/StartProcessing.h"

#include <initializer_list>

namespace vst3::host {

tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup) {
  SpeakerArrangement mono = kArrangementMono;
  const tresult arranged = processor.setBusArrangements(&mono, 1, &mono, 1);
  component.activateBus(kAudio, kInput, 0, 1);
  component.activateBus(kAudio, kOutput, 0, 1);
  // The processor gets a reference to this function's own copy, so the caller's setup stays
  // unchanged.
  const tresult setUp = processor.setupProcessing(setup);
  const tresult activated = component.setActive(1);
  for (const tresult answer : {arranged, setUp, activated})
    if (answer != kResultOk) return answer;
  return kResultOk;
}

}  // namespace vst3::host
