// The signal the gain-reduction meters are checked with: a steady 1 kHz sine
// whose mean power lies 20 dB under a threshold of -10 dB. At Slope 2 the
// expander reduces it by 20 dB.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tamblor::signals {

inline constexpr double kReductionThresholdDecibels = -10.0;
// The Threshold knob's normalized value for it (its range is -40 ... 0 dB).
inline constexpr double kReductionThresholdNormalized = 0.75;
inline constexpr double kExpectedReductionDecibels = -20.0;

// Frames [first, first + count) of the sine at `rate`: amplitude √2 · 10^(-30/20).
template <class Sample = double>
std::vector<Sample> SineUnderThreshold(std::size_t first, std::size_t count, double rate) {
  const double amplitude = std::sqrt(2.0) * std::pow(10.0, (kReductionThresholdDecibels - 20.0) / 20.0);
  std::vector<Sample> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = Sample(amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * double(first + i) / rate));
  return samples;
}

}  // namespace tamblor::signals
