#pragma once

#include "CheckLog.h"
#include "HostedPlugin.h"

namespace tamblor {

// The checks of the JUCE host, in the order the program runs them. Each
// prints one line per check into the log.
void CheckClasses(CheckLog& log, const juce::OwnedArray<juce::PluginDescription>& classes);
void CheckParameters(CheckLog& log, juce::AudioPluginInstance& plugin);
void CheckAudio(CheckLog& log, HostedPlugin& host);
// The read-only gain reduction the host reads after each block; the
// Threshold it moves for that is put back.
void CheckGainReduction(CheckLog& log, HostedPlugin& host);
void CheckStateRoundTrip(CheckLog& log, HostedPlugin& host);
// The factory presets as programs: their names, and the values selecting one
// gives the instance.
void CheckPrograms(CheckLog& log, HostedPlugin& host);
// The editor on the desktop (skipped without an X server): JUCE embeds it, the
// pixels match the headless picture, and closing it leaves no window.
void CheckEditor(CheckLog& log, HostedPlugin& host);

}  // namespace tamblor
