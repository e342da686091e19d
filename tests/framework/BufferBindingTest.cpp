/*
 * Checks how the base effect connects host arrays of doubles or floats to its channels, and when
 * its own scratch buffers stand in for them. Channels are connected and the block size is set
 * first, then arrays are bound, then a block is run or passed through. Several tests change the
 * size or the connections after binding to see what the next block reads. Doubling in the test
 * effect tells processed samples from copied ones, and outputs prefilled with 9 show where nothing
 * was written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecordingEffect.h"

namespace tamblor {

namespace {

// Doubles input j into output j and records the block lengths it was given.
class DoublingEffect : public RecordingEffect {
 public:
  using RecordingEffect::RecordingEffect;
  // The length is recorded before any sample is touched, so a call with 0 frames still leaves an
  // entry. Taking the smaller channel count keeps j within both lists.
  void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) override {
    blocks.push_back(frames);
    const std::int32_t channels = std::min(InputChannelCount(), OutputChannelCount());
    for (std::int32_t j = 0; j < channels; ++j) {
      for (std::int32_t i = 0; i < frames; ++i) outputs[j][i] = 2.0 * inputs[j][i];
    }
  }
  std::vector<std::int32_t> blocks;
};

class Buffers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block size equals the length of the four vectors below, so a full block just fits them.
    effect.SetMaxBlockSize(4);
    effect.ConnectInputChannels(0, 1, true);
    effect.ConnectOutputChannels(0, 1, true);
  }
  DoublingEffect effect;
  // One third has no exact binary form, so a detour through float on the double path would change
  // it and fail the exact comparison.
  std::vector<double> in = {0.1, -0.2, 0.3, 1.0 / 3.0};
  std::vector<double> out = std::vector<double>(4, 9.0);
  std::vector<float> inFloat = {0.5f, -0.25f, 0.125f, 1.0f / 3.0f};
  std::vector<float> outFloat = std::vector<float>(4, 9.0f);
  double* inArrays[1] = {in.data()};
  double* outArrays[1] = {out.data()};
  float* inFloatArrays[1] = {inFloat.data()};
  float* outFloatArrays[1] = {outFloat.data()};
};

TEST_F(Buffers, PassThroughCopiesDoublesExactlyWithoutTheEffect) {
  effect.BindInputs(0, 1, inArrays);
  effect.BindOutputs(0, 1, outArrays);
  effect.PassThrough(4);
  EXPECT_EQ(out, in);
  // An empty list shows that the samples were copied by the base and that ProcessSamples was not
  // called.
  EXPECT_TRUE(effect.blocks.empty());
}

TEST_F(Buffers, PassThroughFloatGoesThroughDoubles) {
  // Float input is converted into scratch while it is being bound, so this form needs the frame
  // count, unlike the one for doubles.
  effect.BindInputs(0, 1, inFloatArrays, 4);
  effect.BindOutputs(0, 1, outFloatArrays);
  effect.PassThroughFloat(4);
  // Every float fits exactly in a double, so the way there and back loses nothing.
  EXPECT_EQ(outFloat, inFloat);
  EXPECT_TRUE(effect.blocks.empty());
}

TEST_F(Buffers, RunBlockRunsTheEffectInBothForms) {
  effect.BindInputs(0, 1, inArrays);
  effect.BindOutputs(0, 1, outArrays);
  effect.RunBlock(4);
  EXPECT_EQ(out, (std::vector<double>{0.2, -0.4, 0.6, 2.0 / 3.0}));

  effect.BindInputs(0, 1, inFloatArrays, 4);
  effect.BindOutputs(0, 1, outFloatArrays);
  // Three of four frames are run, so the last float output must keep its 9. Converting a whole
  // buffer back would overwrite it.
  effect.RunBlockFloat(3);
  EXPECT_EQ(outFloat, (std::vector<float>{1.0f, -0.5f, 0.25f, 9.0f}));
  EXPECT_EQ(effect.blocks, (std::vector<std::int32_t>{4, 3}));
}

TEST_F(Buffers, BlocksAreLimitedToTheBlockSize) {
  effect.BindInputs(0, 1, inFloatArrays, 100);
  effect.BindOutputs(0, 1, outFloatArrays);
  // The arrays hold 4 samples although 100 are announced, so both the conversion and the run must
  // stop at the block size. A negative length becomes 0, and the effect is still called with it.
  effect.RunBlockFloat(100);
  effect.RunBlockFloat(-5);
  EXPECT_EQ(effect.blocks, (std::vector<std::int32_t>{4, 0}));
}

TEST_F(Buffers, UnconnectedAndMissingInputsReadSilence) {
  // An input can be absent in two ways: the channel is disconnected, or it is connected and its
  // array pointer is null. Either way the block must read zeros and not the samples left by the
  // earlier binding.
  for (const bool missingArray : {false, true}) {
    effect.BindInputs(0, 1, inFloatArrays, 4);  // leaves samples in the scratch buffer
    if (missingArray) {
      const float* const missing[1] = {nullptr};
      effect.BindInputs(0, 1, missing, 4);
    } else {
      effect.ConnectInputChannels(0, 1, false);
      // The changed size makes the base clear its scratch and bind it again, so the disconnected
      // input has zeros to read.
      effect.SetMaxBlockSize(8);
    }
    effect.BindOutputs(0, 1, outArrays);
    effect.RunBlock(4);
    EXPECT_EQ(out, std::vector<double>(4, 0.0)) << missingArray;
    // Connects the input again, so the second pass can fill the scratch buffer before its array
    // goes missing.
    effect.ConnectInputChannels(0, 1, true);
  }
}

TEST_F(Buffers, SameBlockSizeKeepsScratchContents) {
  effect.BindInputs(0, 1, inFloatArrays, 4);
  // Setting the size it already has must change nothing, so the converted samples are still there
  // for the block below.
  effect.SetMaxBlockSize(4);
  effect.BindOutputs(0, 1, outArrays);
  effect.RunBlock(4);
  // The last sample was widened from float, so the expected value starts from 1.0f / 3.0f; the
  // double 1.0 / 3.0 is a different number.
  EXPECT_EQ(out, (std::vector<double>{1.0, -0.5, 0.25, 2.0 * static_cast<double>(1.0f / 3.0f)}));
}

TEST_F(Buffers, NewBlockSizeZeroesScratchAndRebindsIt) {
  effect.BindInputs(0, 1, inFloatArrays, 4);
  effect.SetMaxBlockSize(2);
  effect.BindOutputs(0, 1, outArrays);
  effect.RunBlock(4);
  // The size of 2 limits the block, so two doubled zeros are written and the last two outputs keep
  // their 9. Nonzero samples would mean the old scratch contents were still being read.
  EXPECT_EQ(out, (std::vector<double>{0.0, 0.0, 9.0, 9.0}));
  EXPECT_EQ(effect.BlockSize(), 2);
}

TEST_F(Buffers, UnconnectedOutputsAreNotConverted) {
  effect.BindInputs(0, 1, inFloatArrays, 4);
  effect.BindOutputs(0, 1, outFloatArrays);
  // Disconnecting after binding must still stop the conversion into the host's array, which is why
  // the 9s remain.
  effect.ConnectOutputChannels(0, 1, false);
  effect.RunBlockFloat(4);
  EXPECT_EQ(outFloat, std::vector<float>(4, 9.0f));
}

TEST(BufferRanges, HostArraysGoToConnectedChannelsInOrder) {
  RecordingEffect effect(RecordingConfig("3-3"));
  effect.SetMaxBlockSize(2);
  effect.ConnectInputChannels(0, 3, true);
  effect.ConnectOutputChannels(0, 3, true);
  // Inputs 0 and 2 stay connected, so two host arrays are enough for the range of three: the first
  // goes to input 0 and the second to input 2.
  effect.ConnectInputChannels(1, 1, false);
  // The range from 2 runs far past the last channel and the binding below starts at -1. Both are
  // cut to the channels that exist, leaving outputs 0 and 1 for the two host arrays.
  effect.ConnectOutputChannels(2, 100, false);
  std::vector<double> a = {1, 2}, b = {3, 4};
  std::vector<double> o0(2, 9), o1(2, 9), o2(2, 9);
  const double* inputs[2] = {a.data(), b.data()};
  double* outputs[2] = {o0.data(), o1.data()};
  effect.BindInputs(0, 3, inputs);
  effect.BindOutputs(-1, 10, outputs);
  effect.PassThrough(2);
  EXPECT_EQ(o0, a);
  EXPECT_EQ(o1, std::vector<double>(2, 0.0));  // input 1 is unconnected: silence
  EXPECT_EQ(o2, std::vector<double>(2, 9.0));  // output 2 writes its own scratch buffer
}

// With one input and two outputs, the second output has no input to copy. It must be filled with
// silence, since leaving it alone would hand the host whatever its buffer held, here the 9s.
TEST(BufferRanges, SurplusOutputsAreZeroedByPassThrough) {
  RecordingEffect effect(RecordingConfig("1-2"));
  effect.SetMaxBlockSize(3);
  effect.ConnectInputChannels(0, 1, true);
  effect.ConnectOutputChannels(0, 2, true);
  std::vector<double> in = {1, 2, 3}, o0(3, 9), o1(3, 9);
  const double* inputs[1] = {in.data()};
  double* outputs[2] = {o0.data(), o1.data()};
  effect.BindInputs(0, 1, inputs);
  effect.BindOutputs(0, 2, outputs);
  effect.PassThrough(3);
  EXPECT_EQ(o0, in);
  EXPECT_EQ(o1, std::vector<double>(3, 0.0));
}

}  // namespace

}  // namespace tamblor
