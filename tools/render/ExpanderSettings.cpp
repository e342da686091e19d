/*
 * Unpacks a saved component state into named settings and derives from them how long the detector
 * takes to settle.
 */
#include "tools/render/ExpanderSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tamblor::render {
namespace {

double little_endian_double(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  // Starts at the last byte, so the first ends up lowest whatever the machine's byte order.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return std::bit_cast<double>(bits);
}

}  // namespace

std::optional<ExpanderSettings> decode_settings(const std::vector<std::uint8_t>& state) {
  // The fixed offsets below rely on this size check.
  if (state.size() != kExpanderStateSize) return std::nullopt;
  double values[11];
  for (std::size_t i = 0; i < 11; ++i) values[i] = little_endian_double(state.data() + 8 * i);
  const std::uint8_t* flag = state.data() + 88;
  const bool bypassed = (flag[0] | flag[1] | flag[2] | flag[3]) != 0;
  return ExpanderSettings{values[0], values[1], values[2], values[3], values[4],  values[5],
                          values[6], values[7], values[8], values[9], values[10], bypassed};
}

std::int64_t settling_samples(const ExpanderSettings& settings, double sample_rate, double time_constants) {
  // The power average and the attack/release smoother follow each other.
  const double seconds = (settings.power_ms + std::max(settings.attack_ms, settings.release_ms)) / 1000.0;
  // With 25 ms averaging, 5 ms attack and 100 ms release, 16 time constants at 48000 Hz give 96001
  // samples.
  return static_cast<std::int64_t>(std::ceil(time_constants * seconds * sample_rate)) + 1;
}

}  // namespace tamblor::render
