/*
 * Covers the presets of an effect from definition to recall. Definitions fill the slots in order
 * and store values without touching the current ones. A recall moves the stored values into the
 * parameters within their ranges, calls OnParameterChange for each parameter and then refreshes
 * the editor. Recalling a slot that was never defined works the other way round and stores the
 * current values there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "RecordingEffect.h"

#if defined(__linux__)
#include "tests/support/CallCounters.h"
#endif

namespace tamblor {

namespace {

class Presets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two of these values lie outside their ranges on purpose, 0.1 above the maximum 0 and 30
    // above the maximum 20, so that recall has something to limit.
    ASSERT_TRUE(effect.DefinePreset("Wide", {0.5, 0.1, 30}));
    ASSERT_TRUE(effect.DefinePreset("Narrow", {0.75, -3, 2}));
    effect.log.clear();
  }
  RecordingEffect effect;
};

TEST_F(Presets, DefiningStoresValuesUnclampedAndKeepsCurrentValues) {
  EXPECT_STREQ(effect.PresetName(0), "Wide");
  EXPECT_STREQ(effect.PresetName(1), "Narrow");
  RecordingEffect fresh;
  // A fresh effect supplies the defaults to compare with: defining a preset must neither change a
  // parameter nor notify.
  EXPECT_EQ(effect.Values(), fresh.Values());
  EXPECT_TRUE(effect.log.empty());
}

TEST_F(Presets, ExtraDefinitionsHaveNoEffect) {
  // Both slots of the default configuration are taken by SetUp, so a third definition is refused
  // instead of replacing one.
  EXPECT_FALSE(effect.DefinePreset("Third", {0, 0, 0}));
  EXPECT_STREQ(effect.PresetName(0), "Wide");
  EXPECT_STREQ(effect.PresetName(1), "Narrow");
  EXPECT_EQ(effect.PresetCount(), 2);
}

TEST_F(Presets, RecallOutOfRangeChangesNothing) {
  const std::vector<double> before = effect.Values();
  for (const int index : {2, -1, 1000}) {
    EXPECT_FALSE(effect.RecallPreset(index)) << index;
  }
  EXPECT_EQ(effect.CurrentPreset(), 0);
  EXPECT_EQ(effect.Values(), before);
  EXPECT_TRUE(effect.log.empty());
}

TEST_F(Presets, RecallAppliesClampedValuesNotifiesEveryParameterThenRefreshesTheEditor) {
  effect.AttachEditor(std::make_unique<RecordingSurface>(effect.log));
  // Attaching has already logged its own show and prepare entries, which would hide the order
  // checked below.
  effect.log.clear();
  ASSERT_TRUE(effect.RecallPreset(0));
  // The stored 0.1 and 30 arrive as 0 and 20, the maxima of their parameters.
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.5, 0.0, 20.0}));
  EXPECT_EQ(effect.log, (CallLog{"change 0", "change 1", "change 2", "show 0 0.500000 plain", "show 1 0.000000 plain",
                                 "show 2 20.000000 plain"}));
  ASSERT_TRUE(effect.RecallPreset(1));
  EXPECT_EQ(effect.CurrentPreset(), 1);
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.75, -3.0, 2.0}));
}

TEST(PresetDefinition, RejectsAWrongCountOfValues) {
  RecordingEffect effect;
  EXPECT_FALSE(effect.DefinePreset("Short", {0.5, 0.1}));
  EXPECT_FALSE(effect.DefinePreset("Long", {0.5, 0.1, 1, 2}));
  // A refused definition uses up no slot: "Exact" still lands in slot 0 afterwards.
  EXPECT_STREQ(effect.PresetName(0), "empty");
  EXPECT_TRUE(effect.DefinePreset("Exact", {0.5, 0.1, 1}));
  EXPECT_STREQ(effect.PresetName(0), "Exact");
}

TEST(PresetDefinition, WholeNumberKindsStoreWholeNumbers) {
  RecordingEffect effect;
  effect.Parameter(1)->SetKind(KindInteger);
  effect.Parameter(1)->ConfigureDouble("Steps", 0, -4, 0, 1);
  ASSERT_TRUE(effect.DefinePreset("Mixed", {0.5, -2.7, 3}));
  ASSERT_TRUE(effect.RecallPreset(0));
  // The fraction of -2.7 is dropped toward zero, giving -2; rounding to the nearest whole number
  // would give -3.
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.5, -2.0, 3.0}));
}

TEST(PresetDefinition, NamesAreCutTo255Characters) {
  RecordingEffect effect;
  const std::string longName(400, 'p');
  ASSERT_TRUE(effect.DefinePreset(longName.c_str(), {0, 0, 0}));
  EXPECT_EQ(std::string(effect.PresetName(0)), std::string(255, 'p'));
}

TEST(PresetRecall, NaNValueReadsAsTheDefault) {
  RecordingEffect effect;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(effect.DefinePreset("Broken", {nan, -3, nan}));
  ASSERT_TRUE(effect.RecallPreset(0));
  // NaN gives the default of its own parameter, 0.25 and 5, while the valid -3 between them is
  // kept.
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.25, -3.0, 5.0}));
}

TEST(PresetRecall, AnUnfilledSlotCapturesTheCurrentValues) {
  RecordingEffect effect(RecordingConfig("1-1", 3));
  ASSERT_TRUE(effect.DefinePreset("Factory", {1, -4, 0}));
  // Slot 0 is defined and slots 1 and 2 are still empty. The changed 0.125 marks the values that
  // the recall of slot 2 should capture.
  effect.Parameter(0)->SetClamped(0.125);
  ASSERT_TRUE(effect.RecallPreset(2));
  EXPECT_STREQ(effect.PresetName(2), "user preset 1");
  EXPECT_EQ(effect.CurrentPreset(), 2);
  ASSERT_TRUE(effect.RecallPreset(1));
  // User presets are numbered in the order of capture, not by slot: slot 2 came first and is
  // number 1, slot 1 is number 2.
  EXPECT_STREQ(effect.PresetName(1), "user preset 2");

  // Going through the factory preset overwrites all three parameters, so the values seen after
  // returning to slot 2 must come from the slot.
  ASSERT_TRUE(effect.RecallPreset(0));
  EXPECT_EQ(effect.Values(), (std::vector<double>{1.0, -4.0, 0.0}));
  ASSERT_TRUE(effect.RecallPreset(2));
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.125, -1.0, 5.0}));
}

// A preset selector recalls from process, on the audio thread.
TEST(PresetRecall, AnUnfilledSlotCapturesWithoutAllocating) {
#if !defined(__linux__)
  GTEST_SKIP() << "allocations are counted on Linux";
#else
  RecordingEffect effect(RecordingConfig("1-1", 1));
  bool recalled = false;
  // The result is kept in a variable and checked afterwards, so that the test macros stay outside
  // the counted call.
  const counters::Counted counted = counters::CountedCallsOf([&] { recalled = effect.RecallPreset(0); });
  ASSERT_TRUE(recalled);
  EXPECT_EQ(counted.allocations, 0);
#endif
}

}  // namespace

}  // namespace tamblor
