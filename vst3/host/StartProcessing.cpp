/*
 * Makes the start calls in a fixed order and looks at the answers only afterwards, so a refusal
 * doesn't cut the sequence short.
 */
#include "vst3/host/StartProcessing.h"

#include <utility>

namespace vst3::host {

tresult StartProcessing(IComponent& component, IAudioProcessor& processor, ProcessSetup setup, StartStep* refused) {
  SpeakerArrangement mono = kArrangementMono;
  const tresult arranged = processor.setBusArrangements(&mono, 1, &mono, 1);
  component.activateBus(kAudio, kInput, 0, 1);
  component.activateBus(kAudio, kOutput, 0, 1);
  const tresult setUp = processor.setupProcessing(setup);
  const tresult activated = component.setActive(1);
  // Listed in call order, which decides what is reported: if arrangement and setup both refuse,
  // the caller gets the arrangement's answer and StartStep::bus_arrangement.
  const std::pair<tresult, StartStep> answers[] = {
      {arranged, StartStep::bus_arrangement}, {setUp, StartStep::setup}, {activated, StartStep::activation}};
  for (const auto& [answer, step] : answers) {
    if (answer == kResultOk) continue;
    if (refused != nullptr) *refused = step;
    return answer;
  }
  if (refused != nullptr) *refused = StartStep::none;
  return kResultOk;
}

}  // namespace vst3::host
