/*
 * Feeds short signals through the gain, volume and dry/wet filters and compares the output with
 * hand-computed products and sums. FilterHarness supplies one vector per input port, and its run
 * call takes the list of block lengths to process. The comparisons are exact, so even a reordered
 * floating-point expression in a filter can fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "dsp/ApplyGainFilter.h"
#include "dsp/DryWetFilter.h"
#include "dsp/VolumeFilter.h"
#include "tests/dsp/FilterHarness.h"

namespace Ombra::testing {
TEST(ApplyGainFilter, MultipliesEachSignalByItsGain) {
  ApplyGainFilter filter(2);
  ASSERT_EQ(filter.get_input_port_count(), 4);
  // Ports alternate signal and gain: output 0 is port 0 times port 1, and output 1 is port 2 times
  // port 3, as in 0.25 * 8 = 2.
  FilterHarness harness(filter, {{1.0, 0.5, 0.0}, {2.0, 2.0, 2.0}, {0.5, 0.25, 4.0}, {-1.0, 8.0, 1.0}});
  EXPECT_EQ(harness.run({3}), (std::vector<double>{2.0, 1.0, 0.0}));
  const double* second = filter.get_output_buffer(1);
  EXPECT_EQ((std::vector<double>(second, second + 3)), (std::vector<double>{-0.5, 2.0, 4.0}));
}

TEST(VolumeFilter, DecibelsBecomeAnAmplitudeFactor) {
  VolumeFilter filter(1);
  FilterHarness harness(filter, {{1.0, -0.5}});
  filter.set_volume_decibels(0);
  EXPECT_EQ(filter.get_volume(), 1.0);
  filter.set_volume_decibels(20);
  EXPECT_EQ(filter.get_volume(), 10.0);
  EXPECT_EQ(harness.run({2}), (std::vector<double>{10.0, -5.0}));
  filter.set_volume_decibels(6);
  // The factor is 10^(dB / 20), so 6 dB gives 10^0.3, about 1.995.
  EXPECT_EQ(filter.get_volume(), std::pow(10.0, 0.3));
}

TEST(DryWetFilter, MixesWetAndDryByTheShare) {
  const std::vector<double> wet = test_signal(1000);
  // Dry is wet reversed, so swapped inputs would show.
  std::vector<double> dry(wet.rbegin(), wet.rend());
  for (double share : {0.0, 0.25, 1.0, 0.7}) {
    DryWetFilter filter(1);
    filter.set_dry_wet_factor(share);
    FilterHarness harness(filter, {wet, dry});
    const std::vector<double> output = harness.run(blocks_of(1000, {37}));
    for (std::size_t i = 0; i < wet.size(); ++i) {
      ASSERT_EQ(output[i], wet[i] * share + dry[i] * (1 - share)) << share << " at " << i;
    }
    if (share == 0.0 || share == 1.0) {
      EXPECT_EQ(output, share == 1.0 ? wet : dry);
    }
  }
}

TEST(DryWetFilter, RejectsSharesOutsideZeroToOne) {
  DryWetFilter filter(1);
  filter.set_dry_wet_factor(0.5);
  // NaN fails every ordered comparison, so a test for "below 0 or above 1" alone would let it
  // through.
  for (double bad : {-0.01, 1.01, static_cast<double>(NAN)}) {
    try {
      filter.set_dry_wet_factor(bad);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "Dry/wet must be a value between 0 and 1");
    }
    EXPECT_EQ(filter.get_dry_wet_factor(), 0.5);
  }
}
}  // namespace Ombra::testing
