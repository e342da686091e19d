// The exported parameter objects: conversions, texts and parsing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vst3/platform/RangeParameter.h"
#include "vst3/platform/StringListParameter.h"

namespace vst3 {
namespace {

// Checks the parameter classes on their own, with no host or module involved. Each test builds a
// parameter from a description, then compares its normalized values, plain values and texts with
// figures worked out by hand. The tests start from the step rounding, go through the range, curved
// and list parameters, and end with the base class. Texts are read through textOf, which hands
// toString a zeroed buffer and keeps what stands before the terminator.
std::u16string textOf(const Parameter& parameter, ParamValue normalized) {
  String128 text{};
  parameter.toString(normalized, text);
  return text;
}

TEST(DiscreteSteps, FollowTheHostsRounding) {
  struct Case {
    ParamValue normalized;
    std::int32_t stepCount;
    std::int32_t step;
  };
  // The cases fit steps of equal width: a stepCount of 2 means three steps, so 0.33 * 3 = 0.99 is
  // still step 0 and 0.34 * 3 = 1.02 is step 1. At 1.0 the product is 3, so the result has to be
  // held at 2.
  for (const Case& c : {Case{0.0, 1, 0}, Case{0.49, 1, 0}, Case{0.5, 1, 1}, Case{1.0, 1, 1}, Case{0.33, 2, 0},
                        Case{0.34, 2, 1}, Case{0.999, 2, 2}, Case{1.0, 2, 2}, Case{-1.0, 2, 0}, Case{7.0, 2, 2}})
    EXPECT_EQ(stepOfNormalized(c.normalized, c.stepCount), c.step) << c.normalized << " of " << c.stepCount;
  EXPECT_EQ(normalizedOfStep(1, 2), 0.5);
  EXPECT_EQ(normalizedOfStep(5, 2), 1.0);
}

TEST(RangeParameter, ConvertsLinearlyAndFormatsWithItsPrecision) {
  const RangeParameter threshold({{3, "Threshold", "dB"}, -40.0, 0.0, 0.0, 1});
  EXPECT_EQ(threshold.info().defaultNormalizedValue, 1.0);
  EXPECT_EQ(threshold.normalized(), 1.0);
  // -40 + 0.25 * 40 = -30.
  EXPECT_DOUBLE_EQ(threshold.toPlain(0.25), -30.0);
  EXPECT_DOUBLE_EQ(threshold.toNormalized(-30.0), 0.25);
  EXPECT_EQ(threshold.toNormalized(10.0), 1.0);
  EXPECT_EQ(textOf(threshold, 0.5), u"-20.0");
  EXPECT_EQ(std::u16string(threshold.info().units), u"dB");
}

TEST(RangeParameter, ParsesNumbersIntoTheRangeAndRejectsOtherText) {
  const RangeParameter threshold({{3, "Threshold", "dB"}, -40.0, 0.0, 0.0, 1});
  struct Case {
    const char16_t* text;
    bool accepted;
    ParamValue normalized;
  };
  for (const Case& c : {Case{u"-10", true, 0.75}, Case{u"-10.0 dB", true, 0.75}, Case{u"-99", true, 0.0},
                        Case{u"12", true, 1.0}, Case{u"loud", false, 0.5}, Case{u"", false, 0.5}}) {
    // Starts at 0.5 so that rejected text can be seen to leave the caller's value alone; -99 and
    // 12 are accepted but held to the ends of the range.
    ParamValue normalized = 0.5;
    EXPECT_EQ(threshold.fromString(c.text, normalized), c.accepted);
    EXPECT_DOUBLE_EQ(normalized, c.normalized);
  }
}

// A mapping with a curve: the default must come through the subclass.
class SquaredParameter : public RangeParameter {
 public:
  explicit SquaredParameter(const RangeDescription& description) : RangeParameter(description) {
    // Has to run in this constructor: while the base constructor runs, virtual calls do not reach
    // the overrides below, so a default converted there would follow the linear mapping.
    setDefaultPlain(description.defaultPlain);
  }
  ParamValue toPlain(ParamValue n) const noexcept override { return minimum() + n * n * (maximum() - minimum()); }
  ParamValue toNormalized(ParamValue plain) const noexcept override {
    return std::sqrt((plain - minimum()) / (maximum() - minimum()));
  }
};

TEST(RangeParameter, ASubclassMappingDecidesTheDefaultAndTheParsing) {
  const SquaredParameter attack({{1, "Attack", "ms"}, 1.0, 100.0, 10.0, 1});
  // The square root of (10 - 1) / 99; the linear mapping would give about 0.09.
  EXPECT_DOUBLE_EQ(attack.info().defaultNormalizedValue, 0.30151134457776363);
  EXPECT_DOUBLE_EQ(attack.toPlain(attack.info().defaultNormalizedValue), 10.0);
  ParamValue normalized = 0.0;
  ASSERT_TRUE(attack.fromString(u"10", normalized));
  EXPECT_DOUBLE_EQ(normalized, 0.30151134457776363);
  EXPECT_EQ(textOf(attack, 0.5), u"25.8");
}

TEST(StringListParameter, NamesItsStepsAndAcceptsOnlyThem) {
  const StringListParameter bypass({0x62706173, "Bypass", "", 0, 0.0, kParameterCanAutomate | kParameterIsBypass},
                                   {"off", "on"});
  // The description passes 0 steps; the two names make it 1.
  EXPECT_EQ(bypass.info().stepCount, 1);
  EXPECT_EQ(bypass.info().flags, 0x10009);
  EXPECT_EQ(textOf(bypass, 0.2), u"off");
  EXPECT_EQ(textOf(bypass, 0.7), u"on");
  ParamValue normalized = 0.0;
  ASSERT_TRUE(bypass.fromString(u"on", normalized));
  EXPECT_EQ(normalized, 1.0);
  // Matching is case-sensitive.
  EXPECT_FALSE(bypass.fromString(u"On", normalized));
  EXPECT_EQ(bypass.toPlain(0.7), 1.0);
}

TEST(Parameter, PlainFormKeepsNormalizedValuesInRange) {
  Parameter preset({0x70727374, "Preset", "", 2, 0.0, kParameterIsProgramChange});
  EXPECT_EQ(preset.toPlain(0.5), 0.5);
  EXPECT_TRUE(preset.setNormalized(2.0));
  EXPECT_EQ(preset.normalized(), 1.0);
  // NaN is refused, whereas 2.0 above is accepted and clamped.
  EXPECT_FALSE(preset.setNormalized(std::nan("")));
  EXPECT_EQ(textOf(preset, 0.5), u"1");
}

}  // namespace
}  // namespace vst3
