#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ObservedTamblor.h"
#include "effect/TamblorConfig.h"

namespace tamblor {

namespace {

constexpr double kRate = 48000.0;
constexpr std::size_t kFrames = 24000;

// A mono and a stereo effect with the same settings, started alike.
struct LinkedPair {
  ObservedTamblor mono;
  ObservedTamblor stereo{TamblorLayout::kStereo};

  explicit LinkedPair(std::initializer_list<std::pair<int, double>> values) {
    for (ObservedTamblor* effect : {&mono, &stereo}) {
      effect->SetSampleRate(kRate);
      effect->SetMaxBlockSize(512);
      effect->OnReset();
      effect->Set(values);
      effect->WaitForGainTable();
    }
  }
};

std::vector<double> Scaled(const std::vector<double>& samples, double factor) {
  std::vector<double> scaled(samples);
  for (double& sample : scaled) sample *= factor;
  return scaled;
}

// Settings that move every stage: a deep expansion with colour, makeup and
// a dry share, so that a gain that differs between channels shows.
const std::initializer_list<std::pair<int, double>> kMovingSettings = {
    {kThreshold, -30.0}, {kSlope, 3.0}, {kColor, 0.2}, {kMakeupGain, 3.0}, {kDryWet, 0.8}, {kRelease, 40.0}};

TEST(TamblorStereo, DeclaresTwoChannelsEachWay) {
  ObservedTamblor stereo(TamblorLayout::kStereo);
  EXPECT_STREQ(stereo.EffectName(), "Tamblor Stereo");
  EXPECT_EQ(stereo.InputChannelCount(), 2);
  EXPECT_EQ(stereo.OutputChannelCount(), 2);
  ObservedTamblor mono;
  EXPECT_STREQ(mono.EffectName(), "Tamblor");
  EXPECT_EQ(mono.InputChannelCount(), 1);
}

// The link's property: a signal equal in both channels gives each channel
// exactly what the mono plug-in gives, block by block.
TEST(TamblorStereo, EqualChannelsGiveTheMonoOutputExactly) {
  LinkedPair pair(kMovingSettings);
  const std::vector<double> tone = SteppedTone(kFrames, kRate);
  for (std::size_t start = 0; start < kFrames; start += 480) {
    const std::vector<double> block(tone.begin() + std::ptrdiff_t(start), tone.begin() + std::ptrdiff_t(start + 480));
    const std::vector<double> mono = pair.mono.Process(block);
    const auto stereo = pair.stereo.Process(block, block);
    ASSERT_EQ(stereo[0], mono) << "left, block at " << start;
    ASSERT_EQ(stereo[1], mono) << "right, block at " << start;
  }
}

// The louder channel drives the detector: with the right channel 6 dB under
// the left, the left comes out as the mono plug-in makes it (a mean of the
// powers would expand it as if it were quieter), and the right gets the same
// gain, so the balance of the two stays 6 dB at every sample.
TEST(TamblorStereo, TheLouderChannelSetsOneGainForBoth) {
  LinkedPair pair(kMovingSettings);
  const std::vector<double> left = SteppedTone(kFrames, kRate);
  const std::vector<double> right = Scaled(left, 0.5);
  const std::vector<double> mono = pair.mono.Process(left);
  const auto stereo = pair.stereo.Process(left, right);
  EXPECT_EQ(stereo[0], mono);
  for (std::size_t i = 0; i < kFrames; ++i) {
    if (left[i] == 0.0) continue;
    ASSERT_NEAR(stereo[1][i], 0.5 * stereo[0][i], 1e-15 + 1e-12 * std::abs(stereo[0][i])) << i;
  }
  // The other way round: the right channel loud, the left quiet.
  LinkedPair swapped(kMovingSettings);
  const auto mirrored = swapped.stereo.Process(right, left);
  EXPECT_EQ(mirrored[1], mono);
}

// A channel the host leaves without an array gets no output written, and the
// effect does not read it.
TEST(TamblorStereo, AMissingChannelArrayProcessesNothing) {
  ObservedTamblor stereo(TamblorLayout::kStereo);
  std::vector<double> input(64, 0.5);
  std::vector<double> output(64, -1.0);
  const double* inputs[2] = {input.data(), nullptr};
  double* outputs[2] = {output.data(), output.data()};
  stereo.ProcessSamples(inputs, outputs, 64);
  EXPECT_EQ(output, std::vector<double>(64, -1.0));
}

}  // namespace

}  // namespace tamblor
