#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"

namespace tamblor {

namespace {

using Log = std::vector<std::string>;

const MouseModifiers kLeft{true, false, false, false, false};
const MouseModifiers kRight{false, true, false, false, false};
const MouseModifiers kLeftShift{true, false, true, false, false};

std::string Edit(int index, double normalized) {
  return "edit " + std::to_string(index) + " " + std::to_string(normalized);
}

class DispatchTest : public testing::Test, protected EditorFixture {};

TEST_F(DispatchTest, KnobDragBeginsEditsEachMoveAndEndsOnRelease) {
  const double start = slope->Value();
  surface->HandleButtonDown(160, 80, kLeft);
  surface->HandleDrag(160, 70, kLeft);   // 10 pixels up over a 78-pixel knob geared 4.0
  surface->HandleDrag(160, 70, kLeft);   // same position: swallowed
  surface->HandleDrag(500, 300, kLeft);  // outside the knob and the editor: still the captured knob
  surface->HandleButtonUp(500, 300, kLeft);
  const double afterUp = start + 10.0 / 78 / 4;
  const double afterOut = afterUp - 230.0 / 78 / 4;
  EXPECT_EQ(effect.log, (Log{"begin 1", Edit(1, afterUp), "change 1", Edit(1, 0.0), "change 1", "end 1"}));
  EXPECT_LT(afterOut, 0.0);  // clamped at the end of the range
  EXPECT_EQ(slope->Value(), 0.0);
  EXPECT_EQ(surface->CaptureIndex(), -1);
  // Moving back from the end changes the value at once.
  surface->HandleButtonDown(160, 80, kLeft);
  surface->HandleDrag(160, 79, kLeft);
  EXPECT_DOUBLE_EQ(slope->Value(), 1.0 / 78 / 4);
}

TEST_F(DispatchTest, FullTravelFollowsGearingAndModifiers) {
  struct Case {
    IKnobControl* knob;
    MouseModifiers mods;
    int pixels;
  };
  for (const Case c : {Case{slope, kLeft, 312}, {slope, kLeftShift, 3120}, {power, kLeft, 396}}) {
    c.knob->SetValue(0.0);
    c.knob->OnDrag(0, 0, 0, -(c.pixels - 1), c.mods);
    EXPECT_LT(c.knob->Value(), 1.0);
    c.knob->OnDrag(0, 0, 0, -1, c.mods);
    EXPECT_NEAR(c.knob->Value(), 1.0, 1e-12);
  }
}

TEST_F(DispatchTest, WheelStepsWithoutBeginOrEnd) {
  slope->SetValue(0.5);
  slope->OnWheel(0, 0, kLeft, 1);
  EXPECT_DOUBLE_EQ(slope->Value(), 0.51);
  slope->OnWheel(0, 0, kLeftShift, -2);
  EXPECT_DOUBLE_EQ(slope->Value(), 0.508);
  slope->OnWheel(0, 0, kLeft, 0);
  EXPECT_DOUBLE_EQ(slope->Value(), 0.508);
  EXPECT_EQ(effect.log, (Log{Edit(1, 0.51), "change 1", Edit(1, 0.508), "change 1", Edit(1, 0.508), "change 1"}));
}

TEST_F(DispatchTest, RightPressOnAKnobOpensTheHostMenuOnly) {
  const double before = slope->Value();
  surface->HandleButtonDown(160, 80, kRight);
  surface->HandleDrag(160, 60, kRight);
  surface->HandleButtonUp(160, 60, kRight);
  EXPECT_EQ(effect.log, (Log{"menu 1 160 80"}));
  EXPECT_EQ(slope->Value(), before);
}

TEST_F(DispatchTest, PressOnTheBackgroundReachesItAndChangesNothing) {
  surface->HandleButtonDown(115, 80, kLeft);  // the gap between two knobs
  EXPECT_EQ(surface->CaptureIndex(), 0);
  surface->HandleDrag(115, 60, kLeft);
  surface->HandleButtonUp(115, 60, kLeft);
  surface->HandleButtonDown(115, 80, kRight);  // no parameter: no host menu, the background's own prompt refuses
  surface->HandleButtonUp(115, 80, kRight);
  EXPECT_TRUE(effect.log.empty());
  EXPECT_FALSE(surface->textEntry.has_value());
  EXPECT_FALSE(surface->HandleKey(115, 80, 13));
  EXPECT_FALSE(surface->HandleKey(2000, 80, 13));
  EXPECT_EQ(surface->ControlAt(2000, 80, false), -1);
}

TEST_F(DispatchTest, DoubleClickRestoresTheDefaultWithoutBeginOrEnd) {
  const double defaultValue = slope->DefaultValue();
  EXPECT_DOUBLE_EQ(defaultValue, effect.Parameter(1)->NormalizeValue(2.0));
  slope->OnDrag(0, 0, 0, -40, kLeft);
  effect.log.clear();
  EXPECT_FALSE(surface->HandleDoubleClick(160, 80, kLeft));
  EXPECT_EQ(slope->Value(), defaultValue);
  EXPECT_EQ(effect.log, (Log{Edit(1, defaultValue), "change 1"}));
  // A control that never received a value has no default.
  IKnobMultiControl loose(&effect, 0, 0, 1, slope->Strip(), Vertical, 4.0);
  loose.SetValue(0.3);
  loose.OnDoubleClick(0, 0, kLeft);
  EXPECT_EQ(loose.Value(), 0.3);
}

TEST_F(DispatchTest, TextAreaPressOpensTheEntryAndAPressAbovePushesTheValue) {
  surface->HandleButtonDown(60, 80, kLeft);
  surface->HandleButtonUp(60, 80, kLeft);
  EXPECT_EQ(effect.log, (Log{"begin 0", Edit(0, power->Value()), "change 0", "end 0"}));
  EXPECT_FALSE(surface->textEntry.has_value());

  surface->HandleButtonDown(60, 125, kLeft);
  ASSERT_TRUE(surface->textEntry.has_value());
  EXPECT_EQ(surface->textEntry->rect, (Rect{27, 119, 105, 139}));
  EXPECT_EQ(surface->textEntry->initialText, "10.0");
  EXPECT_EQ(surface->textEntry->control, power);
  surface->HandleButtonUp(60, 125, kLeft);
  effect.log.clear();

  surface->CommitTextEntry("  25 ms");
  EXPECT_DOUBLE_EQ(effect.Parameter(0)->Value(), 25.0);
  EXPECT_DOUBLE_EQ(power->Value(), 0.5);
  EXPECT_EQ(power->DisplayText(), "25.0 ms");
  EXPECT_EQ(effect.log, (Log{Edit(0, 0.5), "change 0"}));
  // Text that is no number reads as 0.
  surface->HandleButtonDown(60, 125, kLeft);
  surface->CommitTextEntry("fast");
  EXPECT_DOUBLE_EQ(effect.Parameter(0)->Value(), 0.0);
}

TEST_F(DispatchTest, ChoiceParameterPromptsWithAMenu) {
  surface->menuAnswer = 2;
  surface->HandleButtonDown(260, 125, kLeft);
  ASSERT_EQ(surface->menus.size(), 1u);
  EXPECT_EQ(surface->menus[0].items, (std::vector<std::string>{"Soft", "Hard", "Wild"}));
  EXPECT_EQ(surface->menus[0].tickedItem, 1);
  EXPECT_DOUBLE_EQ(effect.Parameter(2)->Value(), 2.0);
  EXPECT_EQ(mode->DisplayText(), "Wild");
}

TEST_F(DispatchTest, DirtyAndCleanOverTicks) {
  EXPECT_TRUE(surface->Tick().Empty());  // everything was painted by the fixture
  // A value from the plug-in: painted on two ticks.
  effect.Parameter(1)->AssignNormalized(0.25);
  surface->ShowParameterValue(1, 0.25, true);
  EXPECT_EQ(surface->Tick(), slope->GetRect());
  EXPECT_EQ(surface->Tick(), slope->GetRect());
  EXPECT_TRUE(surface->Tick().Empty());
  // The same value again: nothing to paint.
  surface->ShowParameterValue(1, 0.25, true);
  EXPECT_TRUE(surface->Tick().Empty());
  // A drag: painted once, however many moves came in between.
  surface->HandleButtonDown(160, 80, kLeft);
  surface->HandleDrag(160, 70, kLeft);
  surface->HandleDrag(160, 60, kLeft);
  surface->HandleButtonUp(160, 60, kLeft);
  EXPECT_EQ(surface->Tick(), slope->GetRect());
  EXPECT_TRUE(surface->Tick().Empty());
  // Two dirty knobs paint their union; a paint of one pixel cleans every control.
  power->MarkDirty(false);
  slope->MarkDirty(false);
  Rect dirty;
  ASSERT_TRUE(surface->CollectDirty(dirty));
  EXPECT_EQ(dirty, (Rect{27, 40, 208, 139}));
  surface->PaintArea(Rect{0, 0, 1, 1});
  EXPECT_FALSE(power->NeedsRedraw());
  EXPECT_FALSE(slope->NeedsRedraw());
  // A plain value is limited to the range before it is normalized.
  surface->ShowParameterValue(1, 500.0, false);
  surface->Tick();
  EXPECT_EQ(slope->Value(), 1.0);
}

}  // namespace

}  // namespace tamblor
