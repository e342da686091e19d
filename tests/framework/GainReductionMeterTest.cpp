#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/GainReductionMeter.h"

namespace tamblor {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A block's reading is its smallest gain magnitude in decibels, between 0 and
// the deepest reading; gains that are not numbers are skipped.
TEST(GainReductionMeter, ABlockReadsItsLargestReduction) {
  struct Case {
    const char* name;
    std::vector<double> gains;
    double decibels;
  };
  const Case cases[] = {
      {"unity", {1.0, 1.0}, 0.0},
      {"smallest counts", {0.5, 0.1, 0.9}, -20.0},
      {"negative gain by its magnitude", {-0.01, 0.1}, -40.0},
      {"NaN skipped", {kNaN, 0.1, kNaN}, -20.0},
      {"only NaN", {kNaN, kNaN}, 0.0},
      {"added gain", {1.5, 2.0}, 0.0},
      {"silence gain", {0.0, 1.0}, GainReductionMeter::kDeepestDecibels},
      {"below the deepest", {1e-6}, GainReductionMeter::kDeepestDecibels},
      {"infinite gain", {kInfinity, 0.5}, 20.0 * std::log10(0.5)},
      {"empty block", {}, 0.0},
  };
  for (const Case& c : cases) {
    GainReductionMeter meter;
    meter.PublishBlock(c.gains.data(), std::int64_t(c.gains.size()));
    EXPECT_NEAR(meter.LargestReductionDecibels(), c.decibels, 1e-12) << c.name;
  }
}

// The smallest gain counts wherever it stands in the block, and whatever the
// block's length.
TEST(GainReductionMeter, TheSmallestGainCountsInEveryPosition) {
  for (std::size_t length = 1; length <= 11; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::vector<double> gains(length, 0.9);
      gains[at] = 0.01;
      GainReductionMeter meter;
      meter.PublishBlock(gains.data(), std::int64_t(length));
      EXPECT_NEAR(meter.LargestReductionDecibels(), -40.0, 1e-12) << length << " " << at;
    }
  }
}

// The last sample's gain change is signed: negative for a reduction,
// positive for added gain.
TEST(GainReductionMeter, TheLastSampleReadsItsGainChange) {
  struct Case {
    std::vector<double> gains;
    double decibels;
  };
  const Case cases[] = {{{0.01, 0.1}, -20.0},
                        {{0.1, 2.0}, 20.0 * std::log10(2.0)},
                        {{0.5, -0.1}, -20.0},
                        {{0.1, 1e-9}, -80.0},
                        {{0.1, kNaN}, 0.0},
                        {{0.1, kInfinity}, 0.0},
                        {{}, 0.0}};
  for (const Case& c : cases) {
    GainReductionMeter meter;
    meter.PublishBlock(c.gains.data(), std::int64_t(c.gains.size()));
    EXPECT_NEAR(meter.LastSampleDecibels(), c.decibels, 1e-12) << c.gains.size();
  }
}

// Each block replaces the last; a passed-through block reads no reduction.
TEST(GainReductionMeter, TheLatestBlockCounts) {
  GainReductionMeter meter;
  EXPECT_EQ(meter.LargestReductionDecibels(), 0.0);
  const double deep[] = {0.01}, light[] = {0.5};
  meter.PublishBlock(deep, 1);
  meter.PublishBlock(light, 1);
  EXPECT_NEAR(meter.LargestReductionDecibels(), 20.0 * std::log10(0.5), 1e-12);
  meter.PublishUnity();
  EXPECT_EQ(meter.LargestReductionDecibels(), 0.0);
  EXPECT_EQ(meter.LastSampleDecibels(), 0.0);
}

}  // namespace

}  // namespace tamblor
