/*
 * Checks the mono effect against a plain per-sample loop and demands exactly equal doubles for
 * several parameter sets. The loop takes its coefficients from the effect's own parameters when it
 * is built, so the preset and the changes have to come first. Both sides then receive the same
 * tone in the same blocks and carry their detector state from one block to the next. The loop
 * looks its gain up at the table's grid levels, so the comparison holds only once the effect's
 * table is rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ObservedTamblor.h"
#include "tests/support/TableGrid.h"

namespace tamblor {

namespace {

// The expander written out as one plain loop over the samples, from the
// formulas of each stage, reading the effect's plain parameter values.
class ScalarExpander {
 public:
  // Copies the values once; a later parameter change does not reach the loop. Reading them back
  // from the effect picks up clamping and whatever the preset set.
  ScalarExpander(const IEffectBase& effect, double rate) {
    const auto value = [&](int index) { return effect.Parameter(index)->Value(); };
    power_ = value(kPower) == 0.0 ? 0.0 : std::exp(-1000.0 / (rate * value(kPower)));
    attack_ = std::exp(-1000.0 / (value(kAttack) * rate));
    release_ = std::exp(-1000.0 / (value(kRelease) * rate));
    // The detector follows squared samples, so threshold and maximum reduction convert with 10 dB
    // per decade: -20 dB gives 0.01 and an inverse of 100. Makeup gain multiplies samples and uses
    // 20.
    inverseThreshold_ = 1.0 / std::pow(10.0, value(kThreshold) / 10.0);
    ratio_ = value(kSlope);
    softness_ = std::pow(10.0, value(kSoftness));
    color_ = value(kColor);
    quality_ = value(kQuality);
    maxReduction_ = std::pow(10.0, value(kMaxReduction) / 10.0);
    volume_ = std::pow(10.0, value(kMakeupGain) / 20.0);
    wet_ = value(kDryWet);
  }

  std::vector<double> Process(const std::vector<double>& input) {
    std::vector<double> output(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
      const double x = input[i];
      power_state_ = (1 - power_) * x * x + power_ * power_state_;
      // Chosen against the previous smoothed value: release while the power lies below it, attack
      // when it is equal or higher.
      const double f = smoothed_ > power_state_ ? release_ : attack_;
      smoothed_ = (1 - f) * power_state_ + f * smoothed_;
      const double gain = TableGain(smoothed_);
      // The grouping matters, since floating-point products depend on their order and the test
      // compares exactly.
      output[i] = (x * gain) * volume_ * wet_ + x * (1 - wet_);
    }
    return output;
  }

 private:
  // The table holds the curve at the levels of its two grids.
  double TableGain(double level) const { return Curve(Ombra::testing::table_grid_level(level * inverseThreshold_)); }

  // Power gain over threshold-relative power x; the slope must exceed 1. With slope 2, a floor of
  // 1e-6 and softness 0.01, x = 0.01 gives level 20 and a knee of about 0.1, or -20 dB. At x = 0
  // the floor term holds level at 60, so the knee stops near 0.001. The color term adds a bump
  // centred on level 0, a dip when negative.
  double Curve(double x) const {
    const double r = ratio_;
    const double level = -5 * std::log10(x * x + std::pow(maxReduction_, 2 / (r - 1)));
    const double knee = std::pow(10.0, ((std::sqrt(softness_ + level * level) + level) / -40) * (r - 1));
    return knee + color_ * std::exp(-(quality_ * (level * level)));
  }

  double power_, attack_, release_, inverseThreshold_, ratio_, softness_, color_, quality_;
  double maxReduction_, volume_, wet_;
  double power_state_ = 0.0;
  double smoothed_ = 0.0;
};

// Changes applied on top of preset 0; parameters not listed keep the preset's values.
struct ParameterSet {
  const char* name;
  std::vector<std::pair<int, double>> values;
};

void PrintTo(const ParameterSet& set, std::ostream* out) { *out << set.name; }

class EndToEnd : public ::testing::TestWithParam<ParameterSet> {};

TEST_P(EndToEnd, EffectMatchesTheScalarLoop) {
  constexpr double kRate = 48000;
  ObservedTamblor effect;
  effect.SetSampleRate(kRate);
  effect.OnReset();
  ASSERT_TRUE(effect.RecallPreset(0));
  // Same steps as Set, which takes an initializer list and so cannot accept this vector.
  for (const auto& [index, value] : GetParam().values) {
    effect.Parameter(index)->SetClamped(value);
    effect.OnParameterChange(index);
  }
  // During a rebuild the gain comes from the direct path, off the grid levels, and would not match
  // exactly.
  effect.WaitForGainTable();
  effect.OnReset();  // the detector and smoother start from zero, as the loop does

  ScalarExpander reference(effect, kRate);
  // 1636 samples: three full blocks and one of 100, with the tone's silence inside the second.
  const std::vector<double> signal = SteppedTone(3 * 512 + 100, kRate);
  for (std::size_t start = 0; start < signal.size(); start += 512) {
    const std::size_t end = std::min(signal.size(), start + 512);
    const std::vector<double> block(signal.begin() + static_cast<std::ptrdiff_t>(start),
                                    signal.begin() + static_cast<std::ptrdiff_t>(end));
    ASSERT_EQ(effect.Process(block), reference.Process(block)) << "block at " << start;
  }
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, EndToEnd,
                         ::testing::Values(ParameterSet{"SerialExpansion", {}},
                                           ParameterSet{"ColoredKnee",
                                                        {{kPower, 5},
                                                         {kAttack, 1},
                                                         {kRelease, 50},
                                                         {kThreshold, -20},
                                                         {kSlope, 4},
                                                         {kSoftness, -2},
                                                         {kColor, 0.3},
                                                         {kQuality, 0.05},
                                                         {kMakeupGain, 6},
                                                         {kDryWet, 0.7}}},
                                           ParameterSet{"ParallelDip",
                                                        {{kPower, 0},
                                                         {kThreshold, -35},
                                                         {kSlope, 1.5},
                                                         {kColor, -0.4},
                                                         {kMaxReduction, -30},
                                                         {kMakeupGain, 12},
                                                         {kDryWet, 0.25}}},
                                           ParameterSet{"SteepFloor",
                                                        {{kPower, 100},
                                                         {kAttack, 100},
                                                         {kRelease, 1},
                                                         {kThreshold, -6},
                                                         {kSlope, 100},
                                                         {kSoftness, -4},
                                                         {kQuality, 0.2},
                                                         {kMaxReduction, 0}}}),
                         [](const ::testing::TestParamInfo<ParameterSet>& info) { return info.param.name; });

}  // namespace

}  // namespace tamblor
