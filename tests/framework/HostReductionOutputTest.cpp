#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/IEffectBase.h"

namespace tamblor {

namespace {

// A mono effect whose gains are its input samples: a block's reduction is
// its smallest sample.
class GainsFromInput : public IEffectBase {
 public:
  GainsFromInput() : IEffectBase(Config(), nullptr) {
    ConnectInputChannels(0, 1, true);
    ConnectOutputChannels(0, 1, true);
    SetMaxBlockSize(8);
  }
  void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) override {
    IEffectBase::ProcessSamples(inputs, outputs, frames);
    ReductionMeter().PublishBlock(inputs[0], frames);
  }
  // One host block of those gains in pieces of `piece` frames; bypassed pieces pass through.
  void HostBlock(const std::vector<double>& gains, std::size_t piece, bool bypassed = false) {
    std::vector<double> output(gains.size());
    ReductionOutput().BeginBlock();
    for (std::size_t start = 0; start < gains.size(); start += piece) {
      const auto frames = std::int32_t(std::min(piece, gains.size() - start));
      const double* in = gains.data() + start;
      double* out = output.data() + start;
      BindInputs(0, 1, &in);
      BindOutputs(0, 1, &out);
      bypassed ? PassThrough(frames) : RunBlock(frames);
    }
    ReductionOutput().EndBlock();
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
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
    effect.HostBlock(gains, piece);
    EXPECT_NEAR(effect.ReductionOutput().Decibels(), -20.0, 1e-12) << piece;
  }
  effect.HostBlock({0.5, 0.5}, 8);
  EXPECT_NEAR(effect.ReductionOutput().Decibels(), 20.0 * std::log10(0.5), 1e-12);
  effect.HostBlock(gains, 3, true);
  EXPECT_EQ(effect.ReductionOutput().Decibels(), 0.0);
  effect.HostBlock({1e-9}, 8);
  EXPECT_EQ(effect.ReductionOutput().Decibels(), -80.0);
}

}  // namespace

}  // namespace tamblor
