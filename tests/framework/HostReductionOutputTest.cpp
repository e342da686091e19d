#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "framework/IHostCore.h"

namespace tamblor {

namespace {

// A mono effect on the host core whose gains are its input samples: a
// block's reduction is its smallest sample.
class GainsFromInput : public IHostCore {
 public:
  GainsFromInput() : IHostCore(Config(), kFormatVST3, nullptr) {
    ConnectInputChannels(0, 1, true);
    ConnectOutputChannels(0, 1, true);
  }
  void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) override {
    IEffectBase::ProcessSamples(inputs, outputs, frames);
    ReductionMeter().PublishBlock(inputs[0], frames);
  }
  // One host block of those gains, which the core cuts into pieces of the
  // set-up maximum.
  void HostBlock(const std::vector<double>& gains) {
    std::vector<double> output(gains.size());
    const double* in = gains.data();
    double* out = output.data();
    HostAudio audio;
    audio.inputs64 = &in;
    audio.inputChannels = 1;
    audio.outputs64 = &out;
    audio.outputChannels = 1;
    std::lock_guard lock(ParameterLock());
    ProcessHostBlock(audio, std::uint32_t(gains.size()));
  }

 private:
  static EffectConfig Config() {
    EffectConfig config;
    config.channelIO = "1-1";
    return config;
  }
};

// The output is described as a parameter of its own: name, unit, the range
// 0 ... -80 dB with its normalized mapping, and texts with one decimal.
TEST(HostReductionOutput, DescribesItselfAsAParameter) {
  const HostReductionOutput output;
  const IParam& description = output.Description();
  EXPECT_STREQ(description.Name(), "Gain Reduction");
  EXPECT_STREQ(description.UnitText(), "dB");
  EXPECT_EQ(description.Minimum(), -80.0);
  EXPECT_EQ(description.Maximum(), 0.0);
  EXPECT_EQ(description.NormalizeValue(-20.0), 0.75);
  char text[kParamTextSize];
  description.FormatValue(false, text, true, -20.04);
  EXPECT_STREQ(text, "-20.0");
  EXPECT_EQ(output.Decibels(), 0.0);
}

// A host block reports the largest reduction of all its pieces, whatever
// piece holds it; a bypassed block reports none, and so does one deeper
// than the range's end, limited to it.
TEST(HostReductionOutput, ABlockReportsTheLargestReductionOfItsPieces) {
  GainsFromInput effect;
  const std::vector<double> gains = {1.0, 0.5, 0.9, 0.1, 1.0, 0.8, 0.7, 0.95, 0.99, 1.0};
  for (const std::int64_t piece : {1, 3, 8}) {
    ASSERT_TRUE(effect.SetUp(48000.0, piece));
    effect.HostBlock(gains);
    EXPECT_NEAR(effect.ReductionOutput().Decibels(), -20.0, 1e-12) << piece;
  }
  effect.HostBlock({0.5, 0.5});
  EXPECT_NEAR(effect.ReductionOutput().Decibels(), 20.0 * std::log10(0.5), 1e-12);
  effect.HostBlock({});  // a block without frames keeps the last value
  EXPECT_NEAR(effect.ReductionOutput().Decibels(), 20.0 * std::log10(0.5), 1e-12);
  effect.ApplyHostBypass(true);
  effect.HostBlock(gains);
  EXPECT_EQ(effect.ReductionOutput().Decibels(), 0.0);
  effect.ApplyHostBypass(false);
  effect.HostBlock({1e-9});
  EXPECT_EQ(effect.ReductionOutput().Decibels(), -80.0);
}

}  // namespace

}  // namespace tamblor
