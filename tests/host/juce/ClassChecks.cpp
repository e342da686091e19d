/*
 * Checks what a scan of the bundle reported: one class, with the expected name and category words
 * and one channel each way. A wrong class count does not stop the run, so each class found is
 * still noted and checked; an empty list fails the scan check alone.
 */
#include "ExpectedTamblor.h"
#include "HostChecks.h"

namespace tamblor {

void CheckClasses(CheckLog& log, const juce::OwnedArray<juce::PluginDescription>& classes) {
  log.Expect(classes.size() == 1, "scan", "classes found: " + std::to_string(classes.size()));
  for (const auto* found : classes) {
    const juce::String what = "class \"" + found->name + "\"";
    log.Note(what.toStdString(), ("category \"" + found->category + "\", vendor \"" + found->manufacturerName +
                                  "\", version \"" + found->version + "\", format " + found->pluginFormatName)
                                     .toStdString());
    log.Expect(found->name == expected::kClassName, what.toStdString() + " name",
               found->name.toStdString() + ", wanted " + expected::kClassName);
    juce::StringArray categories;
    // The category is split at the bars, so "Fx|Dynamics" gives two words. Each wanted word must
    // match a whole token; further words and a different order are accepted.
    categories.addTokens(found->category, "|", "");
    bool allWords = true;
    for (const char* word : expected::kCategoryWords) allWords = allWords && categories.contains(word);
    log.Expect(allWords, what.toStdString() + " category", found->category.toStdString() + ", wanted Fx and Dynamics");
    log.Expect(!found->isInstrument && found->numInputChannels == 1 && found->numOutputChannels == 1,
               what.toStdString() + " is a mono effect",
               "inputs " + std::to_string(found->numInputChannels) + ", outputs " +
                   std::to_string(found->numOutputChannels) + (found->isInstrument ? ", instrument" : ", effect"));
  }
}

}  // namespace tamblor
