// The built Tamblor.clap on the audio thread: process (with its output
// events), the metering extension, an active flush and reset allocate
// nothing and start no thread, with parameter events splitting the blocks,
// in both sample sizes.
#include <gtest/gtest.h>

#include "tests/clap/ClapTestHost.h"
#include "tests/support/CallCounters.h"

namespace tamblor::claptest {
namespace {

using counters::CountedCallsOf;

TEST(ClapRealTime, ProcessFlushAndResetAllocateNothing) {
  TestHost host;
  ClapInstance instance(host);
  instance.Start(512);
  InputEvents events;
  // A Threshold change and a curve change (which starts a gain table rebuild).
  events.Add(3, 17, -24.0).Add(4, 200, 3.5).Add(0x62706173, 300, 1.0).Add(0x62706173, 400, 0.0);
  MonoBlock<double> block64(std::vector<double>(512, 0.25));
  MonoBlock<float> block32(std::vector<float>(333, 0.25f));
  OutputEvents out;
  out.events.reserve(16);
  const auto& params = instance.Get<clap::clap_plugin_params_t>(clap::CLAP_EXT_PARAMS);
  const auto& metering =
      instance.Get<clap::clap_plugin_gain_adjustment_metering_t>(clap::CLAP_EXT_GAIN_ADJUSTMENT_METERING);
  // Warm-up: the first blocks may size what later ones reuse.
  block64.Run(*instance.plugin, &events, &out);
  const counters::Counted counted = CountedCallsOf([&] {
    for (int i = 0; i < 4; ++i) {
      block64.Run(*instance.plugin, &events, &out);
      block32.Run(*instance.plugin, &events, &out);
      EXPECT_LE(metering.get(instance.plugin), 0.0);
      params.flush(instance.plugin, events.List(), out.List());
      instance.plugin->reset(instance.plugin);
    }
  });
  EXPECT_EQ(counted.allocations, 0);
  EXPECT_EQ(counted.threadsStarted, 0);
}

}  // namespace
}  // namespace tamblor::claptest
