// The identifiers under which the formats publish the plug-in's own switches
// beside the effect's parameters (which go by their index): the same number
// in every format, so that hosts and sessions see one plug-in.
#pragma once

#include <cstdint>

#include "framework/EffectConfig.h"

namespace tamblor {

inline constexpr std::uint32_t kPresetParameterId = static_cast<std::uint32_t>(FourCharCode("prst"));
inline constexpr std::uint32_t kBypassParameterId = static_cast<std::uint32_t>(FourCharCode("bpas"));

static_assert(kPresetParameterId == 0x70727374 && kBypassParameterId == 0x62706173);

}  // namespace tamblor
