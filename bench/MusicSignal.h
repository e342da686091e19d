#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ombra::bench {
/// A deterministic music-like signal at 48 kHz, the input of every chain
/// benchmark: notes (a tone with two overtones, a 4 ms attack and an
/// exponential decay of 50 to 450 ms) starting every 60 to 250 ms, so that
/// they overlap, in phrases of 0.7 s at -6, -20, -34 and -14 dBFS with a
/// few decibels of spread per note, all over a noise floor at -66 dBFS.
inline std::vector<double> music_signal(std::size_t length) {
  constexpr double rate = 48000;
  constexpr double two_pi = 6.283185307179586;
  constexpr double phrase_decibels[] = {-6, -20, -34, -14};
  std::uint32_t state = 20240613u;
  const auto uniform = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state) / 4294967296.0;
  };

  std::vector<double> samples(length);
  for (double& sample : samples) {
    sample = 0.0005 * (2 * uniform() - 1);
  }
  for (std::size_t start = 0; start < length; start += static_cast<std::size_t>((0.06 + 0.19 * uniform()) * rate)) {
    const std::size_t phrase =
        static_cast<std::size_t>(static_cast<double>(start) / (0.7 * rate)) % std::size(phrase_decibels);
    const double amplitude = std::pow(10.0, (phrase_decibels[phrase] - 6 * uniform()) / 20) / 1.75;
    const double frequency = 110 * std::pow(2.0, std::floor(36 * uniform()) / 12);
    const double decay_samples = (0.05 + 0.4 * uniform()) * rate;
    const double attack_samples = 0.004 * rate;
    const std::size_t duration = std::min(length - start, static_cast<std::size_t>(6 * decay_samples));
    for (std::size_t t = 0; t < duration; ++t) {
      const double time = static_cast<double>(t);
      const double envelope = std::min(1.0, time / attack_samples) * std::exp(-time / decay_samples);
      const double phase = two_pi * frequency * time / rate;
      samples[start + t] +=
          amplitude * envelope * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
    }
  }
  return samples;
}
}  // namespace Ombra::bench
