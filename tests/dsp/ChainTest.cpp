/*
 * Runs the complete effect chain over test signals and compares it, without tolerance, with a
 * reference that computes the same expander directly. run_chain feeds a signal through a fresh
 * EffectChain in consecutive blocks, so the split into blocks must leave no trace in the output.
 * Two further tests check properties that need no reference: a dry mix gives back the input, and
 * quiet passages lose more energy than loud ones.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/dsp/EffectChain.h"
#include "tests/dsp/FilterHarness.h"

namespace Ombra::testing {
namespace {
// The block lengths must not add up to more than the input, since each block starts where the one
// before ended. Filter state carries over between blocks but not between calls, as each call
// builds its own chain.
std::vector<double> run_chain(const ExpanderSettings& settings, const std::vector<double>& input,
                              const std::vector<std::int64_t>& blocks) {
  EffectChain chain(settings);
  std::vector<double> output(input.size());
  std::int64_t start = 0;
  for (std::int64_t size : blocks) {
    chain.process(input.data() + start, output.data() + start, size);
    start += size;
  }
  return output;
}

/// A loud passage, quiet ones, then a long silence that drives the
/// detector into its tail.
std::vector<double> passage_then_silence() {
  std::vector<double> input = test_signal(20000);
  input.resize(200000, 0.0);
  return input;
}
}  // namespace

// Settings with the name the test carries.
struct NamedSettings {
  const char* name;
  ExpanderSettings settings;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// namespace of NamedSettings. Without it the parameter would be printed as raw bytes.
void PrintTo(const NamedSettings& named, std::ostream* out) { *out << named.name; }

class ChainSettings : public ::testing::TestWithParam<NamedSettings> {};

TEST_P(ChainSettings, EqualsTheArithmeticSampleBySampleWhateverTheBlockLengths) {
  const ExpanderSettings& settings = GetParam().settings;
  const std::vector<double> input = passage_then_silence();
  const auto total = static_cast<std::int64_t>(input.size());

  std::vector<double> expected(input.size());
  BareExpander(settings).process(input.data(), expected.data(), total);
  // The patterns are one block of everything, a steady 512, and an uneven mix with a single sample
  // and sudden jumps in length, which strains the state kept between blocks.
  for (const std::vector<std::int64_t>& pattern : {std::vector<std::int64_t>{total}, {512}, {1, 31, 4096, 3, 700}}) {
    // Comparing vectors of double is exact, so even a reordered sum in either implementation can
    // fail here.
    EXPECT_EQ(run_chain(settings, input, blocks_of(total, pattern)), expected);
  }
}

ExpanderSettings varied() {
  ExpanderSettings settings;
  settings.power_ms = 0;
  settings.attack_ms = 1;
  settings.release_ms = 100;
  settings.threshold_decibels = -25;
  settings.slope = 4;
  settings.softness = 0.01;
  settings.color = 0.3;
  settings.quality = 0.05;
  settings.max_reduction_decibels = -30;
  settings.makeup_decibels = 6;
  settings.dry_wet = 0.6;
  return settings;
}

INSTANTIATE_TEST_SUITE_P(PresetAndVaried, ChainSettings,
                         ::testing::Values(NamedSettings{"preset", ExpanderSettings{}},
                                           NamedSettings{"varied", varied()}));

TEST(Chain, DryOnlyMixReturnsTheInput) {
  ExpanderSettings settings;
  settings.dry_wet = 0;
  const std::vector<double> input = test_signal(5000);
  EXPECT_EQ(run_chain(settings, input, blocks_of(5000, {480})), input);
}

TEST(Chain, ExpandsQuietPassagesMoreThanLoudOnes) {
  ExpanderSettings settings;
  settings.threshold_decibels = -20;
  settings.power_ms = 0.1;
  settings.attack_ms = 0.1;
  settings.release_ms = 0.1;
  const std::vector<double> input = test_signal(3000);
  const std::vector<double> output = run_chain(settings, input, {3000});
  // Passage 3 (samples 900..1199) is loud, passage 4 (1200..1499) quiet.
  auto ratio = [&](std::size_t first) {
    // Compares energies over samples 200 to 299 of a passage, for 900 that is 1100..1199, so that
    // the detector has settled after the change of level. A ratio of 0.5 is about -3 dB and 0.1 is
    // -10 dB.
    double in = 0, out = 0;
    for (std::size_t i = first + 200; i < first + 300; ++i) {
      in += input[i] * input[i];
      out += output[i] * output[i];
    }
    return out / in;
  };
  EXPECT_GT(ratio(900), 0.5);
  EXPECT_LT(ratio(1200), 0.1);
}
}  // namespace Ombra::testing
