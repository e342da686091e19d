#include <cmath>
#include <string>

#include "ExpectedTamblor.h"
#include "HostChecks.h"
#include "tests/support/ReductionSignal.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"

namespace tamblor {

namespace {

// The reduction the plug-in reports in dB: its controller's value of the
// read-only parameter, reached through the component JUCE loaded.
double ReportedDecibels(juce::AudioPluginInstance& plugin) {
  struct ComponentOf : juce::ExtensionsVisitor {
    void visitVST3Client(const VST3Client& client) override { pointer = client.getIComponentPtr(); }
    void* pointer = nullptr;
  } visitor;
  plugin.getExtensions(visitor);
  auto* component = static_cast<vst3::IComponent*>(visitor.pointer);
  vst3::IEditController* controller = nullptr;
  if (component == nullptr || component->queryInterface(vst3::IEditController::iid.bytes,
                                                        reinterpret_cast<void**>(&controller)) != vst3::kResultOk)
    return NAN;
  const auto id = static_cast<vst3::ParamID>(expected::kParameters[expected::kReductionPosition].id);
  const double decibels = controller->normalizedParamToPlain(id, controller->getParamNormalized(id));
  controller->release();
  return decibels;
}

}  // namespace

// JUCE hands the plug-in a list for its output parameter changes with every
// block, which the plug-in writes its reduction into. This JUCE keeps the
// values written there to itself (its parameter objects and listeners hear
// nothing of them), so the value is read where a host's controller reads it.
void CheckGainReduction(CheckLog& log, HostedPlugin& host) {
  auto& plugin = host.Instance();
  auto& threshold = *plugin.getParameters()[expected::kThresholdPosition];
  const float thresholdBefore = threshold.getValue();
  threshold.setValueNotifyingHost(static_cast<float>(signals::kReductionThresholdNormalized));
  host.Prepare(juce::AudioProcessor::doublePrecision);
  const auto sine =
      signals::SineUnderThreshold(0, static_cast<std::size_t>(expected::kSampleRate), expected::kSampleRate);
  host.Process(sine, BlockPlan{expected::kBlockSize}, false);
  const double decibels = ReportedDecibels(plugin);
  log.Expect(std::abs(decibels - signals::kExpectedReductionDecibels) <= 0.5,
             "gain reduction of a sine 20 dB under the threshold at Slope 2", std::to_string(decibels) + " dB");
  threshold.setValueNotifyingHost(thresholdBefore);
  host.Process(sine, BlockPlan{expected::kBlockSize}, true);
  log.Expect(ReportedDecibels(plugin) == 0.0, "gain reduction while bypassed",
             std::to_string(ReportedDecibels(plugin)) + " dB");
}

}  // namespace tamblor
