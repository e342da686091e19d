#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "ObservedTamblor.h"
#include "vst3/abi/AudioProcessor.h"

#if defined(__linux__)
#include "tests/support/CallCounters.h"
#endif

namespace tamblor {

namespace {

constexpr std::int32_t kBlock = 512;

// The effect with the first preset at 48 kHz, its table built and its
// buffers announced for blocks of kBlock, run block by block through the
// base's buffer operations in 64-bit or 32-bit samples.
class HostedTamblor : public ObservedTamblor {
 public:
  explicit HostedTamblor(bool floatSamples = false) : floatSamples_(floatSamples) {
    ConnectInputChannels(0, 1, true);
    ConnectOutputChannels(0, 1, true);
    SetMaxBlockSize(kBlock);
    SetSampleRate(48000);
    OnReset();
    RecallPreset(0);
    WaitForGainTable();
  }

  // Processes input into output (both of one block's length at most).
  void Run(const std::vector<double>& input, std::vector<double>& output) {
    const auto frames = static_cast<std::int32_t>(input.size());
    if (floatSamples_) {
      floatInput_.assign(input.begin(), input.end());
      floatOutput_.resize(input.size());
      const float* in = floatInput_.data();
      float* out = floatOutput_.data();
      BindInputs(0, 1, &in, frames);
      BindOutputs(0, 1, &out);
      RunBlockFloat(frames);
      output.assign(floatOutput_.begin(), floatOutput_.end());
    } else {
      const double* in = input.data();
      double* out = output.data();
      BindInputs(0, 1, &in);
      BindOutputs(0, 1, &out);
      RunBlock(frames);
    }
  }

 private:
  bool floatSamples_;
  std::vector<float> floatInput_;
  std::vector<float> floatOutput_;
};

// Uniform noise of peak level -60 dBFS, the same for every call.
std::vector<double> NoiseFloor(std::size_t frames, unsigned seed) {
  std::vector<double> samples(frames);
  for (double& sample : samples) {
    seed = seed * 1664525u + 1013904223u;
    sample = 1e-3 * (static_cast<double>(seed) / 2147483648.0 - 1.0);
  }
  return samples;
}

// Output power against input power, in dB.
double AttenuationDecibels(const std::vector<double>& input, const std::vector<double>& output) {
  double in = 0, out = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    in += input[i] * input[i];
    out += output[i] * output[i];
  }
  return 10 * std::log10(out / in);
}

bool AllFinite(const std::vector<double>& samples) {
  for (double sample : samples)
    if (!std::isfinite(sample)) return false;
  return true;
}

struct BadSample {
  double value;
  bool floatSamples;
};

// Names the case by its value, so that the test's name is the same in every run.
void PrintTo(const BadSample& bad, std::ostream* out) {
  *out << bad.value << (bad.floatSamples ? " in 32-bit samples" : " in 64-bit samples");
}

class BadInput : public ::testing::TestWithParam<BadSample> {};

// One bad sample in a quiet noise floor (1e200 squares beyond the double
// range, a 32-bit sample cannot hold it; 1e20 and the others are finite but
// beyond any audio): the detector restarts, the floor is attenuated as
// before once the detector has risen back to its level (a few of the
// preset's 10 ms time constants: below the threshold the gain follows it),
// nothing after the bad sample is non-finite, and a curve change right after
// it (the direct path) gives finite output too.
TEST_P(BadInput, OneBadSampleLeavesTheExpanderWorking) {
  const BadSample bad = GetParam();
  HostedTamblor effect(bad.floatSamples);
  std::vector<double> output(kBlock);
  for (unsigned block = 0; block < 20; ++block) effect.Run(NoiseFloor(kBlock, block), output);
  const std::vector<double> steadyInput = NoiseFloor(kBlock, 99);
  effect.Run(steadyInput, output);
  const double before = AttenuationDecibels(steadyInput, output);

  std::vector<double> withBad = NoiseFloor(kBlock, 100);
  withBad[kBlock / 2] = bad.value;
  effect.Run(withBad, output);
  EXPECT_TRUE(AllFinite(std::vector<double>(output.begin() + kBlock / 2 + 1, output.end())));
  for (unsigned block = 101; block < 104; ++block) {
    effect.Run(NoiseFloor(kBlock, block), output);
    EXPECT_TRUE(AllFinite(output));
  }

  effect.Run(steadyInput, output);
  EXPECT_TRUE(AllFinite(output));
  EXPECT_NEAR(AttenuationDecibels(steadyInput, output), before, 0.1);

  effect.Set({{kSlope, 3.0}});
  effect.Run(steadyInput, output);
  EXPECT_TRUE(AllFinite(output));
  effect.WaitForGainTable();
}

INSTANTIATE_TEST_SUITE_P(Samples, BadInput,
                         ::testing::Values(BadSample{std::numeric_limits<double>::quiet_NaN(), false},
                                           BadSample{std::numeric_limits<double>::infinity(), false},
                                           BadSample{-std::numeric_limits<double>::infinity(), false},
                                           BadSample{1e200, false}, BadSample{1e150, false}, BadSample{-1e20, false},
                                           BadSample{1e20, true}, BadSample{-1e30, true},
                                           BadSample{std::numeric_limits<double>::quiet_NaN(), true},
                                           BadSample{std::numeric_limits<double>::infinity(), true},
                                           BadSample{-std::numeric_limits<double>::infinity(), true}));

// Setups at the same rate and at a new one, and a curve change: the blocks
// after them allocate nothing, the buffers having been made at the setup.
TEST(TamblorRealTime, BlocksAfterASetupOrACurveChangeAllocateNothing) {
#if !defined(__linux__)
  GTEST_SKIP() << "allocations are counted on Linux";
#else
  HostedTamblor effect;
  const std::vector<double> input = NoiseFloor(kBlock, 1);
  std::vector<double> output(kBlock);
  struct Step {
    const char* name;
    void (*before)(HostedTamblor&);
  } steps[] = {
      {"same rate", [](HostedTamblor& e) { e.OnReset(); }},
      {"new rate",
       [](HostedTamblor& e) {
         e.SetSampleRate(44100);
         e.OnReset();
       }},
      {"curve change",
       [](HostedTamblor& e) {
         e.Set({{kSlope, 4.0}});
       }},
  };
  for (const Step& step : steps) {
    step.before(effect);
    const auto counted = tamblor::counters::CountedCallsOf([&] {
      effect.Run(input, output);
      effect.Run(input, output);
    });
    EXPECT_EQ(counted.allocations, 0) << step.name;
    EXPECT_EQ(counted.threadsStarted, 0) << step.name;
  }
  // A curve that then holds still has its rebuild started by a block, once
  // 20 ms of audio have passed since the change.
  effect.Set({{kSlope, 3.0}});
  const auto settled = tamblor::counters::CountedCallsOf([&] {
    for (std::int32_t frames = 0; frames <= 48000 / 50 + kBlock; frames += kBlock) effect.Run(input, output);
  });
  EXPECT_EQ(settled.allocations, 0);
  EXPECT_EQ(settled.threadsStarted, 0);
  effect.WaitForGainTable();
#endif
}

// A rebuild replaces the table of the curve before; that one, with no other
// user, is freed then, but by the rebuild, not by a block.
TEST(TamblorRealTime, TheTableACurveChangeReplacesIsNotFreedByABlock) {
#if !defined(__linux__)
  GTEST_SKIP() << "frees are counted on Linux";
#else
  HostedTamblor effect;
  const std::vector<double> input = NoiseFloor(kBlock, 1);
  std::vector<double> output(kBlock);
  effect.Run(input, output);
  const std::weak_ptr<const Ombra::GainTable> replaced = effect.gain_filter.watch_gain_table();
  effect.Set({{kSlope, 3.5}});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool timedOut = false;
  const auto counted = tamblor::counters::CountedCallsOf([&] {
    while (!effect.gain_filter.is_idle() && !timedOut) {
      effect.Run(input, output);
      timedOut = std::chrono::steady_clock::now() > deadline;
    }
  });
  ASSERT_FALSE(timedOut) << "the table never came";
  EXPECT_TRUE(replaced.expired());
  EXPECT_EQ(counted.frees, 0);
  EXPECT_EQ(counted.allocations, 0);
#endif
}

// A setup for longer blocks: the chain's buffers are made before the setup
// takes ParameterLock, which process waits for, so the reset under the lock
// allocates nothing.
TEST(TamblorRealTime, ASetupForLongerBlocksAllocatesNothingUnderTheLock) {
#if !defined(__linux__)
  GTEST_SKIP() << "allocations are counted on Linux";
#else
  class CountedReset : public ObservedTamblor {
   public:
    void OnReset() override {
      counted = tamblor::counters::CountedCallsOf([&] { ObservedTamblor::OnReset(); });
    }
    tamblor::counters::Counted counted;
  } effect;
  for (const std::int32_t block : {kBlock, 4 * kBlock}) {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, block, 48000.0};
    ASSERT_EQ(effect.setupProcessing(setup), vst3::kResultOk);
    EXPECT_EQ(effect.counted.allocations, 0) << block;
  }
  effect.WaitForGainTable();
#endif
}

// Offline, a block that finds a rebuild under way waits for the new table,
// so the render is the one of an effect that had its table already.
TEST(TamblorRealTime, OfflineBlocksWaitForTheRebuild) {
  const std::vector<double> input = SteppedTone(kBlock, 48000);
  HostedTamblor waited;
  waited.Set({{kSlope, 5.0}});
  waited.WaitForGainTable();
  std::vector<double> expected(kBlock);
  waited.Run(input, expected);

  HostedTamblor offline;
  vst3::ProcessSetup setup{vst3::kOffline, vst3::kSample64, kBlock, 48000.0};
  ASSERT_EQ(offline.setupProcessing(setup), vst3::kResultOk);
  offline.Set({{kSlope, 5.0}});
  std::vector<double> rendered(kBlock);
  offline.Run(input, rendered);
  EXPECT_EQ(rendered, expected);
}

}  // namespace

}  // namespace tamblor
