/*
 * Checks that the linked filter outputs, sample by sample, the larger of two channels' smoothed
 * powers. The reference comes from a two-channel follower whose outputs are compared afterwards,
 * so both filters must use the same memory factor. Short hand-computed inputs then cover restarts,
 * and a last test covers rejected factors. Filters carry power from one block to the next, so each
 * comparison starts with a fresh one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "dsp/LinkedPowerFilter.h"
#include "dsp/PowerFilter.h"
#include "tests/dsp/FilterHarness.h"

namespace Ombra::testing {
namespace {
// Each step keeps about 99.8 % of the previous power, so state lost at a block boundary would show
// in the output.
constexpr double memory = 0.9979188352992993;

/// The two followers run apart, through `PowerFilter`, and the larger taken.
std::vector<double> separate_largest(const std::vector<double>& left, const std::vector<double>& right) {
  PowerFilter filter(2);
  filter.set_memory_factor(memory);
  FilterHarness harness(filter, {left, right});
  const std::vector<double> left_power = harness.run_whole(0);
  // The run above already processed both channels; a second run would read past the input.
  const double* right_power = filter.get_output_buffer(1);
  std::vector<double> largest;
  for (std::size_t i = 0; i < left.size(); ++i) {
    largest.push_back(left_power[i] > right_power[i] ? left_power[i] : right_power[i]);
  }
  return largest;
}

std::vector<double> reversed(const std::vector<double>& samples) { return {samples.rbegin(), samples.rend()}; }

std::vector<double> scaled(const std::vector<double>& samples, double factor) {
  std::vector<double> result(samples);
  for (double& sample : result) sample *= factor;
  return result;
}

TEST(LinkedPowerFilter, FollowsTheLargerPowerWhateverTheBlockLengths) {
  const std::vector<double> signal = test_signal(3000);
  struct Pair {
    const char* name;
    std::vector<double> left, right;
  };
  const std::vector<Pair> pairs = {
      {"equal channels", signal, signal},
      {"the right 6 dB under the left", signal, scaled(signal, 0.5)},
      {"the louder side changes", signal, reversed(signal)},
      {"one side silent", std::vector<double>(3000, 0.0), signal},
  };
  for (const Pair& pair : pairs) {
    const std::vector<double> expected = separate_largest(pair.left, pair.right);
    // The second pattern adds up to 623, so 3000 samples take four rounds (2492), then blocks of
    // 1, 7 and a last one cut to 500.
    for (const std::vector<std::int64_t>& pattern : {std::vector<std::int64_t>{3000}, {1, 7, 512, 3, 100}}) {
      LinkedPowerFilter filter;
      filter.set_memory_factor(memory);
      FilterHarness harness(filter, {pair.left, pair.right});
      // The comparison is exact, with no tolerance for rounding.
      EXPECT_EQ(harness.run(blocks_of(3000, pattern)), expected) << pair.name;
    }
  }
}

TEST(LinkedPowerFilter, AWildSampleRestartsOnlyItsOwnChannel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LinkedPowerFilter filter;
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {{1.0, 1.0, nan, 0.0}, {0.0, 0.0, 0.0, 2e3}});
  // Left: 0.5, 0.75, restarted to 0, 0; right: 0 until its sample beyond audio.
  EXPECT_EQ(harness.run_whole(), (std::vector<double>{0.5, 0.75, 0.0, 0.0}));
}

TEST(LinkedPowerFilter, SetupRestartsBothFollowers) {
  LinkedPowerFilter filter;
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {{1.0, 0.0}, {2.0, 0.0}});
  // Leaves powers of 0.5 and 2; without the restart the next zero sample would output 1.
  harness.run({1});
  filter.setup();
  // Either power kept would decay from its first sample instead.
  EXPECT_EQ(harness.run({1}), (std::vector<double>{0.0}));
}

TEST(LinkedPowerFilter, RejectsMemoryOutsideZeroToOne) {
  LinkedPowerFilter filter;
  for (double factor : {-0.1, 1.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(filter.set_memory_factor(factor), std::out_of_range) << factor;
  }
  // A rejected factor stored before the throw would show here, NaN included, since it equals
  // nothing.
  EXPECT_EQ(filter.get_memory_factor(), 0.0);
}
}  // namespace
}  // namespace Ombra::testing
