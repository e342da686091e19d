/*
 * Checks a running mean-square detector: each output is (1 - memory) times the squared input plus
 * memory times the previous output, kept per channel. The tests set the memory factor, feed
 * samples through FilterHarness in chosen block lengths and compare the output exactly, either
 * with hand-worked values or with a plain reference recursion. State has to survive from one block
 * to the next, and is dropped by setup() or by an unusable sample. Subnormal results are the one
 * place where filter and reference differ.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "dsp/PowerFilter.h"
#include "tests/dsp/FilterHarness.h"

namespace Ombra::testing {
namespace {
/// The recursion as written, without any flushing of small values.
std::vector<double> reference_power(const std::vector<double>& input, double memory) {
  std::vector<double> output;
  double previous = 0;
  for (double x : input) {
    // The order of the multiplications matters: results are compared bit for bit, and weighting x
    // * x afterwards could round differently.
    const double weighted = (1 - memory) * x;
    previous = weighted * x + memory * previous;
    output.push_back(previous);
  }
  return output;
}
}  // namespace

TEST(PowerFilter, DefaultFactorSquaresTheInput) {
  PowerFilter filter(1);
  FilterHarness harness(filter, {{1.0, -2.0, 3.0}});
  EXPECT_EQ(harness.run_whole(), (std::vector<double>{1.0, 4.0, 9.0}));
}

TEST(PowerFilter, ConstantInputConverges) {
  PowerFilter filter(1);
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {{1.0, 1.0, 1.0}});
  // From zero: 0.5 * 1 = 0.5, then 0.5 + 0.25 = 0.75, then 0.5 + 0.375 = 0.875, all exact in
  // binary.
  EXPECT_EQ(harness.run_whole(), (std::vector<double>{0.5, 0.75, 0.875}));
}

TEST(PowerFilter, MatchesTheRecursionWhateverTheBlockLengths) {
  const std::vector<double> input = test_signal(3000);
  const std::vector<double> expected = reference_power(input, 0.9979188352992993);
  for (const std::vector<std::int64_t>& pattern : {std::vector<std::int64_t>{3000}, {64}, {1, 7, 512, 3, 100}}) {
    // A new filter for each pattern, so that no state is left over from the previous one.
    PowerFilter filter(1);
    filter.set_memory_factor(0.9979188352992993);
    FilterHarness harness(filter, {input});
    EXPECT_EQ(harness.run(blocks_of(3000, pattern)), expected);
  }
}

TEST(PowerFilter, ChannelsAreIndependent) {
  PowerFilter filter(2);
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {{2.0, 0.0}, {0.0, 4.0}});
  harness.run({2});
  const double* first = filter.get_output_buffer(0);
  const double* second = filter.get_output_buffer(1);
  // Channel 0 gives 0.5 * 4 = 2, then decays to 1; channel 1 stays at 0, then gives 0.5 * 16 = 8.
  EXPECT_EQ((std::vector<double>{first[0], first[1]}), (std::vector<double>{2.0, 1.0}));
  EXPECT_EQ((std::vector<double>{second[0], second[1]}), (std::vector<double>{0.0, 8.0}));
}

TEST(PowerFilter, SetupRestartsTheRecursionFromZero) {
  PowerFilter filter(1);
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {{3.0, 3.0, 2.0}});
  harness.run({2});
  filter.setup();
  // The two 3s leave the state at 6.75; without the restart this sample would give 2 + 3.375 =
  // 5.375 instead of 2.
  EXPECT_EQ(harness.run({1}), (std::vector<double>{0.5 * 2.0 * 2.0}));
}

// NaN, an infinity, a square beyond the double range or an input beyond any
// audio (over 1000, 60 dB above full scale) restarts the recursion from 0 at
// that sample; the samples after it come out as from a fresh filter.
TEST(PowerFilter, NonFiniteStepRestartsFromZero) {
  const std::vector<double> after = {0.5, -0.25, 0.125};
  // Only 1e200 overflows when squared; 1e20, -1e150 and the values just past 1000 have finite
  // squares, so they test the input limit itself.
  for (double bad : {static_cast<double>(NAN), static_cast<double>(INFINITY), -static_cast<double>(INFINITY), 1e200,
                     1e20, -1e150, std::nextafter(1000.0, 2000.0), -1000.5}) {
    PowerFilter filter(1);
    filter.set_memory_factor(0.5);
    std::vector<double> input = {1.0, bad};
    input.insert(input.end(), after.begin(), after.end());
    FilterHarness harness(filter, {input});
    // The bad sample opens the second block, so the 0.5 carried over from the first must be
    // dropped too.
    const std::vector<double> output = harness.run({1, 4});
    EXPECT_EQ(output[1], 0.0) << bad;
    EXPECT_EQ((std::vector<double>(output.begin() + 2, output.end())), reference_power(after, 0.5)) << bad;
  }
}

// Full scale and far above it, up to 1000, is still audio to the detector.
TEST(PowerFilter, LoudestAudioKeepsTheRecursion) {
  const std::vector<double> input = {1.0, 1000.0, -1000.0, 0.5, 999.0};
  PowerFilter filter(1);
  filter.set_memory_factor(0.5);
  FilterHarness harness(filter, {input});
  EXPECT_EQ(harness.run_whole(), reference_power(input, 0.5));
}

TEST(PowerFilter, RejectsFactorsOutsideZeroToOne) {
  PowerFilter filter(1);
  EXPECT_NO_THROW(filter.set_memory_factor(0));
  filter.set_memory_factor(0.25);
  // NaN fails every ordered comparison, so a check that only looks for values below 0 or at least
  // 1 would let it through.
  for (double bad : {1.0, -0.1, 1.5, static_cast<double>(NAN)}) {
    try {
      filter.set_memory_factor(bad);
      ADD_FAILURE() << bad << " accepted";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "Memory factor must be a positive value less than 1 (so that it doesn't diverge)");
    }
    // A rejected factor leaves the earlier one in force.
    EXPECT_EQ(filter.get_memory_factor(), 0.25);
  }
}

// A decaying tail would settle on subnormal values; they become zeros,
// and every normal output is the recursion's own.
TEST(PowerFilter, DecayIntoSilenceFlushesSubnormalsOnly) {
  // The output starts at 0.05 and shrinks by 0.95 a sample, leaving the normal range after roughly
  // 13750 samples, well within 20000.
  std::vector<double> input(20000, 0.0);
  input[0] = 1.0;
  const std::vector<double> unflushed = reference_power(input, 0.95);
  PowerFilter filter(1);
  filter.set_memory_factor(0.95);
  FilterHarness harness(filter, {input});
  const std::vector<double> output = harness.run(blocks_of(20000, {512}));
  bool reached_subnormal = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_NE(std::fpclassify(output[i]), FP_SUBNORMAL) << i;
    if (std::fpclassify(unflushed[i]) == FP_NORMAL && !reached_subnormal) {
      EXPECT_EQ(output[i], unflushed[i]) << i;
    } else {
      // Latched, since the filter's state is zero from here on and silence cannot raise it again.
      reached_subnormal = true;
      EXPECT_EQ(output[i], 0.0) << i;
    }
  }
  // Without this the loop could pass without ever meeting a value to flush.
  EXPECT_TRUE(reached_subnormal);
}
}  // namespace Ombra::testing
