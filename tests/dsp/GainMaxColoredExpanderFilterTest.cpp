#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/dsp/FilterHarness.h"
#include "tests/support/TestCurves.h"

namespace Ombra::testing {
namespace {
double decibels(double gain) { return 20 * std::log10(gain); }

/// An expander with the effect's table, set like its first factory preset
/// but with softness 0.01 and quality 0.1; waits for the table.
struct PresetExpander : ::testing::Test {
  GainMaxColoredExpanderFilter filter{1, 262144, 1024};

  void SetUp() override {
    filter.set_ratio_factor(2);
    filter.set_softness_factor(0.01);
    filter.set_color_factor(0);
    filter.set_quality_factor(0.1);
    filter.set_max_reduction_decibels(-60);
    filter.wait_for_rebuild();
  }
};
}  // namespace

struct CurvePoint {
  double level;
  double gain_decibels;
};

TEST_F(PresetExpander, CurveExpandsOneDecibelPerDecibelDownToTheFloor) {
  const CurvePoint points[] = {{1, -0.05}, {0.1, -10}, {0.01, -20}, {0.001, -30}, {1e-9, -60}};
  for (const CurvePoint& point : points) {
    EXPECT_NEAR(decibels(filter.evaluate_gain(point.level)), point.gain_decibels, 0.01) << point.level;
  }
}

// Below a level whose square vanishes beside the floor term the curve is
// flat, and a level of 0 gives that same gain: the floor of the reduction,
// not a deeper cut. 1e-200 squares to 0 in double.
TEST_F(PresetExpander, ZeroLevelGivesTheFloorOfTheReduction) {
  const double ratios[] = {2, 3, 1.5, 10};
  for (double ratio : ratios) {
    filter.set_ratio_factor(ratio);
    filter.wait_for_rebuild();
    EXPECT_EQ(filter.evaluate_gain(0), filter.evaluate_gain(1e-200)) << ratio;
    EXPECT_EQ(filter.evaluate_gain(-0.0), filter.evaluate_gain(0)) << ratio;
    EXPECT_NEAR(decibels(filter.evaluate_gain(0)), -60, 0.01) << ratio;
    EXPECT_EQ(filter.get_gain_table()[0], filter.evaluate_gain(0)) << ratio;
  }
}

// The direct path of a block (a rebuild under way) and the table agree at
// the floor, so a curve change does not lift a quiet signal's floor.
TEST(GainMaxColoredExpanderFilter, DirectPathGivesTheTableFloorAtZeroLevel) {
  GatedExpander filter;
  filter.set_ratio_factor(2);
  filter.set_softness_factor(0.01);
  filter.set_quality_factor(0.1);
  filter.set_max_reduction_decibels(-60);
  FilterHarness harness(filter, {{0.0, 1e-200, 0.0}});
  const std::vector<double> direct = harness.run({3});
  filter.open_gate();
  filter.wait_for_rebuild();
  ASSERT_TRUE(filter.is_idle());
  for (double gain : direct) {
    EXPECT_EQ(gain, filter.get_gain_table()[0]);
  }
}

TEST_F(PresetExpander, ColorAddsABumpAtTheThresholdThatVanishesFarFromIt) {
  const double plain_far = filter.evaluate_gain(1e-4);
  filter.set_color_factor(0.5);
  EXPECT_NEAR(filter.evaluate_gain(1), 1.494, 0.001);
  EXPECT_EQ(filter.evaluate_gain(1e-4), plain_far);
  filter.wait_for_rebuild();
}

TEST_F(PresetExpander, TableHoldsTheCurveOnItsGrid) {
  const std::vector<double>& table = filter.get_gain_table();
  for (std::uint32_t entry : {0u, 1u, 512u, 1024u, 100000u, 262143u}) {
    EXPECT_EQ(table[entry], filter.evaluate_gain(entry / 1024.0)) << entry;
  }
}

// A filter made with the settings of the one made before copies its table;
// every other must build its own. Each case differs from the one before in
// one thing only, so that a copy for a mere look-alike shows; each table,
// both grids, is compared with one built afresh for its case (after a filter
// of other settings, so that nothing is left to copy).
TEST(GainMaxColoredExpanderFilter, EachNewFilterHoldsItsOwnCurveWhateverWasMadeBefore) {
  using Settings = GainMaxColoredExpanderFilter::Settings;
  struct Case {
    std::uint32_t table_size;
    std::uint32_t resolution;
    Settings settings;
  };
  const Settings preset{2.0, 0.01, -60.0, 0.0, 0.1};
  const Settings colored{2.0, 0.01, -60.0, 0.3, 0.1};
  const Case cases[] = {
      {262144, 1024, preset},
      {262144, 1024, preset},
      {262144, 1024, {3.0, 0.01, -60.0, 0.0, 0.1}},
      {262144, 1024, preset},
      {262144, 1024, {2.0, 0.5, -60.0, 0.0, 0.1}},
      {262144, 1024, preset},
      {262144, 1024, {2.0, 0.01, -20.0, 0.0, 0.1}},
      {262144, 1024, preset},
      {262144, 1024, colored},
      {262144, 1024, {2.0, 0.01, -60.0, 0.3, 0.02}},
      {262144, 1024, colored},
      {262144, 2048, colored},
      {4096, 2048, colored},
  };
  const Settings other{5.0, 0.2, -30.0, -0.2, 0.05};
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.table_size) + " at " + std::to_string(c.resolution) + ", ratio " +
                              std::to_string(c.settings.ratio) + ", softness " + std::to_string(c.settings.softness) +
                              ", floor " + std::to_string(c.settings.max_reduction_decibels) + ", color " +
                              std::to_string(c.settings.color) + ", quality " + std::to_string(c.settings.quality);
    const GainMaxColoredExpanderFilter made(1, c.table_size, c.resolution, c.settings);
    ASSERT_TRUE(made.is_idle()) << label;
    const GainMaxColoredExpanderFilter spoiler(1, c.table_size, c.resolution, other);
    const GainMaxColoredExpanderFilter afresh(1, c.table_size, c.resolution, c.settings);
    const std::vector<double>& table = made.get_gain_table();
    const std::vector<double>& expected = afresh.get_gain_table();
    ASSERT_EQ(table.size(), expected.size()) << label;
    ASSERT_NE(spoiler.get_gain_table(), expected) << label;
    const auto differs = std::mismatch(table.begin(), table.end(), expected.begin());
    EXPECT_EQ(differs.first, table.end()) << "entry " << differs.first - table.begin() << " of " << label;
  }
}

TEST(GainMaxColoredExpanderFilter, FreshFilterHasZeroThenOnesInItsTable) {
  GainMaxColoredExpanderFilter filter(1, 4096, 1024);
  EXPECT_TRUE(filter.is_idle());
  const std::vector<double>& table = filter.get_gain_table();
  EXPECT_EQ(table[0], 0.0);
  for (std::size_t entry = 1; entry < table.size(); ++entry) {
    ASSERT_EQ(table[entry], 1.0) << entry;
  }
}

TEST(GainMaxColoredExpanderFilter, MaxReductionIsStoredAsAPowerRatio) {
  GainMaxColoredExpanderFilter filter(1, 1024, 1024);
  filter.set_max_reduction_decibels(-60);
  EXPECT_DOUBLE_EQ(filter.get_max_reduction(), 1e-6);
  filter.set_max_reduction_decibels(0);
  EXPECT_EQ(filter.get_max_reduction(), 1.0);
  filter.set_ratio_factor(2);
  filter.set_softness_factor(0.01);
  // With no floor the gain never falls below its value at the threshold.
  const double at_threshold = std::pow(10.0, -std::sqrt(0.01) / 40);
  for (double level : {1e-300, 1e-6, 0.5, 1.0, 100.0}) {
    EXPECT_GE(filter.evaluate_gain(level), at_threshold) << level;
  }
  filter.wait_for_rebuild();
}

// Recalling what the curve holds (a preset equal to the current values)
// starts no rebuild; a real change does.
TEST(GainMaxColoredExpanderFilter, UnchangedValuesRequestNoRebuild) {
  GatedExpander filter;
  filter.set_ratio_factor(filter.get_ratio_factor());
  filter.set_softness_factor(filter.get_softness_factor());
  filter.set_max_reduction_decibels(-20);
  filter.set_color_factor(filter.get_color_factor());
  EXPECT_TRUE(filter.is_idle());
  filter.set_color_factor(0.25);
  EXPECT_FALSE(filter.is_idle());
  filter.open_gate();
  filter.wait_for_rebuild();
  EXPECT_EQ(filter.rebuilds_started(), 1);
}

struct BadSetting {
  std::function<void(GainMaxColoredExpanderFilter&)> set;
  std::function<double(const GainMaxColoredExpanderFilter&)> get;
  const char* message;
};

TEST(GainMaxColoredExpanderFilter, RejectedSettingsKeepTheValueAndRequestNoRebuild) {
  const BadSetting cases[] = {
      {[](auto& f) { f.set_softness_factor(0); }, [](const auto& f) { return f.get_softness_factor(); },
       "Softness factor must be strictly positive value"},
      {[](auto& f) { f.set_softness_factor(-1); }, [](const auto& f) { return f.get_softness_factor(); },
       "Softness factor must be strictly positive value"},
      {[](auto& f) { f.set_quality_factor(0); }, [](const auto& f) { return f.get_quality_factor(); },
       "Quality factor must be a strictly positive value"},
      {[](auto& f) { f.set_quality_factor(NAN); }, [](const auto& f) { return f.get_quality_factor(); },
       "Quality factor must be a strictly positive value"},
  };
  for (const BadSetting& bad : cases) {
    GatedExpander filter;
    const double before = bad.get(filter);
    try {
      bad.set(filter);
      ADD_FAILURE() << bad.message;
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), bad.message);
    }
    EXPECT_EQ(bad.get(filter), before);
    EXPECT_TRUE(filter.is_idle());
    EXPECT_EQ(filter.rebuilds_started(), 0);
  }
}
}  // namespace Ombra::testing
