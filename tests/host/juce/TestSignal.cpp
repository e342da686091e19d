/*
 * Makes the input signals for the audio and state checks, as doubles.
 */
#include "TestSignal.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tamblor {

std::vector<double> SteppedTone(std::size_t frames, double sampleRate) {
  constexpr std::array<double, 6> levels = {0.5, 0.02, 0.2, 0.002, 0.9, 0.05};
  constexpr std::size_t stretch = 600;
  constexpr double frequency = 997.0;
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Each level lasts 600 frames and the six repeat after 3600: frame 1300 gives 1300 / 600 = 2,
    // so level 0.2.
    const double level = levels[(i / stretch) % levels.size()];
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
    samples[i] = static_cast<float>(level * std::sin(phase));
  }
  return samples;
}

std::vector<double> Constant(std::size_t frames, double value) { return std::vector<double>(frames, value); }

}  // namespace tamblor
