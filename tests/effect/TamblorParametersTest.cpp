/*
 * Checks what a mono effect reports before any audio runs: identity, parameters, presets and saved
 * state. The tests start from a new ObservedTamblor, change it by a normalized value, a preset
 * recall, Set or a state chunk, and compare the parameters and, where a change must reach the
 * audio chain, the filters. The two can differ: after construction the filters already hold the
 * first preset's curve while the parameters hold their defaults, until a recall brings them in
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ObservedTamblor.h"

namespace tamblor {

namespace {

TEST(TamblorIdentity, NamesCodesAndChannels) {
  ObservedTamblor effect;
  EXPECT_STREQ(effect.EffectName(), "Tamblor");
  EXPECT_STREQ(effect.ProductName(), "");
  EXPECT_STREQ(effect.MakerName(), "Corvane");
  EXPECT_EQ(effect.Version(), 0x00010000);
  EXPECT_EQ(effect.UniqueCode(), 0x6C767532);
  EXPECT_EQ(effect.MakerCode(), 0x51727678);
  EXPECT_EQ(effect.ApiKind(), 1);
  EXPECT_EQ(effect.Latency(), 0);
  EXPECT_EQ(effect.ParameterCount(), 11);
  EXPECT_EQ(effect.PresetCount(), 6);
  EXPECT_EQ(effect.InputChannelCount(), 1);
  EXPECT_EQ(effect.OutputChannelCount(), 1);
  EXPECT_TRUE(effect.LegalIO(1, 1));
  EXPECT_FALSE(effect.LegalIO(2, 2));
}

TEST(TamblorParameters, FreshInstanceHoldsTheDefaults) {
  // The normalized column is ((default - minimum) / (maximum - minimum)) ^ (1 / shape): Attack
  // gives (9 / 99) ^ (1 / 2) = 0.3015, and Quality, with shape 1, gives 0.09 / 0.19 = 0.4737.
  const struct {
    const char* name;
    const char* label;
    double minimum, maximum, defaultValue, shape, normalized;
    const char* text;
  } table[] = {
      {"Power", "ms", 0, 100, 10, 2, 0.31622776601683794, "10.0"},
      {"Attack", "ms", 1, 100, 10, 2, 0.30151134457776363, "10.0"},
      {"Release", "ms", 1, 100, 10, 2, 0.30151134457776363, "10.0"},
      {"Threshold", "dB", -40, 0, 0, 1, 1, "0.0"},
      {"Slope", "-", 1.5, 100, 2, 2, 0.07124704998790964, "2.0"},
      {"Softness", "-", -4, 0, -2, 2, 0.7071067811865476, "-2.0"},
      {"Color", "-", -0.5, 0.5, 0, 1, 0.5, "0.00"},
      {"Quality", "-", 0.01, 0.2, 0.1, 1, 0.4736842105263158, "0.10"},
      {"Max reduction", "dB", -60, 0, -60, 1, 0, "-60.0"},
      {"Makeup Gain", "dB", 0, 40, 0, 1, 0, "0.0"},
      {"Dry/Wet", "-", 0, 1, 1, 1, 1, "1.00"},
  };
  ObservedTamblor effect;
  // The bound is the parameter count, not the table's length, so a new parameter needs a row at
  // its own index; a table too short would be read past its end.
  for (int i = 0; i < kTamblorParameterCount; ++i) {
    const auto& row = table[i];
    const IParam& param = *effect.Parameter(i);
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(param.Name(), row.name);
    EXPECT_STREQ(param.Label(), row.label);
    EXPECT_STREQ(param.Group(), "");
    EXPECT_EQ(param.Kind(), KindContinuous);
    EXPECT_EQ(param.Minimum(), row.minimum);
    EXPECT_EQ(param.Maximum(), row.maximum);
    EXPECT_EQ(param.Value(), row.defaultValue);
    EXPECT_EQ(param.Shape(), row.shape);
    EXPECT_DOUBLE_EQ(param.CurrentNormalized(), row.normalized);
    char text[kParamTextSize];
    param.FormatCurrentNamed(text);
    EXPECT_STREQ(text, row.text);
  }
}

TEST(TamblorParameters, ShapedParametersAtHalfTravel) {
  ObservedTamblor effect;
  // With shape 2, half travel covers 0.5 ^ 2 = a quarter of the range: Attack gives 1 + 99 * 0.25
  // = 25.75, Softness -4 + 4 * 0.25 = -3.
  const struct {
    int index;
    double value;
  } cases[] = {{kPower, 25}, {kAttack, 25.75}, {kSlope, 26.125}, {kSoftness, -3}};
  for (const auto& c : cases) {
    effect.Parameter(c.index)->AssignNormalized(0.5);
    EXPECT_DOUBLE_EQ(effect.Parameter(c.index)->Value(), c.value) << c.index;
  }
}

TEST(TamblorPresets, RecallingEachGivesItsValuesLimitedToTheRanges) {
  const struct {
    int index;
    const char* name;
    double dryWet;
  } presets[] = {{0, "Serial Expansion", 1.0}, {1, "Parallel Expansion", 0.5}};
  for (const auto& preset : presets) {
    ObservedTamblor effect;
    EXPECT_STREQ(effect.PresetName(preset.index), preset.name);
    ASSERT_TRUE(effect.RecallPreset(preset.index));
    EXPECT_EQ(effect.CurrentPreset(), preset.index);
    std::vector<double> values;
    for (int i = 0; i < kTamblorParameterCount; ++i) values.push_back(effect.Parameter(i)->Value());
    // In index order. Softness 0 and Quality 0.01 lie at the ends of their ranges and differ from
    // the defaults -2 and 0.1, so a recall that changed nothing would fail here.
    EXPECT_EQ(values, (std::vector<double>{10, 10, 10, 0, 2, 0, 0, 0.01, -60, 0, preset.dryWet}));

    // Every filter follows the recalled values.
    EXPECT_EQ(effect.power_filter.get_memory_factor(), ExpectedTimeFactor(10, 44100));
    EXPECT_EQ(effect.attack_release_filter.get_attack_factor(), ExpectedTimeFactor(10, 44100));
    EXPECT_EQ(effect.attack_release_filter.get_release_factor(), ExpectedTimeFactor(10, 44100));
    EXPECT_EQ(effect.gain_filter.get_ratio_factor(), 2.0);
    EXPECT_EQ(effect.gain_filter.get_softness_factor(), 1.0);
    EXPECT_EQ(effect.gain_filter.get_color_factor(), 0.0);
    EXPECT_EQ(effect.gain_filter.get_quality_factor(), 0.01);
    // The limit is held as a power ratio, 10 ^ (-60 / 10); as an amplitude ratio -60 dB would be
    // 10 ^ -3.
    EXPECT_DOUBLE_EQ(effect.gain_filter.get_max_reduction(), std::pow(10.0, -6.0));
    EXPECT_EQ(effect.volume_filter.get_volume(), 1.0);
    EXPECT_EQ(effect.dry_wet_filter.get_dry_wet_factor(), preset.dryWet);
  }
}

TEST(TamblorPresets, MakingThemLeavesTheDefaultsAndTheFirstPresetsCurveInPlace) {
  ObservedTamblor effect;
  // Both recalled presets hold Softness 0, and the second holds Dry/Wet 0.5, so values left behind
  // by making them would show in these two parameters.
  EXPECT_EQ(effect.Parameter(kSoftness)->Value(), -2.0);
  EXPECT_EQ(effect.Parameter(kDryWet)->Value(), 1.0);
  // Until the first recall only the three time factors follow the parameters.
  EXPECT_DOUBLE_EQ(effect.power_filter.get_memory_factor(), 0.9977349953069204);
  // 10 ms at 44100 Hz are 441 samples, and exp(-1 / 441) = 0.997735.
  EXPECT_DOUBLE_EQ(effect.attack_release_filter.get_attack_factor(), 0.9977349953069204);
  EXPECT_DOUBLE_EQ(effect.attack_release_filter.get_release_factor(), 0.9977349953069204);
  // The gain table is built for the first preset's curve, which the first
  // recall (at initialize) then finds in place: it starts no rebuild.
  EXPECT_EQ(effect.gain_filter.get_ratio_factor(), 2.0);
  EXPECT_EQ(effect.gain_filter.get_softness_factor(), 1.0);
  EXPECT_EQ(effect.gain_filter.get_quality_factor(), 0.01);
  // Must hold before the recall: with a build already under way, the check after it could not tell
  // whether the recall had started one.
  ASSERT_TRUE(effect.gain_filter.is_idle());
  effect.RecallPreset(0);
  EXPECT_TRUE(effect.gain_filter.is_idle());
}

TEST(TamblorState, ParameterBlockRoundTrips) {
  ObservedTamblor source;
  source.RecallPreset(1);
  source.Set({{kThreshold, -12.5}, {kColor, -0.25}});
  StateChunk chunk;
  ASSERT_TRUE(source.WriteState(chunk));
  // Eleven parameters of 8 bytes each, stored as doubles.
  EXPECT_EQ(chunk.Size(), 88);

  ObservedTamblor restored;
  EXPECT_EQ(restored.ReadState(chunk, 0), 88);
  for (int i = 0; i < kTamblorParameterCount; ++i) {
    EXPECT_EQ(restored.Parameter(i)->Value(), source.Parameter(i)->Value()) << i;
  }
  // Reading a state must update the filters as well as the parameters; a new instance has Color 0
  // and Dry/Wet 1, so both values can only come from the chunk.
  EXPECT_EQ(restored.gain_filter.get_color_factor(), -0.25);
  EXPECT_EQ(restored.dry_wet_filter.get_dry_wet_factor(), 0.5);
}

}  // namespace

}  // namespace tamblor
