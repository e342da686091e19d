/*
 * Drives the effect base through RecordingEffect, whose log shows which callbacks ran and in what
 * order. The tests cover identity texts, channel matching, bus and group names, and the link to
 * the editor, where a change sets the parameter, is reported to the host and then reaches the
 * effect. Two further tests stop such a change halfway on a second thread to see whether the
 * parameter lock is held at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "RecordingEffect.h"

namespace tamblor {

namespace {

TEST(EffectBase, StartsWithIdentityAndDefaults) {
  RecordingEffect effect;
  EXPECT_STREQ(effect.EffectName(), "Recorder");
  EXPECT_STREQ(effect.ProductName(), "");
  EXPECT_STREQ(effect.MakerName(), "Tests");
  EXPECT_EQ(effect.UniqueCode(), FourCharCode("rcdr"));
  // The first character lands in the highest byte: 'l' is 0x6C and '2' is 0x32.
  EXPECT_EQ(FourCharCode("lvu2"), 0x6C767532);
  EXPECT_EQ(effect.Version(), 0x00010000);
  EXPECT_EQ(effect.HostKind(), -1);
  EXPECT_EQ(effect.ApiKind(), 1);
  EXPECT_EQ(effect.SampleRate(), 44100.0);
  EXPECT_EQ(effect.BlockSize(), 0);
  EXPECT_EQ(effect.CurrentPreset(), 0);
  EXPECT_FALSE(effect.IsBypassed());
  EXPECT_EQ(effect.ParameterCount(), 3);
  // Valid indices run from 0 to 2, so the count itself is already out of range and yields null.
  EXPECT_EQ(effect.Parameter(3), nullptr);
  EXPECT_EQ(effect.Parameter(-1), nullptr);
  EXPECT_EQ(effect.PresetCount(), 2);
  EXPECT_STREQ(effect.PresetName(0), "empty");
  EXPECT_STREQ(effect.PresetName(2), "");
}

TEST(EffectBase, IdentityTextsAreCutToTheirField) {
  const std::string longName(300, 'n');
  EffectConfig config = RecordingConfig();
  config.effectName = longName.c_str();
  config.makerName = nullptr;
  RecordingEffect effect(config);
  // Of the 300 characters 127 are kept, and a null maker name reads back as empty text, not as
  // null.
  EXPECT_EQ(std::string(effect.EffectName()), std::string(127, 'n'));
  EXPECT_STREQ(effect.MakerName(), "");
}

// Both counts must match within the same pair: "1-1 2-2" refuses 1 in and 2 out although each
// number occurs somewhere. A negative count matches whatever the pair has on that side.
TEST(LegalIO, NegativeCountsMatchAny) {
  const struct {
    const char* io;
    std::int32_t inputs, outputs;
    bool legal;
  } cases[] = {
      {"1-1", 1, 1, true},  {"1-1", 2, 2, false},  {"1-1", 1, 2, false},    {"1-1", -1, 1, true},
      {"1-1", 1, -1, true}, {"1-1", -1, -1, true}, {"1-1 2-2", 2, 2, true}, {"1-1 2-2", 1, 2, false},
  };
  for (const auto& c : cases) {
    RecordingEffect effect(RecordingConfig(c.io));
    EXPECT_EQ(effect.LegalIO(c.inputs, c.outputs), c.legal) << c.io << " " << c.inputs << "-" << c.outputs;
  }
}

TEST(EffectBase, ChannelTablesTakeTheLargestCounts) {
  // The two maxima are taken separately: 2 inputs come from "2-1" and 4 outputs from "0-4", though
  // no pair offers 2 in and 4 out.
  RecordingEffect effect(RecordingConfig("1-1 2-1 0-4"));
  EXPECT_EQ(effect.ChannelConfigs().size(), 3u);
  EXPECT_EQ(effect.InputChannelCount(), 2);
  EXPECT_EQ(effect.OutputChannelCount(), 4);
}

TEST(EditorLink, AttachShowsNormalizedValuesThenPreparesAndTheBaseOwnsTheSurface) {
  // The log and the flag live outside the inner scope because the surface still writes the flag
  // while the effect is being destroyed.
  CallLog log;
  bool destroyed = false;
  {
    RecordingEffect effect;
    effect.AttachEditor(nullptr);
    effect.AttachEditor(std::make_unique<RecordingSurface>(log, &destroyed));
    ASSERT_NE(effect.EditorSurface(), nullptr);
    // Parameter 1 is at -1 in [-4, 0], which is 3/4 of the way. Parameter 2 is at 5 in [0, 20]
    // with shape 2, so the square root of 5/20 gives 0.5. The null attach before it leaves no
    // entry.
    EXPECT_EQ(log, (CallLog{"show 0 0.250000 normalized", "show 1 0.750000 normalized", "show 2 0.500000 normalized",
                            "prepare"}));
    log.clear();
    effect.RefreshEditorValues();
    // A refresh sends plain values and does not prepare the buffers again.
    EXPECT_EQ(log, (CallLog{"show 0 0.250000 plain", "show 1 -1.000000 plain", "show 2 5.000000 plain"}));
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST(EditorLink, ApplyEditorChangeSetsReportsThenNotifies) {
  RecordingEffect effect;
  effect.ApplyEditorChange(1, 0.5);
  // Half of the range [-4, 0] is -2. The host report carries the normalized 0.5, not this plain
  // value.
  EXPECT_EQ(effect.Parameter(1)->Value(), -2.0);
  EXPECT_EQ(effect.log, (CallLog{"report 1 0.500000", "change 1"}));
}

TEST(EditorLink, ApplyEditorChangeIgnoresBadIndicesAndValues) {
  RecordingEffect effect;
  const std::vector<double> before = effect.Values();
  effect.ApplyEditorChange(3, 0.5);
  effect.ApplyEditorChange(-1, 0.5);
  // A NaN or infinite value must be dropped before the host hears of it, so the log has to stay
  // empty as well as the values unchanged.
  effect.ApplyEditorChange(0, std::numeric_limits<double>::quiet_NaN());
  effect.ApplyEditorChange(0, std::numeric_limits<double>::infinity());
  EXPECT_EQ(effect.Values(), before);
  EXPECT_TRUE(effect.log.empty());
}

// Parks an editor change at one of its steps ("change": the effect's
// OnParameterChange, "report": ReportHostEdit, the host call) until the test
// lets it go on.
class ParkingEffect : public RecordingEffect {
 public:
  explicit ParkingEffect(std::string step) : step_(std::move(step)) {}
  void OnParameterChange(int index) override {
    // The inherited method takes and releases the parameter lock itself. Parking after it returns
    // means that a lock found taken is the one held by ApplyEditorChange.
    RecordingEffect::OnParameterChange(index);
    ParkAt("change");
  }
  void ReportHostEdit(int index, double normalized) override {
    RecordingEffect::ReportHostEdit(index, normalized);
    ParkAt("report");
  }
  void WaitUntilParked() {
    std::unique_lock lock(mutex_);
    // The flag is tested under the mutex, so a change that parked before this call is not missed.
    changed_.wait(lock, [&] { return parked_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  void ParkAt(const std::string& step) {
    if (step != step_) return;
    std::unique_lock lock(mutex_);
    parked_ = true;
    changed_.notify_all();
    // Both sides wait on the same condition variable, so each needs its own flag to tell its
    // wake-up from the other's.
    changed_.wait(lock, [&] { return released_; });
  }

  const std::string step_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool parked_ = false;
  bool released_ = false;
};

// Whether another thread finds the lock taken while the editor change is
// parked at `step`.
bool LockTakenWhileParkedAt(const std::string& step) {
  ParkingEffect effect(step);
  // The change runs on its own thread because the lock can be taken again by the thread that holds
  // it; a probe from that same thread would succeed and prove nothing.
  std::thread editor([&] { effect.ApplyEditorChange(0, 1.0); });
  effect.WaitUntilParked();
  const bool lockFree = effect.ParameterLock().try_lock();
  // The probe must give the lock back before Release. A change parked at "report" still has to
  // take it for its "change" step, and join would otherwise wait forever.
  if (lockFree) effect.ParameterLock().unlock();
  effect.Release();
  editor.join();
  EXPECT_EQ(effect.Parameter(0)->Value(), 1.0);
  return !lockFree;
}

TEST(ParameterLock, IsHeldByEditorChangesAgainstOtherThreads) {
  EXPECT_TRUE(LockTakenWhileParkedAt("change")) << "an editor change runs without the parameter lock";
}

TEST(ParameterLock, IsReleasedBeforeTheHostHearsOfAnEditorChange) {
  EXPECT_FALSE(LockTakenWhileParkedAt("report")) << "the host is called with the parameter lock held";
}

TEST(EffectBase, BusNamesAndGroups) {
  RecordingEffect effect;
  effect.SetInputBusName(0, "Main Input");
  effect.SetOutputBusName(1, "Second");
  effect.SetOutputBusName(1, "Aux");
  // A negative index is ignored, and an index that was never named reads as empty text.
  effect.SetOutputBusName(-1, "ignored");
  EXPECT_STREQ(effect.InputBusName(0), "Main Input");
  EXPECT_STREQ(effect.InputBusName(1), "");
  EXPECT_STREQ(effect.OutputBusName(0), "");
  EXPECT_STREQ(effect.OutputBusName(1), "Aux");

  // The empty group is unit 0. Other names get 1, 2 and so on at their first request, and asking
  // for "Dynamics" again returns 1 without raising the count.
  EXPECT_EQ(effect.GroupUnit(""), 0);
  EXPECT_EQ(effect.GroupUnit("Dynamics"), 1);
  EXPECT_EQ(effect.GroupUnit("Output"), 2);
  EXPECT_EQ(effect.GroupUnit("Dynamics"), 1);
  EXPECT_EQ(effect.GroupCount(), 2);
  EXPECT_STREQ(effect.GroupName(2), "Output");
  EXPECT_EQ(effect.GroupName(0), nullptr);
  EXPECT_EQ(effect.GroupName(3), nullptr);
}

}  // namespace

}  // namespace tamblor
