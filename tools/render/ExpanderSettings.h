// The expander's settings as plain values, read from its component state:
// eleven little-endian doubles in parameter order, then a 32-bit bypass flag.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "effect/TamblorConfig.h"

namespace tamblor::render {

inline constexpr std::size_t kExpanderStateSize = kTamblorStateSize;

struct ExpanderSettings {
  double power_ms;
  double attack_ms;
  double release_ms;
  double threshold_db;
  double slope;
  double softness;
  double color;
  double quality;
  double max_reduction_db;
  double makeup_db;
  double dry_wet;
  bool bypassed;
};

// Empty when the state does not have the expander's layout.
std::optional<ExpanderSettings> decode_settings(const std::vector<std::uint8_t>& state);

// Samples the detector needs to follow a step of its input to within e^-time_constants.
std::int64_t settling_samples(const ExpanderSettings& settings, double sample_rate, double time_constants);

}  // namespace tamblor::render
