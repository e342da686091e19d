#pragma once

// How audible a switch in a signal is: the share of the energy above 4 kHz
// in a window around the switch, for a quiet low sine whose own spectrum has
// nothing up there. A switch in one sample spreads a step over the whole
// band; a crossfade of a few milliseconds keeps it low.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tamblor::test {

inline constexpr double kProbeRate = 48000.0;
inline constexpr std::size_t kProbeWindow = 4096;

// A sine of 440 Hz at -50 dBFS.
template <class Sample>
std::vector<Sample> ProbeSine(std::size_t frames) {
  const double amplitude = std::pow(10.0, -50.0 / 20.0);
  const double step = 2.0 * std::numbers::pi * 440.0 / kProbeRate;
  std::vector<Sample> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = static_cast<Sample>(amplitude * std::sin(step * static_cast<double>(i)));
  return samples;
}

// The energy above 4 kHz relative to the whole in the window of
// kProbeWindow frames centred on frame `at`, in dB, through a four-term
// Blackman-Harris window (side lobes under -92 dB, so the sine's own leakage
// stays out of the measure).
template <class Sample>
double HighBandShareDb(const std::vector<Sample>& samples, std::size_t at) {
  const std::size_t n = kProbeWindow;
  if (at < n / 2 || at + n / 2 > samples.size()) return NAN;
  std::vector<double> windowed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
    const double w =
        0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2 * phase) - 0.01168 * std::cos(3 * phase);
    windowed[i] = w * static_cast<double>(samples[at - n / 2 + i]);
  }
  const auto firstHigh = static_cast<std::size_t>(std::ceil(4000.0 * static_cast<double>(n) / kProbeRate));
  double high = 0.0;
  double all = 0.0;
  for (std::size_t bin = 0; bin <= n / 2; ++bin) {
    double re = 0.0;
    double im = 0.0;
    const double step = 2.0 * std::numbers::pi * static_cast<double>(bin) / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double angle = step * static_cast<double>(i);
      re += windowed[i] * std::cos(angle);
      im -= windowed[i] * std::sin(angle);
    }
    const double power = re * re + im * im;
    all += power;
    if (bin >= firstHigh) high += power;
  }
  return 10.0 * std::log10(high / all);
}

}  // namespace tamblor::test
