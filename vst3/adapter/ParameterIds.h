// Identifiers of the two exported parameters that are not effect parameters.
// The effect's own parameters are exported with their index as identifier.
#pragma once

#include "framework/EffectConfig.h"
#include "vst3/abi/Platform.h"

namespace tamblor {

inline constexpr vst3::ParamID PresetParameterId = static_cast<vst3::ParamID>(FourCharCode("prst"));
inline constexpr vst3::ParamID BypassParameterId = static_cast<vst3::ParamID>(FourCharCode("bpas"));

static_assert(PresetParameterId == 0x70727374 && BypassParameterId == 0x62706173);

}  // namespace tamblor
