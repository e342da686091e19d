/*
 * Compares the classes JUCE's scan lists for the bundle with the expected ones, then checks the
 * bus layout and parameters of the class at index 1. The first check reads only the scanned
 * descriptions and needs no instance; the second creates its own through HostedPlugin and hands it
 * on to CheckParameters.
 */
#include <algorithm>
#include <iterator>

#include "ExpectedTamblor.h"
#include "HostChecks.h"

namespace tamblor {

void CheckClasses(CheckLog& log, const juce::OwnedArray<juce::PluginDescription>& classes) {
  constexpr int kClassCount = static_cast<int>(std::size(expected::kClasses));
  log.Expect(classes.size() == kClassCount, "scan", "classes found: " + std::to_string(classes.size()));
  // Bounded by the shorter list: with one class found and two wanted, only index 0 is compared,
  // and the count check above has already failed. Entries are paired by position, so the order in
  // which the factory lists its classes matters.
  for (int index = 0; index < std::min(classes.size(), kClassCount); ++index) {
    const juce::PluginDescription* found = classes[index];
    const expected::PluginClass& wanted = expected::kClasses[index];
    const juce::String what = "class \"" + found->name + "\"";
    log.Note(what.toStdString(), ("category \"" + found->category + "\", vendor \"" + found->manufacturerName +
                                  "\", version \"" + found->version + "\", format " + found->pluginFormatName)
                                     .toStdString());
    log.Expect(found->name == wanted.name, what.toStdString() + " name",
               found->name.toStdString() + ", wanted " + wanted.name);
    juce::StringArray categories;
    // Splitting at "|" turns "Fx|Dynamics" into two tokens, so neither their order nor additional
    // words affect the result.
    categories.addTokens(found->category, "|", "");
    bool allWords = true;
    for (const char* word : expected::kCategoryWords) allWords = allWords && categories.contains(word);
    log.Expect(allWords, what.toStdString() + " category", found->category.toStdString() + ", wanted Fx and Dynamics");
    log.Expect(!found->isInstrument && found->numInputChannels == wanted.channels &&
                   found->numOutputChannels == wanted.channels,
               what.toStdString() + " is an effect of " + std::to_string(wanted.channels) + " in, " +
                   std::to_string(wanted.channels) + " out",
               "inputs " + std::to_string(found->numInputChannels) + ", outputs " +
                   std::to_string(found->numOutputChannels) + (found->isInstrument ? ", instrument" : ", effect"));
  }
}

// Replaces whatever instance the host held, so references taken from Instance() earlier end here.
// A failed creation leaves nothing to dereference, hence the early return.
void CheckStereoClass(CheckLog& log, HostedPlugin& host) {
  juce::String error;
  if (!log.Expect(host.Instantiate(expected::kSampleRate, expected::kBlockSize, error, 1),
                  "instantiate \"Tamblor Stereo\"", error.isEmpty() ? "created" : error.toStdString()))
    return;
  juce::AudioPluginInstance& plugin = host.Instance();
  const int inputs = plugin.getMainBusNumInputChannels();
  const int outputs = plugin.getMainBusNumOutputChannels();
  log.Expect(inputs == 2 && outputs == 2, "stereo class main buses",
             std::to_string(inputs) + " in, " + std::to_string(outputs) + " out, wanted 2 in, 2 out");
  CheckParameters(log, plugin);
}

}  // namespace tamblor
