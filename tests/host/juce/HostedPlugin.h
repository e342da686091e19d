#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

#include "BlockPlan.h"

namespace tamblor {

// One VST 3 bundle as JUCE's VST3PluginFormat sees it: the classes its
// factory lists and one instance of one class, driven from the
// message thread like a host's user interface would.
class HostedPlugin {
 public:
  explicit HostedPlugin(const juce::String& bundlePath);

  const juce::OwnedArray<juce::PluginDescription>& Classes() const { return classes_; }

  // Creates the instance of the class listed at classIndex; false (with
  // JUCE's message) when there is no such class or JUCE cannot instantiate it.
  bool Instantiate(double sampleRate, int blockSize, juce::String& error, int classIndex = 0);
  juce::AudioPluginInstance& Instance() { return *instance_; }

  // Stops processing and sets the plug-in up again (setupProcessing,
  // setBusArrangements, setActive) for the given sample size.
  void Prepare(juce::AudioProcessor::ProcessingPrecision precision);

  // Runs input through processBlock (or processBlockBypassed) in the blocks
  // of plan, at the prepared sample size; 32-bit runs convert at the edges.
  std::vector<double> Process(const std::vector<double>& input, const BlockPlan& plan, bool bypassed);

 private:
  template <typename Sample>
  std::vector<double> ProcessAs(const std::vector<double>& input, const BlockPlan& plan, bool bypassed);

  juce::VST3PluginFormat format_;
  juce::OwnedArray<juce::PluginDescription> classes_;
  std::unique_ptr<juce::AudioPluginInstance> instance_;
  double sampleRate_ = 0.0;
  int blockSize_ = 0;
};

}  // namespace tamblor
