#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ombra::testing {
/// A deterministic signal with loud and quiet passages, rises and falls.
inline std::vector<double> test_signal(std::size_t length) {
  std::vector<double> samples(length);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < length; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double envelope = (i / 300) % 3 == 0 ? 0.9 : ((i / 300) % 3 == 1 ? 0.05 : 0.3);
    samples[i] = envelope * (static_cast<double>(noise) / 2147483648.0 - 1.0);
  }
  return samples;
}
}  // namespace Ombra::testing
