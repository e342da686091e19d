/*
 * Runs one test signal through the hosted plug-in and through the same effect called directly, and
 * logs whether the two outputs agree. Both sides must first be served by their gain tables and
 * then restarted, so SettleBoth comes before the comparisons. The checks share one host instance
 * and build on the state it was left in: 64-bit, then 32-bit, bypass on and off, and bypass across
 * a new setup.
 */
#include <chrono>

#include "DirectEffect.h"
#include "ExpectedTamblor.h"
#include "GainTableWait.h"
#include "HostChecks.h"
#include "SignalCompare.h"
#include "TestSignal.h"

namespace tamblor {

namespace {

constexpr auto kDouble = juce::AudioProcessor::doublePrecision;
constexpr auto kSingle = juce::AudioProcessor::singlePrecision;
// Applies to each of the two waits separately, so a run where neither table appears can take about
// twice this.
constexpr std::chrono::milliseconds kRebuildTimeout{10000};

// Full blocks, blocks shorter than the maximum and a single frame.
const BlockPlan kPlan{expected::kBlockSize, 480, 1, 511, 64, expected::kBlockSize, 300};
const BlockPlan kWholeBlocks{expected::kBlockSize};

// The hosted plug-in and the effect run directly, both served by their gain
// tables and with their detectors restarted.
bool SettleBoth(CheckLog& log, HostedPlugin& host, DirectEffect& direct) {
  const auto probe = Constant(kProbeBlocks * static_cast<std::size_t>(expected::kBlockSize), kProbeLevel);
  // Only the tail is judged, since the earlier blocks still hold the response to the restart. The
  // output must be at least one block long.
  const auto lastBlock = [](const std::vector<double>& output) {
    return std::vector<double>(output.end() - expected::kBlockSize, output.end());
  };
  const bool hostSettled = log.Expect(WaitForGainTable(
                                          [&] {
                                            host.Prepare(kDouble);
                                            return lastBlock(host.Process(probe, kWholeBlocks, false));
                                          },
                                          kRebuildTimeout),
                                      "hosted gain table rebuilt", "probe blocks show the table's steps");
  // Waits even when the host's wait failed, so the log shows the result for both sides.
  const bool directSettled = log.Expect(WaitForGainTable(
                                            [&] {
                                              direct.Reset();
                                              return lastBlock(direct.Process(probe, kWholeBlocks));
                                            },
                                            kRebuildTimeout),
                                        "direct gain table rebuilt", "probe blocks show the table's steps");
  // The probing left signal history on both sides; restarting them together gives the comparison
  // the same starting point.
  host.Prepare(kDouble);
  direct.Reset();
  return hostSettled && directSettled;
}

}  // namespace

void CheckAudio(CheckLog& log, HostedPlugin& host) {
  // One pass of kPlan takes two full blocks plus 480 + 1 + 511 + 64 + 300 = 1356 frames, so six
  // blocks reach every length and then start the plan again.
  const auto input = SteppedTone(6 * static_cast<std::size_t>(expected::kBlockSize), expected::kSampleRate);
  if (!log.Expect(host.Instance().supportsDoublePrecisionProcessing(), "64-bit processing offered",
                  "canProcessSampleSize(64-bit)"))
    return;
  DirectEffect direct(expected::kSampleRate);
  if (!SettleBoth(log, host, direct)) return;

  const auto hosted64 = host.Process(input, kPlan, false);
  const auto direct64 = direct.Process(input, kPlan);
  // Without this, the equality check below would also hold if both sides merely passed the input
  // through.
  log.Expect(!CompareAsFloat(hosted64, input).within, "64-bit audio is processed", "the output differs from the input");
  const auto difference64 = CompareExactly(hosted64, direct64);
  log.Expect(difference64.within, "64-bit audio equals the effect run directly", difference64.Describe());

  host.Prepare(kSingle);
  direct.Reset();
  const auto hosted32 = host.Process(input, kPlan, false);
  const auto direct32 = direct.Process(input, kPlan);
  const auto difference32 = CompareAsFloat(hosted32, direct32);
  log.Expect(difference32.within, "32-bit audio equals the effect run directly, within float rounding",
             difference32.Describe());

  host.Process(input, kPlan, true);  // the switch's crossfade
  const auto bypassed32 = CompareExactly(host.Process(input, kPlan, true), input);
  log.Expect(bypassed32.within, "32-bit bypass passes the input through", bypassed32.Describe());
  // No run is discarded here: the check only needs some difference from the input, and a crossfade
  // cannot hide that.
  const auto resumed32 = CompareAsFloat(host.Process(input, kPlan, false), input);
  log.Expect(!resumed32.within, "32-bit bypass off processes again", resumed32.Describe());

  host.Prepare(kDouble);
  host.Process(input, kPlan, true);  // the switch's crossfade
  const auto bypassed64 = CompareExactly(host.Process(input, kPlan, true), input);
  log.Expect(bypassed64.within, "64-bit bypass passes the input through", bypassed64.Describe());

  // A new setup while bypassed (a rate or block-size change): JUCE does not
  // send the unchanged bypass value again, so the plug-in must keep it.
  host.Prepare(kDouble);
  // The first run after the setup is compared, so even a brief return to processing would show.
  const auto stillBypassed = CompareExactly(host.Process(input, kPlan, true), input);
  log.Expect(stillBypassed.within, "bypass survives a new setup", stillBypassed.Describe());
}

}  // namespace tamblor
