// tamblor_juce_check <bundle>: loads a VST 3 bundle with JUCE's VST 3 host,
// as a third-party host would, and checks what it finds against the Tamblor
// effect. One line per check; the exit code is non-zero on any failure.
#include <cstdio>

#include "ExpectedTamblor.h"
#include "HostChecks.h"

int main(int argc, char** argv) {
  using namespace tamblor;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <path to Tamblor.vst3>\n", argv[0]);
    return 2;
  }
  const juce::ScopedJuceInitialiser_GUI messageThread;
  CheckLog log;
  HostedPlugin host(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]).getFullPathName());
  CheckClasses(log, host.Classes());
  juce::String error;
  if (log.Expect(host.Instantiate(expected::kSampleRate, expected::kBlockSize, error), "instantiate at 48 kHz / 512",
                 error.isEmpty() ? "created" : error.toStdString())) {
    CheckParameters(log, host.Instance());
    CheckEditor(log, host);
    CheckAudio(log, host);
    CheckGainReduction(log, host);
    CheckStateRoundTrip(log, host);
    CheckPrograms(log, host);
  }
  return log.Finish();
}
