// run allocates nothing and starts no thread, counted by the replacements of
// CallCounters, which the module loaded by lilv binds to.
#include <gtest/gtest.h>

#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/support/CallCounters.h"

namespace {

using namespace tamblor::lilvhost;
using tamblor::counters::Counted;
using tamblor::counters::CountedCallsOf;

TEST(CountingAllocator, SeesAllocationsInsideTheModule) {
  TamblorWorld world;
  EXPECT_GT(CountedCallsOf([&] { TamblorPlugin plugin(world, 48000.0); }).allocations, 0);
}

// Every control port changed before every run, the gain curve's included,
// the enabled port toggled, runs longer than the module's scratch buffers,
// the key measured on every other run.
TEST(SteadyState, RunAllocatesNothingAndStartsNoThread) {
  TamblorWorld world;
  TamblorPlugin plugin(world, 48000.0);
  std::vector<float> minimum(kPortCount), maximum(kPortCount);
  lilv_plugin_get_port_ranges_float(world.plugin, minimum.data(), maximum.data(), nullptr);
  constexpr std::uint32_t kBlocks[] = {64, 1, 512, 4097, 9000, 333};
  std::vector<float> input(9000, 0.25f), output(9000), key(9000, 0.1f);
  plugin.ConnectKey(kMonoKeyPort, key.data());
  const Counted counted = CountedCallsOf([&] {
    for (int run = 0; run < 48; ++run) {
      plugin.KeySwitch() = static_cast<float>(run % 2);
      for (std::uint32_t port = kFirstParameterPort; port < kEnabledPort; ++port)
        plugin.controls[port] =
            minimum[port] + (maximum[port] - minimum[port]) * static_cast<float>((run + port) % 8) / 8.0f;
      plugin.controls[kEnabledPort] = run % 3 == 0 ? 0.0f : 1.0f;
      plugin.Run(input.data(), output.data(), kBlocks[run % 6]);
    }
  });
  EXPECT_EQ(counted.allocations, 0);
  EXPECT_EQ(counted.threadsStarted, 0);
}

// The stereo plug-in, its two channels apart, with the controls changed and
// the key connected, left unconnected and switched on and off.
TEST(SteadyState, StereoRunAllocatesNothingAndStartsNoThread) {
  TamblorWorld world(kTamblorStereoUri);
  TamblorPlugin plugin(world, 48000.0);
  constexpr std::uint32_t kBlocks[] = {64, 1, 512, 4097, 9000, 333};
  std::vector<float> left(9000, 0.25f), right(9000, -0.5f), leftOutput(9000), rightOutput(9000);
  std::vector<float> key(9000, 0.1f);
  const Counted counted = CountedCallsOf([&] {
    for (int run = 0; run < 24; ++run) {
      plugin.Parameter(3) = static_cast<float>(-5 * (run % 8));
      plugin.Parameter(4) = 2.0f + static_cast<float>(run % 3);
      plugin.controls[kEnabledPort] = run % 5 == 0 ? 0.0f : 1.0f;
      // The key connected on every other run, one channel of it on every
      // fourth, switched on on two runs in three.
      plugin.ConnectKey(kStereoKeyPorts[0], run % 2 == 0 ? key.data() : nullptr);
      plugin.ConnectKey(kStereoKeyPorts[1], run % 4 == 0 ? key.data() : nullptr);
      plugin.KeySwitch() = run % 3 == 0 ? 0.0f : 1.0f;
      plugin.RunStereo(left.data(), right.data(), leftOutput.data(), rightOutput.data(), kBlocks[run % 6]);
    }
  });
  EXPECT_EQ(counted.allocations, 0);
  EXPECT_EQ(counted.threadsStarted, 0);
}

}  // namespace
