/*
 * Drives the complete effect through the calls a host makes, then reads the filters' factors and
 * the output samples to see what arrived. A plain value set on a parameter has no effect on the
 * sound until OnParameterChange passes it to its filter, and a new sample rate reaches the rates
 * the filters report through OnReset. Blocks carry detector and smoother state forward, so tests
 * that compare two runs start both from the same state. Tests build their own effects and share
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "ObservedTamblor.h"

namespace tamblor {

namespace {

// With a memory factor of 0 the previous detector value has no weight, so -2.0 after 1.0 gives
// exactly 4.0. The comparison is exact because no averaging is left to round the squares.
TEST(TamblorChain, PowerZeroPassesTheSquaredInput) {
  ObservedTamblor effect;
  effect.RecallPreset(0);
  effect.Set({{kPower, 0.0}});
  EXPECT_EQ(effect.power_filter.get_memory_factor(), 0.0);
  const std::vector<double> input = {1.0, -2.0, 3.0, 0.25, -0.5};
  effect.Process(input);
  const double* detected = effect.power_filter.get_output_buffer(0);
  for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(detected[i], input[i] * input[i]) << i;
}

TEST(TamblorChain, ResetAtTheSameRateRestartsOnlyDetectorAndSmoother) {
  const std::vector<double> block = SteppedTone(256, 44100);
  ObservedTamblor fresh;
  const std::vector<double> fromZero = fresh.Process(block);

  ObservedTamblor effect;
  effect.Process(block);
  const std::vector<double> carriedOn = effect.Process(block);
  ASSERT_NE(carriedOn, fromZero);  // the detector state carries over between blocks

  // A new value without its change reaches no filter, not even on a reset.
  effect.Parameter(kPower)->SetClamped(50);
  // The reset must clear the running state without picking up the pending 50 ms. Default Power is
  // 10 ms, so the factor expected below is still exp(-1000 / (10 * 44100)).
  effect.OnReset();
  EXPECT_EQ(effect.power_filter.get_memory_factor(), ExpectedTimeFactor(10, 44100));
  EXPECT_EQ(effect.output_filter.get_output_rate(), 44100);
  // Equality with the first block of a fresh effect shows that both running states are back at
  // zero and that the rest of the chain is unchanged.
  EXPECT_EQ(effect.Process(block), fromZero);
}

TEST(TamblorChain, ResetAtANewRateRecomputesTheThreeTimeFactors) {
  ObservedTamblor effect;
  effect.Set({{kAttack, 1.0}, {kRelease, 100.0}});
  effect.SetSampleRate(48000);
  effect.OnReset();
  // Power was not set, so its default 10 ms applies: exp(-1000 / (10 * 48000)) = exp(-1/480),
  // about 0.99792.
  EXPECT_DOUBLE_EQ(effect.power_filter.get_memory_factor(), 0.9979188352992993);
  EXPECT_EQ(effect.attack_release_filter.get_attack_factor(), ExpectedTimeFactor(1, 48000));
  EXPECT_EQ(effect.attack_release_filter.get_release_factor(), ExpectedTimeFactor(100, 48000));
  // Rates are read at the start, middle and end of the chain, so a filter that failed to pass the
  // new rate on would show up here.
  EXPECT_EQ(effect.input_filter.get_output_rate(), 48000);
  EXPECT_EQ(effect.gain_filter.get_input_rate(), 48000);
  EXPECT_EQ(effect.output_filter.get_input_rate(), 48000);

  effect.SetSampleRate(44100);
  effect.OnReset();
  // Going back to 44100 derives the factor again from the 1 ms still held by the parameter:
  // exp(-1000 / 44100), about 0.97758.
  EXPECT_DOUBLE_EQ(effect.attack_release_filter.get_attack_factor(), 0.9775794252591526);
}

TEST(TamblorChain, FractionalRateIsTruncatedOnResetOnly) {
  ObservedTamblor effect;
  effect.SetSampleRate(48000.5);
  effect.OnReset();
  EXPECT_EQ(effect.output_filter.get_output_rate(), 48000);
  EXPECT_EQ(effect.power_filter.get_memory_factor(), ExpectedTimeFactor(10, 48000));
  // No value has changed, yet the call alone moves the factor: a parameter change computes with
  // the fractional rate, while the reset used the truncated 48000.
  effect.OnParameterChange(kPower);
  effect.OnParameterChange(kAttack);
  EXPECT_EQ(effect.power_filter.get_memory_factor(), ExpectedTimeFactor(10, 48000.5));
  EXPECT_EQ(effect.attack_release_filter.get_attack_factor(), ExpectedTimeFactor(10, 48000.5));
  // Guards the test itself: if both rates gave the same double, the expectations above could not
  // tell the two paths apart.
  EXPECT_NE(ExpectedTimeFactor(10, 48000.5), ExpectedTimeFactor(10, 48000));
}

TEST(TamblorChain, UnusableRatesKeepTheChainRunning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // These cover zero, a fraction that truncates to 0, a negative rate, one beyond the 32-bit
  // integer range and NaN. Each gets a fresh effect, whose filters must stay at 44100.
  for (const double rate : {0.0, 0.5, -48000.0, 1e12, nan}) {
    ObservedTamblor effect;
    effect.RecallPreset(0);
    effect.SetSampleRate(rate);
    effect.OnReset();
    effect.OnParameterChange(kAttack);
    EXPECT_EQ(effect.output_filter.get_output_rate(), 44100) << rate;
    const double factor = effect.attack_release_filter.get_attack_factor();
    // Above 1 the smoother would grow without bound: 10 ms at -48000 put straight into the formula
    // gives exp(+1/480), about 1.002. NaN fails both comparisons, so it is caught as well.
    EXPECT_TRUE(factor >= 0.0 && factor <= 1.0) << rate;
    EXPECT_EQ(effect.Process(SteppedTone(64, 44100)).size(), 64u);
  }
}

TEST(TamblorChain, ValuesBeyondARangeLeaveTheFilterAsItWas) {
  ObservedTamblor effect;
  effect.RecallPreset(1);
  // Host automation has no lower limit: a negative normalized value.
  effect.Parameter(kDryWet)->AssignNormalized(-0.5);
  // Quality is linear from 0.01 to 0.2, so -0.5 normalized stands for 0.01 - 0.5 * 0.19 = -0.085,
  // outside the range the filter accepts.
  effect.Parameter(kQuality)->AssignNormalized(-0.5);
  effect.OnParameterChange(kDryWet);
  effect.OnParameterChange(kQuality);
  // Both expected numbers are what the second preset gave the filters, so a rejected value keeps
  // the last good one and does not fall to a limit or a default.
  EXPECT_EQ(effect.dry_wet_filter.get_dry_wet_factor(), 0.5);
  EXPECT_EQ(effect.gain_filter.get_quality_factor(), 0.01);
}

TEST(TamblorChain, UnknownIndicesChangeNothing) {
  ObservedTamblor effect;
  effect.RecallPreset(0);
  // Both effects wait for their tables, so the exact comparison below is not disturbed by one of
  // them still rebuilding.
  effect.WaitForGainTable();
  const std::vector<double> block = SteppedTone(128, 44100);
  ObservedTamblor twin;
  twin.RecallPreset(0);
  twin.WaitForGainTable();
  // Valid indices run from 0 to 10, so 11 is the first one past the end. Being idle afterwards
  // shows that no table rebuild was started.
  effect.OnParameterChange(11);
  effect.OnParameterChange(-1);
  EXPECT_TRUE(effect.gain_filter.is_idle());
  EXPECT_EQ(effect.Process(block), twin.Process(block));
}

TEST(TamblorChain, DryWetZeroGivesTheInputSampleForSample) {
  ObservedTamblor effect;
  effect.RecallPreset(0);
  // Makeup gain and threshold are set far from neutral so that any trace of the wet path would
  // show. At zero the mix is wet * 0 + x * 1, which returns x exactly.
  effect.Set({{kDryWet, 0.0}, {kMakeupGain, 24.0}, {kThreshold, -30.0}});
  const std::vector<double> input = SteppedTone(1024, 44100);
  EXPECT_EQ(effect.Process(input), input);
}

TEST(TamblorChain, OnlyChannelZeroOfAStereoListIsUsed) {
  const std::vector<double> left = SteppedTone(300, 44100);
  // NaN spreads through arithmetic, so reading the right input would spoil the result, and the 7.0
  // in the right output reveals any write to it.
  std::vector<double> right(300, std::numeric_limits<double>::quiet_NaN());
  std::vector<double> outLeft(300, 0.0), outRight(300, 7.0);
  const double* inputs[2] = {left.data(), right.data()};
  double* outputs[2] = {outLeft.data(), outRight.data()};

  ObservedTamblor stereo;
  stereo.RecallPreset(0);
  stereo.ProcessSamples(inputs, outputs, 300);
  ObservedTamblor mono;
  mono.RecallPreset(0);
  EXPECT_EQ(outLeft, mono.Process(left));
  EXPECT_EQ(outRight, std::vector<double>(300, 7.0));
}

TEST(TamblorChain, EmptyOrMissingBlocksLeaveTheOutputUntouched) {
  ObservedTamblor effect;
  std::vector<double> in(4, 0.5), out(4, 7.0);
  const double* inputs[1] = {in.data()};
  double* outputs[1] = {out.data()};
  const double* noInput[1] = {nullptr};
  // Covers a zero and a negative length, a list whose channel pointer is null, and a null list. In
  // each case the 7.0 must survive, so the output is not even filled with silence.
  effect.ProcessSamples(inputs, outputs, 0);
  effect.ProcessSamples(inputs, outputs, -3);
  effect.ProcessSamples(noInput, outputs, 4);
  effect.ProcessSamples(nullptr, outputs, 4);
  EXPECT_EQ(out, std::vector<double>(4, 7.0));
}

TEST(TamblorChain, EditorChangesAndBlocksOnTwoThreadsAreSerialised) {
  ObservedTamblor effect;
  effect.RecallPreset(0);
  const std::vector<double> block = SteppedTone(256, 44100);
  std::thread editor([&] {
    for (int i = 0; i < 200; ++i) {
      // 11 parameters and 17 positions share no factor, so the pairs repeat after 187 steps and
      // the 200 steps reach every pair, including both ends 0 and 1.
      effect.ApplyEditorChange(i % kTamblorParameterCount, (i % 17) / 16.0);
    }
  });
  for (int i = 0; i < 200; ++i) {
    // The block is run under ParameterLock, as ProcessSamples is called directly here. The editor
    // loop calls ApplyEditorChange without taking the lock itself.
    std::lock_guard lock(effect.ParameterLock());
    effect.Process(block);
  }
  // The editor must have finished before the wait, since a later change could start another
  // rebuild. How the threads interleave varies from run to run, so the final check asks for finite
  // samples and not for fixed values.
  editor.join();
  effect.WaitForGainTable();
  for (const double sample : effect.Process(block)) ASSERT_TRUE(std::isfinite(sample));
}

}  // namespace

}  // namespace tamblor
