#include "vst3/host/StartProcessing.h"

#include <initializer_list>

namespace vst3::host {

tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup) {
  // The host proposes the arrangements the plug-in declares.
  SpeakerArrangement input = kArrangementMono;
  SpeakerArrangement output = kArrangementMono;
  processor.getBusArrangement(kInput, 0, input);
  processor.getBusArrangement(kOutput, 0, output);
  const tresult arranged = processor.setBusArrangements(&input, 1, &output, 1);
  component.activateBus(kAudio, kInput, 0, 1);
  component.activateBus(kAudio, kOutput, 0, 1);
  const tresult setUp = processor.setupProcessing(setup);
  const tresult activated = component.setActive(1);
  for (const tresult answer : {arranged, setUp, activated})
    if (answer != kResultOk) return answer;
  return kResultOk;
}

}  // namespace vst3::host
