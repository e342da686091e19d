/*
 * Holds the plug-in's parameters, as JUCE presents them, against the table of expected ones,
 * pairing the two by position. CheckParameters walks the pairs and logs one line for each;
 * Differences does the comparing and returns its findings as text, so an empty list means a match.
 * The bypass parameter is looked at last, by identity rather than by name. The values are read as
 * they stand, so the check has to run before anything edits a parameter.
 */
#include <cmath>

#include "ExpectedTamblor.h"
#include "HostChecks.h"

namespace tamblor {

namespace {

// Values travel through JUCE as floats.
bool SameFloat(float seen, double wanted) { return seen == static_cast<float>(wanted); }

// The quotes make an empty text or a trailing space visible in the log.
juce::String Quoted(const juce::String& text) { return "\"" + text + "\""; }

// Every way in which the parameter differs from what is wanted.
juce::StringArray Differences(juce::AudioProcessorParameter& seen, const expected::Parameter& wanted) {
  juce::StringArray differences;
  // The ID is not part of AudioProcessorParameter. The cast is unchecked and relies on the
  // parameters coming from a hosted plug-in instance, whose parameter objects have this type.
  const auto& hosted = static_cast<juce::HostedAudioProcessorParameter&>(seen);
  const float defaultValue = seen.getDefaultValue();
  const float value = seen.getValue();
  if (seen.getName(128) != wanted.name) differences.add("name " + Quoted(seen.getName(128)));
  if (hosted.getParameterID() != juce::String(wanted.id)) differences.add("id " + hosted.getParameterID());
  if (seen.getLabel() != wanted.label) differences.add("label " + Quoted(seen.getLabel()));
  if (seen.isAutomatable() != wanted.automatable) differences.add("automatable flag");
  if (seen.getNumSteps() != wanted.steps) differences.add("steps " + juce::String(seen.getNumSteps()));
  // An exact comparison, once the wanted double is narrowed to float. A wanted 0.1 matches 0.1f,
  // although the two differ as doubles.
  if (!SameFloat(defaultValue, wanted.defaultNormalized))
    differences.add("default " + juce::String(defaultValue, 9) + " (wanted " +
                    juce::String(wanted.defaultNormalized, 9) + ")");
  // A null text in the table leaves out this check and the reading back below.
  if (wanted.defaultText != nullptr && seen.getText(defaultValue, 128) != wanted.defaultText)
    differences.add("default text " + Quoted(seen.getText(defaultValue, 128)));
  // A value typed in by the user: the default's text must read back as the default.
  if (wanted.defaultText != nullptr &&
      std::abs(seen.getValueForText(wanted.defaultText) - wanted.defaultNormalized) > 1e-6)
    differences.add("text " + Quoted(wanted.defaultText) + " reads as " +
                    juce::String(seen.getValueForText(wanted.defaultText), 9));
  // The value held now is wanted separately from the default, because the preset recalled at
  // initialize may have moved it.
  if (!SameFloat(value, wanted.initialNormalized))
    differences.add("value " + juce::String(value, 9) + " (wanted " + juce::String(wanted.initialNormalized, 9) + ")");
  if (wanted.initialText != nullptr && seen.getCurrentValueAsText() != wanted.initialText)
    differences.add("value text " + Quoted(seen.getCurrentValueAsText()));
  return differences;
}

}  // namespace

void CheckParameters(CheckLog& log, juce::AudioPluginInstance& plugin) {
  const auto& parameters = plugin.getParameters();
  log.Expect(parameters.size() == static_cast<int>(expected::kParameters.size()), "parameter count",
             std::to_string(parameters.size()));
  // Bounded by both sizes: after a wrong count, already logged above, the parameters present on
  // both sides are still compared.
  for (int i = 0; i < parameters.size() && i < static_cast<int>(expected::kParameters.size()); ++i) {
    auto& seen = *parameters[i];
    const auto& wanted = expected::kParameters[static_cast<std::size_t>(i)];
    const juce::String listing = "id " + static_cast<juce::HostedAudioProcessorParameter&>(seen).getParameterID() +
                                 ", label " + Quoted(seen.getLabel()) + ", default " +
                                 juce::String(seen.getDefaultValue(), 9) + " " +
                                 Quoted(seen.getText(seen.getDefaultValue(), 128)) + ", value " +
                                 juce::String(seen.getValue(), 9) + " " + Quoted(seen.getCurrentValueAsText());
    // Gathering the differences first puts all mismatches of a parameter on its one log line,
    // followed by the full listing.
    const auto differences = Differences(seen, wanted);
    log.Expect(differences.isEmpty(), ("parameter " + juce::String(i) + " " + Quoted(seen.getName(128))).toStdString(),
               (differences.isEmpty() ? listing : "differs: " + differences.joinIntoString("; ") + " [" + listing + "]")
                   .toStdString());
  }
  // The size test matters because JUCE's Array returns a null pointer for an index out of range,
  // which would equal a missing bypass parameter and pass.
  log.Expect(parameters.size() > 1 && plugin.getBypassParameter() == parameters[1], "bypass parameter",
             plugin.getBypassParameter() == nullptr ? "none flagged"
                                                    : Quoted(plugin.getBypassParameter()->getName(128)).toStdString());
}

}  // namespace tamblor
