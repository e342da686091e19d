#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <cstddef>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "editor/HeadlessGraphics.h"
#include "editor/IReductionMeterControl.h"
#include "editor/PeakHold.h"
#include "editor/PngDecoder.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"
#include "effect/editor/TamblorEditor.h"
#include "tests/support/ReductionSignal.h"

namespace tamblor {

extern const unsigned char kMeterAtMinus20Png[];
extern const std::size_t kMeterAtMinus20PngSize;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Marks at successive ticks: a deeper reduction takes the mark at once, the
// mark holds for a second, then rises at 20 dB/s until it meets the
// reduction of the moment, which holds it again.
TEST(PeakHold, HoldsASecondThenRisesTwentyDecibelsPerSecond) {
  struct Tick {
    double seconds, reduction, mark;
  };
  const Tick ticks[] = {
      {10.0, -20, -20}, {10.5, -5, -20},  {11.0, -5, -20},   {11.5, -5, -10},   {11.7, -5, -6},
      {11.8, -5, -5},   {12.5, 0, -5},    {13.0, 0, -1},     {13.1, 0, 0},      {13.2, -12, -12},
      {14.45, -2, -7},  {14.5, -30, -30}, {14.6, kNaN, -30}, {15.9, kNaN, -22}, {17.2, 1.5, 0},
  };
  PeakHold hold;
  EXPECT_EQ(hold.Mark(), 0.0);
  for (const Tick& tick : ticks) {
    hold.Update(tick.reduction, tick.seconds);
    EXPECT_NEAR(hold.Mark(), tick.mark, 1e-9) << "at " << tick.seconds << " s";
  }
}

// The effect's editor without a window; the meter is its last control.
class ReductionMeterTest : public testing::Test {
 protected:
  Tamblor effect{nullptr};
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  const IReductionMeterControl& meter =
      dynamic_cast<const IReductionMeterControl&>(*surface.Control(surface.ControlCount() - 1));

  // A block whose deepest gain is that reduction, then a tick of the editor.
  void ShowReduction(double decibels) {
    const double gains[] = {1.0, std::pow(10.0, decibels / 20.0), 1.0};
    effect.ReductionMeter().PublishBlock(gains, 3);
    surface.Tick();
  }
  void SetMaxReduction(double decibels) {
    effect.Parameter(kMaxReduction)->SetClamped(decibels);
    effect.OnParameterChange(kMaxReduction);
  }
  // The columns of the lamp row whose core shows the lit colour.
  std::vector<int> LitColumns() const {
    const Rect& track = meter.TrackRect();
    const int core = (track.T + track.B) / 2;
    std::vector<int> lit;
    for (int x = track.L; x < track.R; ++x)
      if ((surface.BackBuffer()->Pixel(x, core) & 0xFFFFFFu) == 0xFFC766u) lit.push_back(x);
    return lit;
  }
  // The columns where the peak mark's colour stands in the lamp row.
  std::vector<int> MarkColumns() const {
    const Rect& track = meter.TrackRect();
    const int row = track.T + 3;
    std::vector<int> mark;
    for (int x = track.L; x < track.R; ++x)
      if ((surface.BackBuffer()->Pixel(x, row) & 0xFFFFFFu) == 0xFFE8BEu) mark.push_back(x);
    return mark;
  }
};

// The lit part of the lamp row ends where the reduction stands on the scale
// from 0 dB to Max reduction (to within one lamp), whatever that knob's value;
// a reduction beyond the scale lights the whole row, none lights nothing.
TEST_F(ReductionMeterTest, TheBarEndsAtTheReductionOnTheScaleOfMaxReduction) {
  const int lampsLeft = meter.TrackRect().L + 2, lampsWidth = meter.TrackRect().W() - 4;
  struct Case {
    double maxReduction, reduction, fraction;
  };
  for (const Case c : {Case{-60, -30, 0.5},
                       {-60, -20, 1.0 / 3},
                       {-30, -20, 2.0 / 3},
                       {-30, -45, 1.0},
                       {0, -1, 1.0},
                       {-60, -59.9, 59.9 / 60},
                       {-60, 0, 0.0},
                       {-10, 3, 0.0}}) {
    SCOPED_TRACE(testing::Message() << c.maxReduction << " / " << c.reduction);
    SetMaxReduction(c.maxReduction);
    ShowReduction(c.reduction);
    const std::vector<int> lit = LitColumns();
    if (c.fraction == 0.0) {
      EXPECT_TRUE(lit.empty());
      continue;
    }
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front(), lampsLeft);
    EXPECT_NEAR(lit.back() + 1, lampsLeft + c.fraction * lampsWidth, 4.0);
  }
}

// The text reads the reduction with one decimal; a reduction too small to
// show reads 0.0 dB, not -0.0 dB.
TEST_F(ReductionMeterTest, TheTextReadsTheReductionOfTheLatestBlock) {
  struct Case {
    double reduction;
    const char* text;
  };
  for (const Case c : {Case{-20, "-20.0 dB"},
                       {-6.26, "-6.3 dB"},
                       {-0.04, "0.0 dB"},
                       {0, "0.0 dB"},
                       {-80, "-80.0 dB"},
                       {-200, "-80.0 dB"}}) {
    ShowReduction(c.reduction);
    EXPECT_EQ(meter.DisplayText(), c.text) << c.reduction;
  }
}

// After a deep block the bar drops at once while the mark stays where the
// bar reached; a tick that changes nothing paints nothing.
TEST_F(ReductionMeterTest, TheMarkStaysAtThePeakAndAnUnchangedTickPaintsNothing) {
  ShowReduction(-30);
  ShowReduction(0);
  EXPECT_TRUE(LitColumns().empty());
  const std::vector<int> mark = MarkColumns();
  ASSERT_EQ(mark.size(), 2u);
  EXPECT_NEAR(mark.back() + 1, meter.TrackRect().L + 2 + 0.5 * (meter.TrackRect().W() - 4), 1.0);
  EXPECT_EQ(meter.PeakMark(), -30.0);
  EXPECT_TRUE(surface.Tick().Empty());
}

// A steady sine whose power lies 20 dB under the threshold, at Slope 2 (the
// first preset's), is reduced by 20 dB; the editor's meter reads that at its
// next tick. A block passed through (bypass) then reads no reduction.
TEST_F(ReductionMeterTest, ASineTwentyDecibelsUnderTheThresholdAtSlopeTwoReadsMinus20) {
  constexpr int kRate = 48000, kBlock = 512;
  effect.ConnectInputChannels(0, 1, true);
  effect.ConnectOutputChannels(0, 1, true);
  effect.SetMaxBlockSize(kBlock);
  effect.SetSampleRate(kRate);
  effect.OnReset();
  ASSERT_TRUE(effect.RecallPreset(0));
  ASSERT_EQ(effect.Parameter(kSlope)->Value(), 2.0);
  effect.Parameter(kThreshold)->SetClamped(signals::kReductionThresholdDecibels);
  effect.OnParameterChange(kThreshold);
  std::vector<double> input, output(kBlock);
  for (int block = 0; block < kRate / kBlock; ++block) {
    input = signals::SineUnderThreshold(std::size_t(block * kBlock), kBlock, kRate);
    const double* in = input.data();
    double* out = output.data();
    effect.BindInputs(0, 1, &in);
    effect.BindOutputs(0, 1, &out);
    effect.RunBlock(kBlock);
  }
  surface.Tick();
  EXPECT_NEAR(meter.Reduction(), -20.0, 0.5);
  EXPECT_NEAR(std::stod(meter.DisplayText()), -20.0, 0.5) << meter.DisplayText();

  effect.PassThrough(kBlock);  // the last block's buffers again
  surface.Tick();
  EXPECT_EQ(meter.Reduction(), 0.0);
}

// The audio thread processes blocks under ParameterLock, as the processing
// call does, while the editor ticks and reads the meter: under
// ThreadSanitizer this shows the hand-over free of races. Once the blocks
// stop, the next tick shows the last one's reduction.
TEST_F(ReductionMeterTest, TheAudioThreadPublishesWhileTheEditorTicks) {
  constexpr int kBlock = 256;
  effect.ConnectInputChannels(0, 1, true);
  effect.ConnectOutputChannels(0, 1, true);
  effect.SetMaxBlockSize(kBlock);
  effect.OnReset();
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<double> input(kBlock), output(kBlock);
    for (int block = 0; !stop.load(); ++block) {
      for (int i = 0; i < kBlock; ++i)
        input[std::size_t(i)] = 0.5 * std::sin(0.01 * (block * kBlock + i)) * (block % 7) / 10.0;
      const double* in = input.data();
      double* out = output.data();
      std::lock_guard lock(effect.ParameterLock());
      effect.BindInputs(0, 1, &in);
      effect.BindOutputs(0, 1, &out);
      effect.RunBlock(kBlock);
      blocks.fetch_add(1);
    }
  });
  for (int tick = 0; tick < 300 || blocks.load() < 100; ++tick) {
    surface.Tick();
    EXPECT_LE(meter.Reduction(), 0.0);
  }
  stop = true;
  audio.join();
  surface.Tick();
  EXPECT_EQ(meter.Reduction(), effect.ReductionMeter().LargestReductionDecibels());
  EXPECT_LT(meter.Reduction(), 0.0);
}

// At rest (a new instance, the picture hosts show) the lamps are dark, no
// mark stands and the text reads 0.0 dB.
TEST_F(ReductionMeterTest, AtRestNothingIsLit) {
  surface.Tick();
  EXPECT_TRUE(LitColumns().empty());
  EXPECT_TRUE(MarkColumns().empty());
  EXPECT_EQ(meter.DisplayText(), "0.0 dB");
}

// The meter at -20 dB on the first preset's scale (Max reduction -60 dB),
// pixel for pixel as painted once and checked by eye. GDI draws the text on
// Windows, so there the track alone is compared.
TEST_F(ReductionMeterTest, TheMeterAtMinus20DecibelsEqualsItsReferencePicture) {
  SetMaxReduction(-60);
  ShowReduction(-20);
  const auto reference = DecodePng(kMeterAtMinus20Png, kMeterAtMinus20PngSize);
  ASSERT_NE(reference, nullptr);
  const Rect& area = meter.GetRect();
  ASSERT_EQ(reference->Width(), area.W());
  ASSERT_EQ(reference->Height(), area.H());
#if defined(_WIN32)
  const Rect compared = meter.TrackRect();
#else
  const Rect compared = area;
#endif
  for (int y = compared.T; y < compared.B; ++y)
    for (int x = compared.L; x < compared.R; ++x)
      ASSERT_EQ(surface.BackBuffer()->Pixel(x, y) & 0xFFFFFFu, reference->Pixel(x - area.L, y - area.T) & 0xFFFFFFu)
          << x << "," << y;
}

}  // namespace

}  // namespace tamblor
