/*
 * Scans one bundle at construction, creates one of its classes and runs single-channel test
 * signals through it block by block. Instantiate must succeed before Prepare or Process, which
 * dereference the instance. Prepare reuses the sample rate and block size stored there, and the
 * precision it sets decides which sample type Process runs with.
 */
#include "HostedPlugin.h"

#include <algorithm>

namespace tamblor {

HostedPlugin::HostedPlugin(const juce::String& bundlePath) { format_.findAllTypesForFile(classes_, bundlePath); }

bool HostedPlugin::Instantiate(double sampleRate, int blockSize, juce::String& error, int classIndex) {
  if (classIndex >= classes_.size()) {
    error = "the bundle lists no class " + juce::String(classIndex);
    return false;
  }
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  // The result replaces any earlier instance, and a failed creation leaves none.
  instance_ = format_.createInstanceFromDescription(*classes_[classIndex], sampleRate, blockSize, error);
  return instance_ != nullptr;
}

void HostedPlugin::Prepare(juce::AudioProcessor::ProcessingPrecision precision) {
  instance_->releaseResources();
  instance_->setProcessingPrecision(precision);
  instance_->prepareToPlay(sampleRate_, blockSize_);
}

std::vector<double> HostedPlugin::Process(const std::vector<double>& input, const BlockPlan& plan, bool bypassed) {
  return instance_->isUsingDoublePrecision() ? ProcessAs<double>(input, plan, bypassed)
                                             : ProcessAs<float>(input, plan, bypassed);
}

template <typename Sample>
std::vector<double> HostedPlugin::ProcessAs(const std::vector<double>& input, const BlockPlan& plan, bool bypassed) {
  // JUCE processes in place, so the one buffer needs room for the larger of the input and output
  // channel totals.
  const int channels = std::max(instance_->getTotalNumInputChannels(), instance_->getTotalNumOutputChannels());
  juce::AudioBuffer<Sample> buffer(std::max(channels, 1), blockSize_);
  juce::MidiBuffer midi;
  std::vector<double> output(input.size());
  plan.ForEachBlock(input.size(), [&](std::size_t offset, int frames) {
    // Resizes to the current block, keeping the allocation when it is large enough. Clearing then
    // removes the previous block's output, so channels other than 0 enter silent.
    buffer.setSize(buffer.getNumChannels(), frames, false, false, true);
    buffer.clear();
    for (int i = 0; i < frames; ++i) buffer.setSample(0, i, static_cast<Sample>(input[offset + i]));
    if (bypassed)
      instance_->processBlockBypassed(buffer, midi);
    else
      instance_->processBlock(buffer, midi);
    for (int i = 0; i < frames; ++i) output[offset + i] = static_cast<double>(buffer.getSample(0, i));
  });
  return output;
}

}  // namespace tamblor
