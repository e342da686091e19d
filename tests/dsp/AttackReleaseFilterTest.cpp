/*
 * Checks a one-pole smoother: which factor applies to rising and falling input, how it starts, how
 * it recovers from non-finite samples and which factors it accepts. The helper smooth builds a new
 * filter for each call, so runs share no state, and feeds one vector through the harness in the
 * given block lengths. Outputs are compared for exact equality, without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp/AttackReleaseFilter.h"
#include "tests/dsp/FilterHarness.h"

namespace Ombra::testing {
namespace {
std::vector<double> smooth(double attack, double release, const std::vector<double>& input,
                           const std::vector<std::int64_t>& blocks) {
  AttackReleaseFilter filter(1);
  filter.set_attack_factor(attack);
  filter.set_release_factor(release);
  FilterHarness harness(filter, {input});
  return harness.run(blocks);
}
}  // namespace

TEST(AttackReleaseFilter, ChoosesTheFactorByDirection) {
  // Each output is (1 - factor) * input + factor * previous output, starting from 0: 0.5, then 0.5
  // * 1 + 0.5 * 0.5 = 0.75, then the release step gives 0.675.
  EXPECT_EQ(smooth(0.5, 0.9, {1, 1, 0}, {3}), (std::vector<double>{0.5, 0.75, 0.1 * 0 + 0.9 * 0.75}));
  // Equal input and output take the attack factor and stay put.
  EXPECT_EQ(smooth(0.5, 0.0, {0.0, 0.0}, {2}), (std::vector<double>{0.0, 0.0}));
  // A factor of 0 keeps nothing of the previous output, so the input passes through in both
  // directions.
  EXPECT_EQ(smooth(0.0, 0.0, {0.3, -2.0, 5.0}, {3}), (std::vector<double>{0.3, -2.0, 5.0}));
}

TEST(AttackReleaseFilter, FreshFilterFreezesAtZero) {
  AttackReleaseFilter filter(1);
  FilterHarness harness(filter, {{1.0, 2.0}});
  // With no factor set, the rising input is ignored just as a factor of 1 would ignore it: the
  // full weight stays on the previous output, 0.
  EXPECT_EQ(harness.run_whole(), (std::vector<double>{0.0, 0.0}));
}

// A non-finite step restarts the recursion from 0: the next sample is
// smoothed as by a fresh filter.
TEST(AttackReleaseFilter, NonFiniteStepRestartsFromZero) {
  for (double bad : {static_cast<double>(NAN), static_cast<double>(INFINITY), -static_cast<double>(INFINITY)}) {
    // The two bad samples end the first block and start the second, so the restart has to hold
    // across a block boundary too.
    const std::vector<double> output = smooth(0.5, 0.5, {1.0, bad, bad, 0.5, 0.25}, {2, 3});
    const std::vector<double> fresh = smooth(0.5, 0.5, {0.5, 0.25}, {2});
    EXPECT_EQ(output[0], 0.5) << bad;
    EXPECT_EQ(output[1], 0.0) << bad;
    EXPECT_EQ((std::vector<double>(output.begin() + 3, output.end())), fresh) << bad;
  }
}

TEST(AttackReleaseFilter, BlockLengthsDoNotChangeTheOutput) {
  const std::vector<double> input = test_signal(4000);
  std::vector<double> power(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    power[i] = input[i] * input[i];
  }
  const std::vector<double> whole = smooth(0.99, 0.999, power, {4000});
  for (const std::vector<std::int64_t>& pattern : {std::vector<std::int64_t>{1}, {32}, {5, 300, 1, 77}}) {
    EXPECT_EQ(smooth(0.99, 0.999, power, blocks_of(4000, pattern)), whole);
  }
}

struct BadFactor {
  bool attack;
  double value;
  const char* message;
};

TEST(AttackReleaseFilter, RejectsFactorsOutsideZeroToOne) {
  const BadFactor cases[] = {
      {true, -0.1, "Attack factor must be positive value"}, {true, 1.5, "Attack factor must be less than 1"},
      {true, NAN, "Attack factor must be positive value"},  {false, -1.0, "Release factor must be positive value"},
      {false, 1.01, "Release factor must be less than 1"},
  };
  for (const BadFactor& bad : cases) {
    AttackReleaseFilter filter(1);
    // The limits 1 and 0 are valid themselves, and serve as known values that a rejected call must
    // leave in place.
    filter.set_attack_factor(1);
    filter.set_release_factor(0);
    try {
      (bad.attack ? filter.set_attack_factor(bad.value) : filter.set_release_factor(bad.value));
      ADD_FAILURE() << bad.message;
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), bad.message);
    }
    EXPECT_EQ(filter.get_attack_factor(), 1.0);
    EXPECT_EQ(filter.get_release_factor(), 0.0);
  }
}
}  // namespace Ombra::testing
