#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/DecibelPowerCache.h"

namespace tamblor {

namespace {

// Bit for bit the conversion's ratio, in any order of values: repeated,
// changed, back to an earlier one, the zeros of both signs and NaN.
TEST(DecibelPowerCache, GivesTheConversionsRatioForEveryValueInTurn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, -20.0, -20.0, -12.5, -20.0, -0.0, 0.0, nan, nan, -60.0, 6.0, 6.0, -0.1};
  DecibelPowerCache convert;
  for (const double decibels : values) {
    SCOPED_TRACE(decibels);
    const double expected = std::pow(10.0, decibels / 10.0);
    const double ratio = convert(decibels);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(ratio));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ratio), std::bit_cast<std::uint64_t>(expected));
    }
  }
}

}  // namespace

}  // namespace tamblor
