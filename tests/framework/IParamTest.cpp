/*
 * Tests a single parameter: its configuration, the mapping between normalized and plain values,
 * and the texts it shows. A normalized value passes through the shape and the range, then snaps to
 * steps if the kind is not continuous, while SetClamped takes a plain value and limits it on both
 * sides. Formatting takes its number of decimals from the step. The kind has to be set before
 * ConfigureDouble, which otherwise makes the parameter continuous.
 */
#include "framework/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tamblor {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// No kind is set here, so ConfigureDouble chooses the continuous one and values do not snap.
IParam Continuous(double minimum, double maximum, double step, double shape = 1.0, double defaultValue = 0.0) {
  IParam param;
  param.ConfigureDouble("P", defaultValue, minimum, maximum, step, "u", "", shape);
  return param;
}

std::string Text(const IParam& param, bool normalized, double number, bool named = false) {
  char out[kParamTextSize];
  param.FormatValue(normalized, out, named, number);
  return out;
}

TEST(ConfigureDouble, DisplayPrecisionFollowsTheStep) {
  const struct {
    double step;
    int precision;
  } cases[] = {{1, 0}, {0.5, 1}, {0.1, 1}, {0.25, 2}, {0.01, 2}, {0.05, 2}, {0.001, 3}, {1e-9, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(Continuous(0, 100, c.step).DisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(ConfigureDouble, MaximumIsAtLeastMinimumPlusStep) {
  // A range of 0 to 0.5 cannot hold a step of 1, so the maximum is raised to 0 + 1.
  EXPECT_EQ(Continuous(0, 0.5, 1).Maximum(), 1.0);
  EXPECT_EQ(Continuous(-40, 0, 0.1).Maximum(), 0.0);
}

TEST(ConfigureDouble, SetsValueKindAndKeepsShapeForZero) {
  IParam param;
  param.ConfigureDouble("Power", 10, 0, 100, 0.1, "ms", "", 0.0);
  EXPECT_EQ(param.Kind(), KindContinuous);
  EXPECT_EQ(param.Value(), 10.0);
  EXPECT_EQ(param.Default(), 10.0);
  // Shape 0 means "leave it as it is": the first call finds the initial 1.0, and the last one
  // keeps the 2.0 set just before.
  EXPECT_EQ(param.Shape(), 1.0);
  param.ConfigureDouble("Power", 10, 0, 100, 0.1, "ms", "", 2.0);
  param.ConfigureDouble("Power", 10, 0, 100, 0.1, "ms", "", 0.0);
  EXPECT_EQ(param.Shape(), 2.0);
}

TEST(ConfigureDouble, KeepsAnExplicitKind) {
  IParam param;
  param.SetKind(KindInteger);
  param.ConfigureDouble("Steps", 0, 0, 10, 1);
  EXPECT_EQ(param.Kind(), KindInteger);
}

TEST(ConfigureDouble, CutsLongTextsToTheirField) {
  const std::string longText(100, 'x');
  IParam param;
  param.ConfigureDouble(longText.c_str(), 0, 0, 1, 0.1, longText.c_str(), longText.c_str());
  // Name, label and group are each cut to 31 characters.
  EXPECT_EQ(std::string(param.Name()), std::string(31, 'x'));
  EXPECT_EQ(std::string(param.Label()), std::string(31, 'x'));
  EXPECT_EQ(std::string(param.Group()), std::string(31, 'x'));
}

TEST(NormalizedMapping, LinearAndShapedBothWays) {
  IParam linear = Continuous(-40, 0, 0.1);
  linear.AssignNormalized(0.25);
  EXPECT_DOUBLE_EQ(linear.Value(), -30.0);
  EXPECT_DOUBLE_EQ(linear.CurrentNormalized(), 0.25);

  IParam shaped = Continuous(1, 100, 0.1, 2.0);
  shaped.AssignNormalized(0.5);
  // The shape is an exponent on the normalized value: 1 + 99 * 0.5^2 = 25.75. The way back takes
  // the root, so 10 gives the square root of 9/99, about 0.3015.
  EXPECT_DOUBLE_EQ(shaped.Value(), 25.75);
  EXPECT_DOUBLE_EQ(shaped.NormalizeValue(10), 0.30151134457776363);
  // Plain values outside the range normalize to its ends, 1 for 150 and 0 for -5.
  EXPECT_EQ(shaped.NormalizeValue(150), 1.0);
  EXPECT_EQ(shaped.NormalizeValue(-5), 0.0);
}

TEST(NormalizedMapping, UpperLimitOnlyOnAssignment) {
  IParam param = Continuous(0, 100, 0.1);
  param.AssignNormalized(1.5);
  EXPECT_EQ(param.Value(), 100.0);
  param.AssignNormalized(-0.5);
  // A normalized value below 0 is not limited: -0.5 over [0, 100] leaves the parameter at -50,
  // below its minimum. Callers that need both limits use SetClamped.
  EXPECT_DOUBLE_EQ(param.Value(), -50.0);
}

TEST(NormalizedMapping, ValueWithoutMeaningLandsOnTheMaximum) {
  // A negative normalized value under a fractional shape has no real power.
  IParam param = Continuous(0, 100, 0.1, 1.5);
  param.AssignNormalized(-0.5);
  EXPECT_EQ(param.Value(), 100.0);
}

TEST(NormalizedMapping, NonFiniteNormalizedValueChangesNothing) {
  for (const double bad : {kNaN, kInf, -kInf}) {
    IParam param = Continuous(0, 100, 0.1, 2.0, 42.0);
    param.AssignNormalized(bad);
    EXPECT_EQ(param.Value(), 42.0) << bad;
  }
}

TEST(NormalizedMapping, EmptyRangeNormalizesToZero) {
  IParam param;
  // With minimum and maximum both 3 the mapping would divide zero by zero; the result has to be 0,
  // not NaN.
  param.ConfigureDouble("Fixed", 3, 3, 3, 0);
  EXPECT_EQ(param.CurrentNormalized(), 0.0);
}

TEST(Snapping, OnlyNonContinuousKindsSnapToWholeStepsFromZero) {
  IParam continuous = Continuous(0, 1, 0.01);
  continuous.AssignNormalized(0.123456);
  EXPECT_EQ(continuous.Value(), 0.123456);

  const struct {
    ParamKind kind;
    double minimum, maximum, step, normalized, expected;
  } cases[] = {
      {KindInteger, 0, 1, 1, 0.123456, 0.0},
      {KindInteger, 0, 10, 1, 0.35, 4.0},  // 3.5: halves go up
      {KindSwitch, 0, 1, 1, 0.6, 1.0},
      {KindChoice, 0, 4, 1, 0.3, 1.0},                      // 1.2
      {static_cast<ParamKind>(7), 0.5, 10.5, 1, 0.0, 1.0},  // 0.5 snaps to 1: from zero
      {KindInteger, 0, 10, 2.5, 0.6, 5.0},                  // 6.0 is 2.4 steps
  };
  for (const auto& c : cases) {
    IParam param;
    // The kind goes first, since ConfigureDouble would otherwise pick the continuous kind and
    // nothing would snap. Kind 7 has no name here and still snaps.
    param.SetKind(c.kind);
    param.ConfigureDouble("S", 0, c.minimum, c.maximum, c.step);
    param.AssignNormalized(c.normalized);
    EXPECT_DOUBLE_EQ(param.Value(), c.expected) << "kind " << c.kind << " n " << c.normalized;
  }
}

TEST(SetClamped, LimitsToTheRangeAndReadsNaNAsTheDefault) {
  // Infinities end at the nearer limit, but NaN has no side to be limited to and becomes the
  // default, 10.
  const struct { double in, expected; } cases[] = {{-5, 1}, {150, 100}, {42, 42}, {kInf, 100}, {-kInf, 1}, {kNaN, 10}};
  for (const auto& c : cases) {
    IParam param = Continuous(1, 100, 0.1, 2.0, 10.0);
    param.SetClamped(c.in);
    EXPECT_EQ(param.Value(), c.expected) << c.in;
  }
}

// Without decimals the fraction is dropped, not rounded: 2.7 shows "2" and -2.7 shows "-2". A
// normalized 0.5 is first mapped to the middle of [-40, 0]. A plain number is shown as given even
// outside that range, and 1e10 must survive although it exceeds 32 bits.
TEST(FormatValue, FixedPointTexts) {
  const struct {
    double step;
    bool normalized;
    double number;
    const char* text;
  } cases[] = {
      {0.1, false, 12.345, "12.3"}, {1, false, 12.345, "12"},        {0.1, false, -0.04, "-0.0"},
      {1, false, 2.7, "2"},         {1, false, -2.7, "-2"},          {0.01, false, 0.5, "0.50"},
      {0.1, true, 0.5, "-20.0"},    {1, false, 1e10, "10000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(Continuous(-40, 0, c.step), c.normalized, c.number), c.text) << c.number;
  }
}

TEST(FormatValue, NegatedDisplayAndCurrentValue) {
  IParam param = Continuous(-40, 0, 0.1, 1.0, -12.5);
  // Negation affects the text alone; the stored value stays at -12.5.
  param.SetNegateDisplay(true);
  EXPECT_EQ(Text(param, false, -12.5), "12.5");
  char out[kParamTextSize];
  param.FormatCurrent(out);
  EXPECT_STREQ(out, "12.5");
}

TEST(FormatValue, StaysInsideASmallOutput) {
  IParam param = Continuous(0, 1e9, 0.001);
  char out[6] = "#####";
  // Four characters leave room for three digits and the terminator. The '#' at index 4 lies just
  // past the span and shows that nothing was written there.
  param.FormatValue(false, std::span<char>(out, 4), false, 123456.789);
  EXPECT_STREQ(out, "123");
  EXPECT_EQ(out[4], '#');
}

class NamedValues : public ::testing::Test {
 protected:
  // Values 0 to 2 have records and 3 has none. The empty record for 2 comes before a filled one
  // for the same value, so the order of these calls matters.
  void SetUp() override {
    param.SetKind(KindChoice);
    param.ConfigureDouble("Mode", 0, 0, 3, 1, "mode");
    param.AddNamedValue(0, "off");
    param.AddNamedValue(1, "slow");
    param.AddNamedValue(2, "");
    param.AddNamedValue(2, "hidden behind the empty one");
  }
  IParam param;
};

TEST_F(NamedValues, TextsReplaceNumbersWhenAsked) {
  // The fraction is dropped before the lookup, so 1.9 finds the text of 1.
  EXPECT_EQ(Text(param, false, 1.9, true), "slow");
  EXPECT_EQ(Text(param, false, 1.9, false), "1");
  EXPECT_EQ(Text(param, false, 2, true), "2");  // the empty record ends the search
  EXPECT_EQ(Text(param, false, 3, true), "3");
  char out[kParamTextSize];
  param.FormatCurrentNamed(out);
  EXPECT_STREQ(out, "off");
}

TEST_F(NamedValues, UnitTextIsEmptyWhileANamedValueShows) {
  // The value 0 shows as "off", which needs no unit. At 3 there is no text, so the number shows
  // and the label "mode" returns.
  EXPECT_STREQ(param.UnitText(), "");
  param.AssignNormalized(1.0);
  EXPECT_STREQ(param.UnitText(), "mode");
}

TEST_F(NamedValues, ValueForTextMatchesExactly) {
  std::int32_t value = -7;
  EXPECT_TRUE(param.ValueForText("slow", value));
  EXPECT_EQ(value, 1);
  // A value of -7 that survives the call shows that a failed search leaves the destination alone.
  value = -7;
  EXPECT_FALSE(param.ValueForText("Slow", value));
  EXPECT_EQ(value, -7);
  EXPECT_FALSE(Continuous(0, 1, 0.1).ValueForText("off", value));
  EXPECT_FALSE(param.ValueForText(nullptr, value));
}

// Twice the normalized value is cut to a whole number: 0.49 gives 0.98 and so preset 0, 0.99 gives
// 1.98 and so preset 1. The last preset is reached at exactly 1.0.
TEST(ShapedPlain, MapsThePresetSelector) {
  const struct {
    double normalized;
    int preset;
  } cases[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {0.99, 1}, {1.0, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(ShapedPlain(c.normalized, 0, 2, 1.0)), c.preset) << c.normalized;
  }
  EXPECT_DOUBLE_EQ(ShapedPlain(0.5, 0, 100, 2.0), 25.0);
}

}  // namespace

}  // namespace tamblor
