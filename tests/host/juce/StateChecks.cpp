/*
 * Checks that the plug-in's state survives a save and restore through JUCE, and that selecting a
 * factory program sets its values. Both checks change the instance through JUCE, run a short
 * silent block so that the change reaches the processor, then decode the bytes JUCE wrapped in
 * XML. Stored plain values are compared with normalized ones converted through the ranges in
 * ExpectedTamblor.h. The round trip leaves its edits and bypass in place, so a later check starts
 * from those values.
 */
#include <cmath>
#include <cstring>

#include "ExpectedTamblor.h"
#include "HostChecks.h"
#include "TestSignal.h"

namespace tamblor {

namespace {

// Host edits made before the state is saved: host position and normalized value.
struct Edit {
  // Index into the host's parameter list, where Preset and Bypass come first: position 5 is
  // Threshold, whose effect index is 3.
  int position;
  float normalized;
};
// The values are multiples of 1/8, which a float holds exactly, so widening them to double adds no
// error to the tight comparison of stored values.
constexpr Edit kSavedEdits[] = {{2, 0.5f}, {5, 0.25f}, {7, 0.875f}, {10, 0.75f}, {12, 0.625f}};
// Same positions as kSavedEdits but a different value at each, so a restore that leaves one of
// them untouched shows up.
constexpr Edit kLaterEdits[] = {{2, 0.125f}, {5, 0.75f}, {7, 0.25f}, {10, 0.5f}, {12, 0.25f}};

// The normalized value each parameter should hold with kSavedEdits applied to
// the preset recalled at initialize.
double SavedNormalized(int position) {
  // Position 5 gives the edited 0.25, while position 3, which has no edit, falls through to its
  // initial 0.3015.
  for (const Edit& edit : kSavedEdits)
    if (edit.position == position) return edit.normalized;
  return expected::kParameters[static_cast<std::size_t>(position)].initialNormalized;
}

double PlainFromNormalized(const expected::Parameter& p, double normalized) {
  return std::pow(normalized, p.shape) * (p.maximum - p.minimum) + p.minimum;
}

// Applies the edits and the bypass switch through the host's parameter
// objects; they reach the processor with the next block.
void ApplyEdits(HostedPlugin& host, const Edit (&edits)[5], bool bypassed) {
  auto& plugin = host.Instance();
  for (const Edit& edit : edits) plugin.getParameters()[edit.position]->setValueNotifyingHost(edit.normalized);
  plugin.getBypassParameter()->setValueNotifyingHost(bypassed ? 1.0f : 0.0f);
  host.Process(Constant(64, 0.0), BlockPlan{64}, bypassed);
}

std::unique_ptr<juce::XmlElement> StateXml(const juce::MemoryBlock& state) {
  return juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
}

// The plug-in's own bytes that JUCE stored for one interface.
juce::MemoryBlock PartOf(const juce::MemoryBlock& state, const char* part) {
  // Stays empty when the state is not JUCE's XML or has no such child, which the callers' size
  // check then reports.
  juce::MemoryBlock bytes;
  if (auto xml = StateXml(state))
    if (auto* element = xml->getChildByName(part)) bytes.fromBase64Encoding(element->getAllSubText());
  return bytes;
}

// The eleven plain values of a component state that differ from the
// normalized value wanted(position) of each parameter.
template <class Wanted>
juce::StringArray StoredValueDifferences(const juce::MemoryBlock& bytes, Wanted wanted) {
  // Reads 88 bytes without a bounds check, so callers must confirm the state size first. The
  // doubles lie in effect parameter order: index 3 is read from byte 24 and belongs to host
  // position 5.
  juce::StringArray differences;
  const auto* data = static_cast<const unsigned char*>(bytes.getData());
  for (int index = 0; index < 11; ++index) {
    const int position = expected::kFirstEffectParameter + index;
    const auto& p = expected::kParameters[static_cast<std::size_t>(position)];
    const double plain = PlainFromNormalized(p, wanted(position));
    double stored = 0.0;
    std::memcpy(&stored, data + 8 * index, sizeof stored);  // little-endian, as this machine
    // The allowance scales with the parameter's range: 4e-8 dB for Threshold, which spans 40 dB.
    if (std::abs(stored - plain) > 1e-9 * (p.maximum - p.minimum))
      differences.add(juce::String(p.name) + " " + juce::String(stored, 12) + " (wanted " + juce::String(plain, 12) +
                      ")");
  }
  return differences;
}

void CheckComponentBytes(CheckLog& log, const juce::MemoryBlock& bytes) {
  if (!log.Expect(bytes.getSize() == static_cast<std::size_t>(expected::kStateBytes), "saved component state size",
                  std::to_string(bytes.getSize()) + " bytes"))
    return;
  juce::StringArray differences = StoredValueDifferences(bytes, SavedNormalized);
  const auto* data = static_cast<const unsigned char*>(bytes.getData());
  std::int32_t bypass = 0;
  // The flag follows the eleven doubles, at 11 * 8 = 88, and its four bytes complete the 92 of the
  // state.
  std::memcpy(&bypass, data + 88, sizeof bypass);
  if (bypass != 1) differences.add("bypass flag " + juce::String(bypass));
  log.Expect(differences.isEmpty(), "saved component state values",
             differences.isEmpty() ? "eleven plain values and the bypass flag as edited"
                                   : differences.joinIntoString("; ").toStdString());
}

void CheckRestoredValues(CheckLog& log, juce::AudioPluginInstance& plugin) {
  juce::StringArray differences;
  const auto& parameters = plugin.getParameters();
  // Covers positions 2 to 12. Gain Reduction at 13 is left out, being an output of the plug-in and
  // not part of the saved values.
  for (int position = expected::kFirstEffectParameter; position < expected::kReductionPosition; ++position) {
    const double wanted = SavedNormalized(position);
    const float seen = parameters[position]->getValue();
    // The host's value is a float, so an unedited default such as 0.31622776601683794 comes back
    // rounded; 1e-6 absorbs that.
    if (std::abs(seen - wanted) > 1e-6)
      differences.add(parameters[position]->getName(128) + " " + juce::String(seen, 9));
  }
  if (plugin.getBypassParameter() == nullptr || plugin.getBypassParameter()->getValue() != 1.0f)
    differences.add("bypass is off");
  log.Expect(
      differences.isEmpty(), "restored parameter values",
      differences.isEmpty() ? "every edited value and bypass back" : differences.joinIntoString("; ").toStdString());
}

}  // namespace

// Saves one set of edits, overwrites it with another, restores the first and saves again. The
// overwrite must come between saving and restoring, or a restore that did nothing would pass.
void CheckStateRoundTrip(CheckLog& log, HostedPlugin& host) {
  auto& plugin = host.Instance();
  if (!log.Expect(plugin.getBypassParameter() != nullptr, "state round trip", "needs the bypass parameter")) return;
  ApplyEdits(host, kSavedEdits, true);
  juce::MemoryBlock saved;
  plugin.getStateInformation(saved);
  const auto component = PartOf(saved, "IComponent");
  CheckComponentBytes(log, component);
  // Two missing parts would also compare equal; the size check in CheckComponentBytes is what
  // catches that case.
  log.Expect(PartOf(saved, "IEditController") == component, "saved controller state",
             "the same bytes as the component state");

  // Bypass is switched off too, so finding it on afterwards shows that the restore brought it
  // back.
  ApplyEdits(host, kLaterEdits, false);
  plugin.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
  CheckRestoredValues(log, plugin);

  juce::MemoryBlock savedAgain;
  plugin.getStateInformation(savedAgain);
  log.Expect(savedAgain == saved, "state saved again", "byte-identical to the restored state");
}

void CheckPrograms(CheckLog& log, HostedPlugin& host) {
  auto& plugin = host.Instance();
  juce::StringArray names;
  for (int i = 0; i < plugin.getNumPrograms(); ++i) names.add("\"" + plugin.getProgramName(i) + "\"");
  juce::StringArray wanted;
  for (const char* name : expected::kProgramNames) wanted.add("\"" + juce::String(name) + "\"");
  // Index 1 stands for "Parallel Expansion" only if the list matches in names and order, so a
  // mismatch ends the check here.
  if (!log.Expect(names == wanted, "programs", names.joinIntoString(", ").toStdString())) return;

  // The recall happens in the next block; the stored values show what it set.
  plugin.setCurrentProgram(1);
  host.Process(Constant(64, 0.0), BlockPlan{64}, false);
  log.Expect(plugin.getCurrentProgram() == 1, "current program", std::to_string(plugin.getCurrentProgram()));
  juce::MemoryBlock saved;
  plugin.getStateInformation(saved);
  const auto component = PartOf(saved, "IComponent");
  if (!log.Expect(component.getSize() == static_cast<std::size_t>(expected::kStateBytes), "state after program 1",
                  std::to_string(component.getSize()) + " bytes"))
    return;
  // Dry/Wet is linear over [0, 1]: its normalized value is its plain value.
  const auto differences = StoredValueDifferences(component, [](int position) {
    return position == expected::kDryWetPosition
               ? expected::kParallelDryWet
               : expected::kParameters[static_cast<std::size_t>(position)].initialNormalized;
  });
  log.Expect(
      differences.isEmpty(), "program 1 selected",
      differences.isEmpty() ? "the values of \"Parallel Expansion\"" : differences.joinIntoString("; ").toStdString());
}

}  // namespace tamblor
