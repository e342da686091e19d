// The bypass switch through the built CLAP module: a crossfade that does not
// click, sample-accurate at the event's frame, that leaves the effect as an
// instance never bypassed would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/support/SwitchProbe.h"

namespace tamblor::claptest {
namespace {

constexpr clap::clap_id kBypass = 0x62706173;
constexpr clap::clap_id kThreshold = 3;
constexpr std::uint32_t kBlock = 512;

// Runs `input` in blocks of kBlock; `bypassAt(frame)` gives the bypass a
// block's events set at each of its frames (-1 for none).
template <class Sample, class BypassAt>
std::vector<Sample> Render(ClapInstance& instance, const std::vector<Sample>& input, BypassAt bypassAt) {
  std::vector<Sample> output;
  for (std::size_t start = 0; start < input.size(); start += kBlock) {
    const std::size_t end = std::min(input.size(), start + kBlock);
    InputEvents events;
    for (std::size_t frame = start; frame < end; ++frame) {
      const int value = bypassAt(frame);
      if (value >= 0) events.Add(kBypass, static_cast<std::uint32_t>(frame - start), value);
    }
    const std::vector<Sample> block =
        instance.Process(std::vector<Sample>(input.begin() + static_cast<std::ptrdiff_t>(start),
                                             input.begin() + static_cast<std::ptrdiff_t>(end)),
                         &events);
    output.insert(output.end(), block.begin(), block.end());
  }
  return output;
}

// A switch at a frame inside a block, optionally switched back `back`
// frames later (a fade turned around midway).
template <class Sample>
double SwitchShare(bool toBypass, std::size_t back) {
  TestHost host;
  ClapInstance instance(host);
  instance.Start(kBlock, test::kProbeRate);
  const std::vector<Sample> input = test::ProbeSine<Sample>(48000);
  constexpr std::size_t kSwitch = 24000 + 100;
  const std::vector<Sample> output = Render(instance, input, [&](std::size_t frame) {
    if (frame == 0) return toBypass ? 0 : 1;
    if (frame == kSwitch) return toBypass ? 1 : 0;
    if (back > 0 && frame == kSwitch + back) return toBypass ? 0 : 1;
    return -1;
  });
  // Fully on either side, the output is the input or the processed signal.
  const bool startsBypassed = !toBypass;
  const bool endsBypassed = toBypass == (back == 0);
  EXPECT_EQ(output[1000] == input[1000], startsBypassed);
  EXPECT_EQ(output[47000] == input[47000], endsBypassed);
  const double share = test::HighBandShareDb(output, kSwitch);
  ::testing::Test::RecordProperty(
      (toBypass ? "to bypass, back after " : "from bypass, back after ") + std::to_string(back) + " frames",
      std::to_string(share));
  return share;
}

// A fade turned around midway runs back from where it stands; the turn is a
// kink in the ramp, not a step, so its bound is looser than a whole fade's
// (a fade restarted from its far end steps by half the difference, which
// gives about -44 dB here).
TEST(ClapBypassFade, SwitchingKeepsTheHighBandLowOn32And64Bit) {
  struct Case {
    bool toBypass;
    std::size_t back;  // frames to the switch back, 0 for none
    double limitDb;
  };
  for (const Case c : {Case{true, 0, -70.0}, Case{false, 0, -70.0}, Case{true, 120, -55.0}, Case{false, 60, -55.0}}) {
    SCOPED_TRACE(testing::Message() << (c.toBypass ? "to bypass" : "from bypass") << ", back after " << c.back);
    EXPECT_LE(SwitchShare<double>(c.toBypass, c.back), c.limitDb);
    EXPECT_LE(SwitchShare<float>(c.toBypass, c.back), c.limitDb);
  }
}

// The fade begins at the event's frame and runs linearly over 5 ms (240
// frames at 48 kHz) from the processed signal, which an instance that never
// switches gives, to the input, which it then gives exactly.
TEST(ClapBypassFade, TheFadeRunsLinearlyFromTheEventsFrameFor5Milliseconds) {
  TestHost host;
  ClapInstance switched(host);
  ClapInstance steady(host);
  switched.Start(kBlock);
  steady.Start(kBlock);
  const std::vector<double> input = test::ProbeSine<double>(kBlock);
  constexpr std::size_t kAt = 100;
  constexpr std::size_t kFade = 240;
  InputEvents on;
  on.Add(kBypass, kAt, 1.0);
  steady.ProcessOffline(input);
  switched.ProcessOffline(input);
  const std::vector<double> processed = steady.Process(input);
  const std::vector<double> output = switched.Process(input, &on);
  for (std::size_t i = 0; i < kBlock; ++i) {
    SCOPED_TRACE(i);
    if (i < kAt) {
      ASSERT_EQ(output[i], processed[i]);
    } else if (i < kAt + kFade) {
      const double weight = static_cast<double>(kFade - (i - kAt + 1)) / kFade;
      ASSERT_NEAR(output[i], input[i] + (processed[i] - input[i]) * weight, 1e-15);
    } else {
      ASSERT_EQ(output[i], input[i]);
    }
  }
}

// A bypass toggled every few milliseconds (a fade turned around midway, too)
// leaves the effect where an instance never bypassed is: once the toggling
// ends, the outputs meet, and bypassed the output is the input.
TEST(ClapBypassFade, ToggledBypassLeavesTheEffectAsAnUntoggledTwin) {
  struct Case {
    double periodMs;
    bool endBypassed;
  };
  for (const Case c : {Case{7.0, false}, Case{3.0, false}, Case{7.0, true}}) {
    SCOPED_TRACE(c.periodMs);
    SCOPED_TRACE(c.endBypassed);
    TestHost host;
    ClapInstance toggled(host);
    ClapInstance twin(host);
    toggled.Start(kBlock);
    twin.Start(kBlock);
    InputEvents settings;
    settings.Add(kThreshold, 0, -30.0);
    std::vector<double> input(48000 * 4);
    for (std::size_t i = 0; i < input.size(); ++i)
      input[i] = ((i / 700) % 2 == 0 ? 0.5 : 0.004) * std::sin(0.031 * static_cast<double>(i));
    // Both from their gain tables throughout, not from the curve evaluated
    // directly until the first table is there, whenever that is.
    twin.ProcessOffline(std::vector<double>(1), &settings);
    toggled.ProcessOffline(std::vector<double>(1), &settings);
    const auto period = static_cast<std::size_t>(c.periodMs * 48.0);
    constexpr std::size_t kToggling = 48000;
    const std::size_t toggles = kToggling / period + (c.endBypassed == ((kToggling / period) % 2 == 0) ? 1 : 0);
    const std::vector<double> reference = Render(twin, input, [](std::size_t) { return -1; });
    const std::vector<double> output = Render(toggled, input, [&](std::size_t frame) {
      if (frame % period != 0 || frame == 0 || frame / period > toggles) return -1;
      return static_cast<int>((frame / period) % 2);
    });
    const std::size_t lastToggle = toggles * period;
    ASSERT_LT(lastToggle, kToggling + period);
    if (c.endBypassed) {
      const auto settled = static_cast<std::ptrdiff_t>(lastToggle + 240);
      EXPECT_TRUE(std::equal(output.begin() + settled, output.end(), input.begin() + settled));
      continue;
    }
    // The outputs meet within a second of the last toggle and stay together.
    std::size_t met = output.size();
    while (met > 0 && output[met - 1] == reference[met - 1]) --met;
    EXPECT_LE(met, lastToggle + 48000);
  }
}

}  // namespace
}  // namespace tamblor::claptest
